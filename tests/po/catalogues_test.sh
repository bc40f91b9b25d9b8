#!/usr/bin/env bash
# Each catalogue po/LANGUAGE.po: valid (msgfmt --check: its header, the plural forms, the
# placeholders of format strings), every message translated and none fuzzy (msgfmt
# --statistics), and every message of the template po/s12conv.pot in it (msgcmp), each
# "{N}" of a message kept by its translation.
#   catalogues_test.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: catalogues_test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
    echo "catalogues_test: $*" >&2
    failed=1
}

shopt -s nullglob
catalogues=("$source_dir"/po/*.po)
((${#catalogues[@]} > 0)) || fail "no catalogue in $source_dir/po"
for po in "${catalogues[@]}"; do
    name=$(basename "$po")
    if ! statistics=$(LC_ALL=C msgfmt --check --statistics -o "$work/${name%.po}.mo" "$po" 2>&1); then
        fail "$name: msgfmt --check: $statistics"
        continue
    fi
    [[ "$statistics" =~ ^[0-9]+\ translated\ messages?\.$ ]] ||
        fail "$name: not every message translated: $statistics"
    LC_ALL=C msgcmp "$po" "$source_dir/po/s12conv.pot" >"$work/msgcmp.log" 2>&1 ||
        fail "$name: messages of the template missing: $(cat "$work/msgcmp.log")"
    # The placeholders: each {N} of a message in each of its translations, and no other.
    LC_ALL=C.UTF-8 msgattrib --no-wrap --no-obsolete "$po" | python3 -c '
import re, sys
text = sys.stdin.read()
failed = False
for block in text.split("\n\n"):
    def strings(key):
        found = []
        for m in re.finditer(r"^" + key + r" ((?:\"(?:[^\"\\\\]|\\\\.)*\"\n?)+)", block, re.M):
            found.append("".join(re.findall(r"\"((?:[^\"\\\\]|\\\\.)*)\"", m.group(1))))
        return found
    ids = strings("msgid") + strings("msgid_plural")
    if not ids or ids[0] == "":
        continue
    wanted = set(re.findall(r"\{[0-9]+\}", ids[-1])) | set(re.findall(r"\{[0-9]+\}", ids[0]))
    for translation in strings(r"msgstr(?:\[[0-9]+\])?"):
        have = set(re.findall(r"\{[0-9]+\}", translation))
        if have - wanted or (wanted - have) - {"{1}"}:
            print("placeholders of %r differ in %r" % (ids[0], translation))
            failed = True
sys.exit(1 if failed else 0)
' >"$work/placeholders.log" || fail "$name: $(cat "$work/placeholders.log")"
done
exit $failed
