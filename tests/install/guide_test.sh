#!/usr/bin/env bash
# The user's guide as the orvane package installs it: the build's component orvane installed
# into a scratch root, where each docs/guide.LANGUAGE.md is share/doc/orvane/guide.LANGUAGE.html
# in its language, every relative link and picture of each page resolves to an installed file
# (guide_links.py), each picture is the one of docs/, each page leads to the others and holds
# the five messages of the programs byte for byte. First, that guide_links.py finds the faults
# planted in pages of its own.
#   guide_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$(realpath "$1") build=$(realpath "$2")
links=$source_dir/tests/install/guide_links.py

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "guide_test: $*" >&2
    failed=1
}

# The checker on planted pages: each case a page's body and the part of the fault it must report
# ("" for a page without fault). Beside the pages: a.png, other.html with the id "top", and a
# folder sub/ with b.png.
planted=$work/planted
mkdir -p "$planted/sub"
touch "$planted/a.png" "$planted/sub/b.png"
printf '<html><body><h1 id="top">x</h1></body></html>\n' >"$planted/other.html"
cases=(
    '<img src="a.png"><a href="other.html#top">o</a><img src="sub/b.png"><a href="#here" id="here">h</a><a href="https://example.org/x">w</a>|'
    '<img src="missing.png">|no such file beside the page'
    '<a href="guide.ru.md">ru</a>|no such file beside the page'
    '<img src="/usr/share/doc/orvane/a.png">|an absolute path'
    '<img src="../planted/a.png">|leads out of the guide'"'"'s folder'
    '<a href="other.html#bottom">o</a>|has no id '"'"'bottom'"'"
    '<a href="#nowhere">n</a>|the page has no id '"'"'nowhere'"'"
    '<img src="">|names no file'
    '<img src="a%20b.png">|no such file beside the page'
)
for entry in "${cases[@]}"; do
    body=${entry%|*} expected=${entry##*|}
    printf '<!DOCTYPE html>\n<html><body>%s</body></html>\n' "$body" >"$planted/page.html"
    status=0
    report=$(python3 "$links" "$planted/page.html") || status=$?
    if [[ -z $expected ]]; then
        [[ $status -eq 0 && -z $report ]] || fail "guide_links.py found a fault in $body: $report"
    elif [[ $status -ne 1 ]] || ! grep -qF -- "$expected" <<<"$report"; then
        fail "guide_links.py on $body: status $status, '$report', not '$expected'"
    fi
done

# The component orvane installed into the scratch root, as the package holds it.
root=$work/root
DESTDIR=$root cmake --install "$build" --component orvane --prefix /usr >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "cmake --install --component orvane failed"
    exit 1
}
doc=$root/usr/share/doc/orvane
pages=()
for source in "$source_dir"/docs/guide.*.md; do
    name=$(basename "$source" .md)
    language=${name#guide.}
    page=$doc/$name.html
    if [[ ! -f $page ]]; then
        fail "$name.md was not installed as /usr/share/doc/orvane/$name.html"
        continue
    fi
    pages+=("$page")
    grep -qx "<html lang=\"$language\">" "$page" || fail "$name.html is not marked as $language"
    title=$(sed -n 's/^# //p' "$source" | head -n 1)
    grep -qF "<title>$title</title>" "$page" || fail "$name.html has not the title '$title'"
done
[[ ${#pages[@]} -ge 2 ]] || fail "fewer than two pages of the guide installed: ${pages[*]}"

report=$(python3 "$links" "${pages[@]}") || fail "the installed guide's links: $report"

# Each picture installed beside the pages is the one of docs/, and every page leads to every other.
for picture in "$doc"/*.png; do
    [[ -e $picture ]] || continue
    cmp -s "$picture" "$source_dir/docs/$(basename "$picture")" ||
        fail "the installed $(basename "$picture") is not docs/$(basename "$picture")"
done
for page in "${pages[@]}"; do
    for other in "${pages[@]}"; do
        [[ $page == "$other" ]] && continue
        grep -qF "href=\"$(basename "$other")\"" "$page" ||
            fail "$(basename "$page") does not lead to $(basename "$other")"
    done
done

# The five messages, as the programs show them (shell/run/run_outcome.h), in every page.
messages=()
while IFS= read -r text; do
    messages+=("$text")
done < <(sed -n 's/^inline constexpr const char\* k[A-Za-z]* = "\(.*\)";$/\1/p' \
    "$source_dir/shell/run/run_outcome.h" | grep -vx interrupted)
[[ ${#messages[@]} -eq 5 ]] || fail "not five messages read from run_outcome.h: ${messages[*]}"
for page in "${pages[@]}"; do
    for text in "${messages[@]}"; do
        grep -qF -- "$text" "$page" || fail "$(basename "$page") lacks the message '$text'"
    done
done
[[ $failed -eq 0 ]] && echo "guide_test: ${#pages[@]} pages, their links and pictures installed, the checker's planted faults found"
exit $failed
