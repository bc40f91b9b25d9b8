// The names of a workbook's sheets as spreadsheets take them: at most 31 characters, none of
// []:*?/\, no quote at either end, never empty.
#pragma once

#include <cstddef>
#include <string>

// The most characters in a sheet's name.
inline constexpr std::size_t kMaxSheetNameLength = 31;

// The sheet named after the source `source` (a file name with or without its folder): its own
// name without the extension, each forbidden character and byte that is no UTF-8 as '_', cut to
// 31 characters; "sheet" when nothing is left. Standard input ("-") gives "standard input".
std::string SheetNameOf(const std::string& source);

// The name of the sheet `number` (1, 2, ...) of a workbook whose first sheet is `name`: the
// name itself, then "name (2)", "name (3)", ... with the name cut so that it fits (and the
// blanks at the end of the cut name dropped).
std::string NumberedSheetName(const std::string& name, std::size_t number);
