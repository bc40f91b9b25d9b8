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

// Nothing when the two texts are equal; otherwise where they first differ: the line of each
// (CR LF ends a line), so that a failure shows one row and not two whole files.
inline std::string FirstDifferentLine(const std::string& got, const std::string& expected) {
    if (got == expected) return "";
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    const std::size_t start = at == 0 ? 0 : got.rfind("\r\n", at - 1);
    const std::size_t from = start == std::string::npos || at == 0 ? 0 : start + 2;
    const auto line = [from](const std::string& text) {
        return from >= text.size() ? std::string("(the end)")
                                   : text.substr(from, text.find("\r\n", from) - from);
    };
    return "at byte " + std::to_string(at) + ": got \"" + line(got) + "\", expected \"" +
           line(expected) + "\"";
}

}  // namespace testing_support
