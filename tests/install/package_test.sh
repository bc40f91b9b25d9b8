#!/usr/bin/env bash
# Makes the Debian package from what the build folder has built, installs it with dpkg -i into
# a scratch root (never into this system), and runs the installed s12conv. The scratch root's
# package database holds only the packages that ours depends on, copied from this system's, so
# dpkg checks our Depends line against what is really installed here.
#   package_test.sh BUILD_DIR S12CONV S12GEN [WINDOW_PROGRAM...]
set -euo pipefail

build=$(realpath "$1") built_s12conv=$(realpath "$2") s12gen=$(realpath "$3")
shift 3
windows=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "package_test: $*" >&2
    exit 1
}

# The package, from the files already built: cpack installs them into its own staging folder.
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack failed"
fi
debs=("$work"/package/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

# The run-time packages: the C++ library and the store's SQLite and libpq always, Qt 6 with
# the windows.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/[[:space:]]//g' | sort -u)
expected=(libc6 libstdc++6 libsqlite3-0 libpq5)
[[ ${#windows[@]} -gt 0 ]] && expected+=(libqt6core6 libqt6gui6 libqt6widgets6)
for package in "${expected[@]}"; do
    grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done

# The scratch root and its package database.
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates"
: >"$admin/status"
for name in $names; do
    status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || continue  # dpkg -i reports it if it matters
    dpkg-query -s "$name" >>"$admin/status"
    echo >>"$admin/status"
    touch "$admin/info/$(dpkg-query -W -f='${binary:Package}' "$name").list"
done
dpkg_options=(--root="$root" --log="$work/dpkg.log")
[[ $(id -u) -eq 0 ]] || dpkg_options+=(--force-not-root)  # the scratch root is the user's
if ! dpkg "${dpkg_options[@]}" -i "$deb" >"$work/dpkg.log" 2>&1; then
    cat "$work/dpkg.log" >&2
    fail "dpkg -i into the scratch root failed"
fi
[[ $(dpkg-query --admindir="$admin" -W -f='${Status}' orvane) == "install ok installed" ]] ||
    fail "the package is not configured in the scratch root"

# The installed files.
installed=(usr/bin/s12conv usr/share/man/man1/s12conv.1.gz
    usr/share/bash-completion/completions/s12conv usr/share/doc/orvane/copyright
    usr/share/doc/orvane/changelog.gz usr/share/doc/orvane/store/totals.sql
    usr/share/doc/orvane/store/month-totals.sql usr/share/doc/orvane/store/diff.sql)
for program in "${windows[@]}"; do
    installed+=("usr/bin/$program" "usr/share/applications/$program.desktop"
        "usr/share/man/man1/$program.1.gz"
        "usr/share/metainfo/org.example.orvane.$program.metainfo.xml")
    for size in 16 24 32 48 64 128; do
        installed+=("usr/share/icons/hicolor/${size}x$size/apps/$program.png")
    done
done
for file in "${installed[@]}"; do
    [[ -f "$root/$file" ]] || fail "not installed: /$file"
done
for program in s12conv "${windows[@]}"; do
    missing=$(ldd "$root/usr/bin/$program" | grep 'not found' || true)
    [[ -z "$missing" ]] || fail "$program: libraries not found: $missing"
done

# The installed s12conv: its version, and conversions of generated files.
s12conv=$root/usr/bin/s12conv
version=$("$s12conv" --version | head -n 1)
[[ "$version" == "s12conv (Orvane) $(dpkg-deb -f "$deb" Version)" ]] || fail "--version printed: $version"

cd "$work"
"$s12gen" 800 calls.s12 --blocks 3 --extra 100
"$s12gen" 803 meters.s12 --blocks 2
"$s12conv" --quiet 800 calls.s12 || fail "800: exit status $?"
"$s12conv" --quiet 803 --table meters.s12 meters-table.txt || fail "803 --table: exit status $?"
# 4 opening lines and 34 lines a block end in CR LF; the bottom border has no line end.
[[ $(grep -c $'\r$' calls.txt) -eq 106 ]] || fail "calls.txt: not 106 lines with CR LF"
[[ $(tail -c 1 calls.txt | od -An -tx1 | tr -d ' ') == d9 ]] || fail "calls.txt: no closing ┘"
"$built_s12conv" --quiet 800 calls.s12 calls-built.txt
"$built_s12conv" --quiet 803 --table meters.s12 meters-built.txt
cmp calls.txt calls-built.txt || fail "800: installed and built s12conv differ"
cmp meters-table.txt meters-built.txt || fail "803 --table: installed and built s12conv differ"
echo "package_test: $(basename "$deb") installed and run"
