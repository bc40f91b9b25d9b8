// A converter's CSV as the tests read it: one run over whole blocks, and the rows split into
// their fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/string_line_writer.h"
#include "support/layout_host.h"

namespace testing_support {

inline std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size()) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Converts every whole block of `source` to CSV, as one run of `converter`.
template <class Converter>
std::string Csv(Converter& converter, const std::string& source) {
    LayoutHost layout(false);
    StringLineWriter out;
    converter.WriteOpeningLines(out, layout);
    const std::size_t size = converter.BlockSize();
    for (std::size_t at = 0; at + size <= source.size(); at += size) {
        std::string block = source.substr(at, size);
        converter.ConvertBlock(reinterpret_cast<std::uint8_t*>(block.data()), out);
    }
    out.WriteText(converter.ClosingLine());
    return out.Text();
}

// The same with a fresh converter.
template <class Converter>
std::string Csv(const std::string& source) {
    Converter converter;
    return Csv(converter, source);
}

// The CSV's rows, header first; every row ends with CR LF and no field is quoted.
inline std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
    EXPECT_EQ(csv.find('"'), std::string::npos);
    EXPECT_EQ(csv.find('\0'), std::string::npos);
    std::vector<std::string> lines = Split(csv, "\r\n");
    lines.pop_back();  // after the last line end
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines) rows.push_back(Split(line, ","));
    return rows;
}

}  // namespace testing_support
