#!/usr/bin/env bash
# The layers' include rules: no file of a folder includes what lies above its layer.
#   include_rules.sh SOURCE_DIR
# Prints every forbidden include as FILE:LINE: INCLUDE (RULE) and exits 1 when there is one.
set -euo pipefail
root=${1:?usage: include_rules.sh SOURCE_DIR}
cd "$root"

# The file types' converter folders, from the one list of the build (CMakeLists.txt).
converter_folders=($(sed -n 's/^set(ORVANE_CONVERTER_FOLDERS \(.*\))$/\1/p' CMakeLists.txt))
((${#converter_folders[@]} > 0)) || {
    echo "include_rules: no set(ORVANE_CONVERTER_FOLDERS ...) in CMakeLists.txt" >&2
    exit 1
}
types=$(IFS='|'; echo "${converter_folders[*]}")

# System interfaces: none of them in the layers that must build and run without a system.
system='<(unistd|fcntl|pty|termios|dirent|grp|pwd|signal|windows|shellapi|io|direct)\.h>|<sys/'
qt='<Q[A-Za-z]*>|<Qt[A-Za-z]*/'
converters="\"($types|answers|reports)/"
above_run='"shell/(files|process|workbook|store|console|form|window|win32)/'
zlib='<zlib\.h>'
engines='<(sqlite3|libpq-fe)\.h>'

# folder | forbidden includes (extended regular expression) | the rule
rules=(
    "common|\"($types|answers|reports|shell|apps|support|tools)/|$qt|$system|common/ uses the standard library only"
)
# A converter uses common/ only: no other converter, nothing above.
for folder in "${converter_folders[@]}"; do
    others=$(printf '%s\n' "${converter_folders[@]}" | grep -vx "$folder" | paste -sd '|')
    rules+=("$folder|\"(${others:+$others|}answers|reports|shell|apps|support|tools)/|$qt|$system|a converter uses common/ only")
done
rules+=(
    "answers|\"(reports|shell|apps|support|tools)/|$qt|$system|the answers use the converters and common/ only"
    "reports|\"(shell|apps|support|tools)/|$qt|$system|the reports use the answers, the converters and common/ only"
    "shell/run|$above_run|$converters|\"(apps|support|tools)/|$qt|$system|the run uses common/ only, with no toolkit and no system calls"
    "shell/files|\"shell/(process|workbook|store|console|form|window|win32)/|$converters|\"(apps|support|tools)/|$qt|the file layers use the run and common/"
    "shell/process|\"shell/(workbook|store|console|form|window|win32)/|$converters|\"(apps|support|tools)/|$qt|the process start-up uses the file layers, the run and common/"
    "shell/workbook|\"shell/(process|store|console|form|window|win32)/|$converters|\"(apps|support|tools)/|$qt|the workbook writer uses the file layers, the run, common/ and zlib"
    "shell/store|\"shell/(files|process|workbook|console|form|window|win32)/|$converters|\"(apps|support|tools)/|$qt|$system|the store uses the run, common/, SQLite and libpq, and names no converter"
    "shell/console|\"shell/(form|window|win32)/|$converters|\"(apps|support|tools)/|$qt|the console uses the run, the file layers, the process start-up, the workbook writer and the store, and names no converter"
    "shell/form|\"shell/(files|process|workbook|store|console|window|win32)/|$converters|\"(apps|support|tools)/|$qt|$system|the form uses the run only, with no toolkit and no system calls"
    "shell/window|\"shell/(workbook|store|console|win32)/|$converters|\"(apps|support|tools)/|<windows\\.h>|the Qt view uses the form, the run, the file layers, the process start-up and Qt, and names no converter"
    "shell/win32|\"shell/(workbook|store|console|window)/|$converters|\"(apps|support|tools)/|$qt|the Win32 view uses the form, the run, the file layers, the process start-up and Win32, and names no converter"
)

failed=0
for rule in "${rules[@]}"; do
    folder=${rule%%|*}
    why=${rule##*|}
    forbidden=${rule#*|}
    forbidden=${forbidden%|*}
    [[ -d "$folder" ]] || { echo "include_rules: no folder $folder" >&2; exit 1; }
    while IFS= read -r hit; do
        [[ -n "$hit" ]] || continue
        echo "$hit  ($why)"
        failed=1
    done < <(grep -rnE --include='*.h' --include='*.cpp' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*($forbidden)" "$folder" || true)
done

# Qt only where a window is: the window layer, the window programs and their tests and tools.
while IFS= read -r hit; do
    [[ -n "$hit" ]] || continue
    echo "$hit  (only the window layer and the window programs use Qt)"
    failed=1
done < <(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*($qt)" \
    common "${converter_folders[@]}" answers reports shell/run shell/files shell/process shell/workbook shell/store shell/console shell/form shell/win32 apps/s12conv \
    tests/support tests/core tests/form tests/win32 tests/console tests/binary || true)

# zlib only in the workbook writer (and the test support that reads its archives back).
while IFS= read -r hit; do
    [[ -n "$hit" ]] || continue
    echo "$hit  (only shell/workbook uses zlib)"
    failed=1
done < <(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*($zlib)" \
    common "${converter_folders[@]}" answers reports shell/run shell/files shell/process shell/store shell/console shell/form shell/window shell/win32 \
    apps tests/core tests/form tests/win32 tests/binary || true)

# SQLite and libpq only in the store.
while IFS= read -r hit; do
    [[ -n "$hit" ]] || continue
    echo "$hit  (only shell/store uses SQLite and libpq)"
    failed=1
done < <(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*($engines)" \
    common "${converter_folders[@]}" answers reports shell/run shell/files shell/process shell/workbook shell/console shell/form shell/window shell/win32 \
    apps tests/support tests/core tests/form tests/win32 tests/binary || true)

if ((failed)); then
    echo "include_rules: forbidden includes found; see HACKING.md for the layers" >&2
    exit 1
fi
echo "include_rules: every folder keeps to its layer"
