#include "shell/workbook/csv_fields.h"

void SplitCsvLine(std::string_view line, std::vector<std::string>& fields) {
    std::size_t count = 0;
    std::size_t i = 0;
    for (;;) {
        if (fields.size() == count) fields.emplace_back();
        std::string& field = fields[count++];
        field.clear();
        if (i < line.size() && line[i] == '"') {
            // A quoted field: up to the quote that is not doubled.
            for (++i; i < line.size(); ++i) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field.push_back('"');
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    field.push_back(line[i]);
                }
            }
            // Anything between the closing quote and the comma belongs to the field.
            while (i < line.size() && line[i] != ',') field.push_back(line[i++]);
        } else {
            const std::size_t comma = line.find(',', i);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            field.assign(line.substr(i, end - i));
            i = end;
        }
        if (i >= line.size()) break;
        ++i;  // the comma
    }
    fields.resize(count);
}
