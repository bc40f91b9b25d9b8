// The fields of one CSV line as RFC 4180 writes them: separated by commas, a quoted field
// with its doubled quotes made single.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Puts the fields of `line` (no line end) into `fields`, reusing its strings.
void SplitCsvLine(std::string_view line, std::vector<std::string>& fields);
