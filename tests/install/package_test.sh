#!/usr/bin/env bash
# Makes the Debian packages from what the build folder has built (s12conv and, with the windows,
# orvane), installs them with dpkg -i into a scratch root (never into this system): s12conv
# alone first, as a server has it, then orvane beside it; runs the installed s12conv, and purges
# both, which must leave nothing of theirs behind. The scratch root's package database holds
# only the packages that ours depend on, copied from this system's, so dpkg checks our Depends
# lines against what is really installed here.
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

# The packages, from the files already built: cpack installs them into its own staging folder.
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack failed"
fi
packages=(s12conv)
[[ ${#windows[@]} -gt 0 ]] && packages+=(orvane)
made=$(cd "$work/package" && ls ./*.deb | sed 's|^\./||; s|_.*||' | sort | paste -sd ' ')
[[ $made == "$(printf '%s\n' "${packages[@]}" | sort | paste -sd ' ')" ]] ||
    fail "cpack made the packages '$made', not '${packages[*]}'"
deb() { echo "$work/package/$1"_*.deb; }

# names PACKAGE: the package names in the Depends line of PACKAGE's .deb, one a line.
names() {
    dpkg-deb -f "$(deb "$1")" Depends | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/[[:space:]]//g' |
        sed '/^$/d' | sort -u
}
# The run-time packages: the C++ library for both, the store's SQLite and libpq for s12conv;
# Qt 6 for the windows, never for s12conv.
for package in libc6 libstdc++6 libsqlite3-0 libpq5; do
    names s12conv | grep -qxF $package || fail "s12conv's Depends lacks $package"
done
! names s12conv | grep -q qt || fail "s12conv depends on Qt: $(names s12conv | paste -sd ' ')"
if [[ ${#windows[@]} -gt 0 ]]; then
    for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
        names orvane | grep -qxF $package || fail "orvane's Depends lacks $package"
    done
    # The translations and s12conv are recommended, not needed.
    [[ $(dpkg-deb -f "$(deb orvane)" Recommends) == "qt6-translations-l10n, s12conv" ]] ||
        fail "orvane recommends '$(dpkg-deb -f "$(deb orvane)" Recommends)'"
    ! names orvane | grep -qx 'qt6-translations-l10n\|s12conv' ||
        fail "orvane depends on what it should recommend: $(names orvane | paste -sd ' ')"
fi

# The scratch root and its package database.
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates"
: >"$admin/status"
# A package of this system's architecture, or of none (Architecture: all); with i386 beside
# amd64 a library may be installed for both.
native=$(dpkg --print-architecture)
for name in $(for package in "${packages[@]}"; do names "$package"; done | sort -u); do
    for package_name in "$name:$native" "$name"; do
        status=$(dpkg-query -W -f='${Status}' "$package_name" 2>/dev/null || true)
        [[ "$status" == "install ok installed" ]] && break
    done
    [[ "$status" == "install ok installed" ]] || continue  # dpkg -i reports it if it matters
    dpkg-query -s "$package_name" >>"$admin/status"
    echo >>"$admin/status"
    touch "$admin/info/$(dpkg-query -W -f='${binary:Package}' "$package_name").list"
done
dpkg_options=(--root="$root" --log="$work/dpkg.log")
[[ $(id -u) -eq 0 ]] || dpkg_options+=(--force-not-root)  # the scratch root is the user's
# dpkg_in ARGUMENT...: dpkg on the scratch root; its output shown when it fails.
dpkg_in() {
    if ! dpkg "${dpkg_options[@]}" "$@" >"$work/dpkg.out" 2>&1; then
        cat "$work/dpkg.out" >&2
        fail "dpkg $* in the scratch root failed"
    fi
}
installed_state() { dpkg-query --admindir="$admin" -W -f='${Status}' "$1" 2>/dev/null || true; }

# The files each package installs.
files_s12conv=(usr/bin/s12conv usr/share/man/man1/s12conv.1.gz usr/share/man/ru/man1/s12conv.1.gz
    usr/share/bash-completion/completions/s12conv usr/share/doc/s12conv/copyright
    usr/share/doc/s12conv/changelog.gz usr/share/locale/ru/LC_MESSAGES/s12conv.mo
    usr/share/doc/s12conv/store/totals.sql usr/share/doc/s12conv/store/month-totals.sql
    usr/share/doc/s12conv/store/diff.sql)
files_orvane=(usr/share/doc/orvane/copyright usr/share/doc/orvane/changelog.gz
    usr/share/mime/packages/orvane.xml)
# The user's guide, its pages and pictures as the build made them.
if [[ ${#windows[@]} -gt 0 ]]; then
    for file in "$build"/guide/*; do
        files_orvane+=("usr/share/doc/orvane/${file##*/}")
    done
    for file in "$(dirname "$0")"/../../packaging/doc-base/*; do
        files_orvane+=("usr/share/doc-base/${file##*/}")
    done
fi
for program in "${windows[@]}"; do
    files_orvane+=("usr/bin/$program" "usr/share/applications/$program.desktop"
        "usr/share/man/man1/$program.1.gz")
    for size in 16 24 32 48 64 128; do
        files_orvane+=("usr/share/icons/hicolor/${size}x$size/apps/$program.png")
    done
done
# check_files PACKAGE: PACKAGE's files are in the scratch root, and nothing else of it.
check_files() {
    local -n files="files_$1"
    local file
    for file in "${files[@]}"; do
        [[ -f "$root/$file" ]] || fail "$1 did not install /$file"
    done
    for file in "${files[@]}"; do echo "/$file"; done | sort >"$work/expected"
    dpkg-query --admindir="$admin" -L "$1" | while read -r path; do
        [[ -d "$root$path" ]] || echo "$path"
    done | grep -v '^/usr/share/metainfo/' | sort >"$work/listed"
    diff -u "$work/expected" "$work/listed" >&2 || fail "$1 installs other files than expected"
}

# s12conv alone, as on a server.
dpkg_in -i "$(deb s12conv)"
[[ $(installed_state s12conv) == "install ok installed" ]] || fail "s12conv is not configured"
check_files s12conv
missing=$(ldd "$root/usr/bin/s12conv" | grep 'not found' || true)
[[ -z "$missing" ]] || fail "s12conv: libraries not found: $missing"
# man finds the installed page of the locale's language: Russian in a Russian locale (made in a
# folder of the test's own), English in C.
mkdir -p "$work/locales"
localedef -i ru_RU -f UTF-8 "$work/locales/ru_RU.UTF-8" 2>/dev/null || fail "localedef made no ru_RU.UTF-8"
# heading LOCALE: the first heading of the s12conv page that man shows in LOCALE.
heading() {
    env -u LANGUAGE -u LC_MESSAGES LOCPATH="$work/locales" LC_ALL="$1" MANPATH="$root/usr/share/man" \
        MANWIDTH=80 MANPAGER=cat PAGER=cat man s12conv 2>/dev/null | sed -n '/^[^ ]/{n;n;p;q}' || true
}
[[ $(heading ru_RU.UTF-8) == "ИМЯ" ]] || fail "man s12conv in ru_RU.UTF-8 shows '$(heading ru_RU.UTF-8)', not the Russian page"
[[ $(heading C.UTF-8) == "NAME" ]] || fail "man s12conv in C.UTF-8 shows '$(heading C.UTF-8)', not the English page"

# Then the windows beside it.
if [[ ${#windows[@]} -gt 0 ]]; then
    dpkg_in -i "$(deb orvane)"
    [[ $(installed_state orvane) == "install ok installed" ]] || fail "orvane is not configured"
    check_files orvane
    for program in "${windows[@]}"; do
        [[ -f $(echo "$root"/usr/share/metainfo/*."$program".metainfo.xml) ]] ||
            fail "orvane installed no metainfo of $program"
        missing=$(ldd "$root/usr/bin/$program" | grep 'not found' || true)
        [[ -z "$missing" ]] || fail "$program: libraries not found: $missing"
    done
fi

# The installed s12conv: its version, and conversions of generated files.
s12conv=$root/usr/bin/s12conv
version=$("$s12conv" --version | head -n 1)
[[ "$version" == "s12conv (Orvane) $(dpkg-deb -f "$(deb s12conv)" Version)" ]] ||
    fail "--version printed: $version"

mkdir "$work/run"
cd "$work/run"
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
# The installed catalogue, found from the program's own folder: Russian messages under LANGUAGE
# with a locale that is not C, English under C; the output the same in both.
said=$(LANGUAGE=ru LC_ALL=C.UTF-8 "$s12conv" 800 calls.s12 calls-ru.txt 2>&1) ||
    fail "800 in Russian: exit status $?"
[[ "$said" == *"переконвертировано: 3 блока, 102 записи о вызовах"* ]] ||
    fail "the installed s12conv did not speak Russian: $said"
said=$(LC_ALL=C "$s12conv" 800 calls.s12 calls-c.txt 2>&1) || fail "800 under C: exit status $?"
[[ "$said" == *"converted 3 blocks, 102 call records"* ]] || fail "under C: $said"
cmp calls-ru.txt calls-c.txt || fail "the output differs with the language"
cd "$work"

# Purged, in the order a user may choose (the windows first), nothing of either stays: no file
# and no folder of their own under usr/, and no entry in the package database.
for package in $(printf '%s\n' "${packages[@]}" | tac); do
    dpkg_in --purge "$package"
    [[ -z $(installed_state "$package") || $(installed_state "$package") == "unknown ok not-installed" ]] ||
        fail "$package is still known after --purge: $(installed_state "$package")"
done
left=$(cd "$root" && find usr -mindepth 1 2>/dev/null || true)
[[ -z $left ]] || fail "the purged packages left: $(paste -sd ' ' <<<"$left")"
echo "package_test: ${packages[*]} installed, run and purged"
