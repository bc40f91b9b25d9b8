/*
 * Cuts one CSV line into fields without copying and turns a quoted field's text into plain
 * characters on request. SplitCsvLine stores views into the line, so the line must outlive the
 * fields. Unquoted returns a string of its own.
 */
#include "shell/workbook/csv_fields.h"

#include <cstring>

std::string CsvField::Unquoted() const {
    if (!quoted) return std::string(text);
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        plain.push_back(text[i]);
        // Skips the second quote of a pair: a""b comes out as a"b.
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
    }
    return plain;
}

std::size_t SplitCsvLine(std::string_view line, CsvField* fields, std::size_t most) {
    if (most == 0) return 0;
    std::size_t count = 0;
    std::size_t i = 0;
    for (;;) {
        CsvField& field = fields[count++];
        // The last field allowed looks for no comma and so runs to the end of the line.
        const bool last = count == most;
        if (i < line.size() && line[i] == '"') {
            // A quoted field: up to the quote that is not doubled.
            const std::size_t start = ++i;
            while (i < line.size() &&
                   !(line[i] == '"' && (i + 1 >= line.size() || line[i + 1] != '"'))) {
                // A doubled quote is stepped over as a pair. Without a closing quote the field
                // runs to the line's end and still counts as quoted.
                i += line[i] == '"' ? 2 : 1;
            }
            const std::size_t close = i < line.size() ? i : line.size();
            if (i < line.size()) ++i;
            const std::size_t comma = last ? std::string_view::npos : line.find(',', i);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            // In "ab"x,c the closing quote leaves i at 4 and the comma is at 5, so the field is
            // the raw "ab"x.
            if (end == i) {
                field = {line.substr(start, close - start), true};
            } else {
                // Text after the closing quote: the field as it stands, quotes and all.
                field = {line.substr(start - 1, end - start + 1), false};
            }
            i = end;
        } else {
            const char* from = line.data() + i;
            const void* comma = last ? nullptr : std::memchr(from, ',', line.size() - i);
            const std::size_t end =
                comma == nullptr
                    ? line.size()
                    : static_cast<std::size_t>(static_cast<const char*>(comma) - line.data());
            field = {line.substr(i, end - i), false};
            i = end;
        }
        // A comma at the very end brings one more pass: "a," gives two fields, the second empty.
        // An empty line gives one.
        if (i >= line.size()) return count;
        ++i;  // the comma
    }
}
