#!/usr/bin/env bash
# The include rules catch what they are meant to: a copy of the tree passes, and each planted
# forbidden include makes them fail and names the file, also in and of a converter folder that
# is new to the build's list.
#   include_rules_test.sh SOURCE_DIR
set -euo pipefail
root=$(cd "${1:?usage: include_rules_test.sh SOURCE_DIR}" && pwd)
check="$root/tests/layers/include_rules.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

converter_folders=($(sed -n 's/^set(ORVANE_CONVERTER_FOLDERS \(.*\))$/\1/p' "$root/CMakeLists.txt"))
((${#converter_folders[@]} > 0)) || { echo "FAILED: no converter folders in CMakeLists.txt"; exit 1; }

# A copy of the tree; with `new_type`, a converter folder "faxes" is added to the build's list.
copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    (cd "$root" && tar cf - CMakeLists.txt common "${converter_folders[@]}" answers reports shell apps tests/support tests/core tests/form tests/win32 tests/binary) |
        (cd "$work/tree" && tar xf -)
    if [[ ${1-} == new_type ]]; then
        sed -i 's/^set(ORVANE_CONVERTER_FOLDERS \(.*\))$/set(ORVANE_CONVERTER_FOLDERS \1 faxes)/' \
            "$work/tree/CMakeLists.txt"
        mkdir "$work/tree/faxes"
        echo '#include "common/line_writer.h"' >"$work/tree/faxes/fax_converter.h"
    fi
}

copy
"$check" "$work/tree" >/dev/null || { echo "FAILED: the tree as it is breaks the rules"; exit 1; }
copy new_type
"$check" "$work/tree" >/dev/null || { echo "FAILED: a new converter folder breaks the rules"; exit 1; }

# folder | include to plant
planted=(
    'calls|"shell/run/run_host.h"'
    'meters|"calls/digit_table.h"'
    'common|<QString>'
    'shell/run|"shell/files/posix_file_layer.h"'
    'shell/run|"shell/window/main_window.h"'
    'shell/run|<unistd.h>'
    'shell/run|<windows.h>'
    'shell/files|"shell/console/console_host.h"'
    'shell/console|"shell/window/gauge.h"'
    'shell/console|<zlib.h>'
    'answers|<zlib.h>'
    'shell/files|"shell/workbook/workbook_text_file.h"'
    'shell/run|"shell/workbook/sheet_names.h"'
    'shell/workbook|"shell/console/console_host.h"'
    'shell/workbook|"meters/meter_csv_converter.h"'
    'shell/console|"calls/call_converter.h"'
    'shell/console|<QString>'
    'shell/window|"shell/console/console_progress.h"'
    'shell/window|"meters/meter_converter.h"'
    'shell/window|"shell/win32/win32_main_window.h"'
    'shell/window|<windows.h>'
    'shell/form|<QString>'
    'shell/form|<windows.h>'
    'shell/form|<unistd.h>'
    'shell/form|"shell/files/file_layers.h"'
    'shell/form|"shell/window/gauge.h"'
    'shell/form|"calls/call_converter.h"'
    'shell/win32|<QWidget>'
    'shell/win32|"shell/window/dialogs.h"'
    'shell/win32|"meters/meter_converter.h"'
    'shell/run|"shell/form/form1.h"'
    'answers|"shell/run/file_layer.h"'
    'calls|"answers/meter_diff.h"'
    'shell/console|"answers/call_totals.h"'
    'shell/run|"shell/process/utf8_process.h"'
    'shell/files|"shell/process/standard_descriptors.h"'
    'shell/workbook|"shell/process/utf8_process.h"'
    'shell/form|"shell/process/standard_descriptors.h"'
    'shell/process|"shell/console/console_host.h"'
    'shell/process|"shell/form/form1.h"'
    'shell/process|"shell/window/gauge.h"'
    'shell/process|"calls/call_converter.h"'
    'shell/process|<QString>'
    'shell/process|<zlib.h>'
    'reports|"shell/run/file_layer.h"'
    'reports|<unistd.h>'
    'reports|<QString>'
    'reports|<zlib.h>'
    'answers|"reports/totals_report.h"'
    'common|"reports/html_text.h"'
    'shell/console|"reports/diff_report.h"'
    'shell/store|"shell/console/console_host.h"'
    'shell/store|"shell/files/file_layers.h"'
    'shell/store|"calls/call_csv_converter.h"'
    'shell/store|<unistd.h>'
    'shell/run|"shell/store/charging_store.h"'
    'shell/files|"shell/store/store_load.h"'
    'shell/console|<sqlite3.h>'
    'shell/console|<libpq-fe.h>'
    'answers|<sqlite3.h>'
    # A converter folder new to the build's list: it keeps to a converter's rule, and the shell
    # may not name it.
    'faxes|"shell/run/run_host.h"|new_type'
    'faxes|"calls/digit_table.h"|new_type'
    'faxes|<unistd.h>|new_type'
    'calls|"faxes/fax_converter.h"|new_type'
    'shell/console|"faxes/fax_converter.h"|new_type'
    'shell/window|"faxes/fax_converter.h"|new_type'
    'common|"faxes/fax_converter.h"|new_type'
)
status=0
for plant in "${planted[@]}"; do
    folder=${plant%%|*}
    include=${plant#*|}
    tree=
    if [[ $include == *'|new_type' ]]; then
        include=${include%|new_type}
        tree=new_type
    fi
    copy $tree
    echo "#include $include" >"$work/tree/$folder/planted.h"
    if out=$("$check" "$work/tree" 2>&1); then
        echo "FAILED: $folder including $include was let through"
        status=1
    elif [[ "$out" != *"$folder/planted.h:1:"* ]]; then
        echo "FAILED: $folder including $include: the report does not name the file: $out"
        status=1
    else
        echo "caught: $folder including $include"
    fi
done
exit $status
