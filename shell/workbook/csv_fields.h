// The fields of one CSV line as RFC 4180 writes them, separated by commas, taken in place:
// a field is a view into the line, and a quoted one keeps its doubled quotes until it is
// written out (AppendUnquoted).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct CsvField {
    std::string_view text;  // between the quotes of a quoted field
    bool quoted = false;    // then a doubled quote in `text` stands for one

    // The field's characters, its doubled quotes made single.
    std::string Unquoted() const;
};

// Puts the fields of `line` (no line end) into `fields`, at most `most` of them (the last one
// given takes the rest of the line); returns how many there are. Text between a closing quote
// and the next comma belongs to the field.
std::size_t SplitCsvLine(std::string_view line, CsvField* fields, std::size_t most);
