// Any bytes as a meter file, in the column and in the table layout: 100 lines of 18 or one
// line of 1701 characters a block, 78 + 2000·B or 6810 + 1703·B bytes, the closing line
// without line end, and exactly what a plain second translation written here gives; the CSV of
// the same blocks, numbered from a block that the bytes choose, holds each entry's number and
// counter of the plain translation, and its portable and wide texts are the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/string_line_writer.h"
#include "fuzz_support.h"
#include "meters/char_table.h"
#include "meters/meter_converter.h"
#include "meters/meter_csv_converter.h"
#include "meters/wide_entries.h"

namespace {

using fuzz_support::Require;

// --- The second translation: plain code, straight from the description of the table. ---

char Translate(std::uint8_t byte) {
    if (byte >= 0xF0 && byte <= 0xF9) return static_cast<char>('0' + (byte - 0xF0));
    switch (byte) {
        case 0xC1:
            return 'A';
        case 0xC4:
            return 'D';
        case 0xC5:
            return 'E';
        case 0xC6:
            return 'F';
        case 0xD6:
            return 'O';
        case 0xD9:
            return 'R';
        case 0xE3:
            return 'T';
        case 0xEA:
            return '\xB3';
        default:
            return '\0';
    }
}

// A frame line of `pairs` column pairs.
std::string Frame(std::size_t pairs, char left, char junction, char inner_end, char right) {
    std::string line(1, left);
    for (std::size_t p = 0; p < pairs; ++p) {
        line += std::string(7, '\xC4') + junction + std::string(8, '\xC4');
        line += p + 1 == pairs ? right : inner_end;
    }
    return line;
}

std::string ReferenceOutput(const std::uint8_t* data, std::size_t size, bool table) {
    const std::size_t pairs = table ? 100 : 1;
    std::string heading(1, '\xB3');
    for (std::size_t p = 0; p < pairs; ++p)
        heading +=
            "Number \xB3"
            "Counter \xB3";
    std::string out = Frame(pairs, '\xDA', '\xC2', '\xC2', '\xBF') + "\r\n" + heading + "\r\n" +
                      Frame(pairs, '\xC3', '\xC5', '\xC5', '\xB4') + "\r\n";
    for (std::size_t block = 0; block + 1600 <= size; block += 1600) {
        std::string line(1, '\xB3');
        for (std::size_t k = 0; k < 100; ++k) {
            for (std::size_t j = 0; j < 16; ++j) line += Translate(data[block + 16 * k + j]);
            line += '\xB3';
            if (!table) {
                out += line + "\r\n";
                line.assign(1, '\xB3');
            }
        }
        if (table) out += line + "\r\n";
    }
    return out + Frame(pairs, '\xC0', '\xC1', '\xC1', '\xD9');
}

// --- The invariants of any meter listing. ---

void CheckShape(const std::string& out, std::size_t blocks, bool table) {
    const std::size_t length = table ? 1701 : 18;
    const std::size_t data_lines = (table ? 1 : 100) * blocks;
    const auto lines = fuzz_support::SplitLines(out);
    Require(lines.size() == 3 + data_lines + 1, "3 opening lines, the data lines, 1 closing");
    for (std::string_view line : lines) Require(line.size() == length, "every line 18 or 1701");
    Require(out.size() == (table ? 6810 + 1703 * blocks : 78 + 2000 * blocks),
            "78 + 2000·B bytes (column) or 6810 + 1703·B bytes (table)");
    Require(out.back() == '\xD9', "the file ends with ┘, no line end");
    for (std::size_t i = 3; i < 3 + data_lines; ++i) {
        for (std::size_t p = 0; p <= length - 1; p += 17) {
            Require(lines[i][p] == '\xB3', "│ before, between and after the entries");
        }
    }
}

// The CSV text of a translated character.
std::string CsvOf(char c) {
    return c == '\0' ? "?" : c == '\xB3' ? "\xE2\x94\x82" : std::string(1, c);
}

// The CSV of the blocks, numbered from a block that the first bytes choose: each row the
// block, the entry and the characters of the plain translation; the wide texts and vertical
// lines, where the processor has them, are the portable ones.
void CheckCsv(const std::uint8_t* data, std::size_t size) {
    std::uint64_t first = 0;
    if (size >= 8) std::memcpy(&first, data, 8);
    first %= 1000000000000ull;
    const std::size_t blocks = size / meters::kBlockSize;
    std::string expected;
    for (std::size_t k = 0; k < blocks; ++k) {
        for (std::size_t e = 0; e < 100; ++e) {
            expected += std::to_string(first + k + 1) + "," +
                        std::to_string((first + k) * 100 + e + 1) + ",";
            for (std::size_t j = 0; j < 16; ++j) {
                if (j != 7) expected += CsvOf(Translate(data[k * 1600 + 16 * e + j]));
                if (j == 7) expected += ",";
            }
            expected += "\r\n";
        }
    }
    meters::MeterCsvConverter converter;
    LayoutHost host(false);
    StringLineWriter header, out;
    converter.WriteOpeningLines(header, host);
    converter.BeginChunk(first);
    std::vector<std::uint8_t> block(meters::kBlockSize);
    for (std::size_t k = 0; k < blocks; ++k) {
        std::memcpy(block.data(), data + k * meters::kBlockSize, meters::kBlockSize);
        converter.ConvertBlock(block.data(), out);
    }
    Require(out.Text() == expected, "the CSV's rows are the plain translation's characters");
#if defined(ORVANE_WIDE_VECTORS)
    if (wide_vectors::Available()) {
        for (std::size_t k = 0; k < blocks; ++k) {
            char portable[meters::kBlockSize], wide[meters::kBlockSize];
            const meters::VerticalLines lines =
                meters::CsvEntryTexts(data + k * meters::kBlockSize, portable);
            const meters::VerticalLines wide_lines =
                meters::CsvEntryTextsWide(data + k * meters::kBlockSize, wide);
            Require(std::memcmp(portable, wide, sizeof wide) == 0 &&
                        lines.words[0] == wide_lines.words[0] &&
                        lines.words[1] == wide_lines.words[1],
                    "the wide CSV texts and vertical lines are the portable ones");
        }
    }
#endif
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    meters::InitMeterConverter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t blocks = size / meters::kBlockSize;
    std::vector<std::uint8_t> block(meters::kBlockSize);
    // Both layouts one after the other, as two runs of one program would: no width carries over.
    for (bool table : {true, false}) {
        meters::MeterConverter converter;
        LayoutHost host(table);
        StringLineWriter out;
        converter.WriteOpeningLines(out, host);
        for (std::size_t k = 0; k < blocks; ++k) {
            std::memcpy(block.data(), data + k * meters::kBlockSize, meters::kBlockSize);
            converter.ConvertBlock(block.data(), out);
            Require(
                std::memcmp(block.data(), data + k * meters::kBlockSize, meters::kBlockSize) == 0,
                "the meter converter leaves the block as it was read");
        }
        out.WriteText(converter.ClosingLine());

        CheckShape(out.Text(), blocks, table);
        Require(out.Text() == ReferenceOutput(data, size, table),
                "the same output as the plain translation");
    }
#if defined(ORVANE_WIDE_VECTORS)
    // The converter took the wide path; the portable one gives the same entry texts.
    if (wide_vectors::Available()) {
        constexpr std::size_t kStride = meters::kEntrySize + 1;
        std::string portable(kStride * meters::kEntriesPerBlock, '\x7F');
        std::string wide = portable;
        for (std::size_t k = 0; k < blocks; ++k) {
            meters::CopyEntryTexts(data + k * meters::kBlockSize, portable.data(), kStride);
            meters::CopyEntryTextsWide(data + k * meters::kBlockSize, wide.data(), kStride);
            Require(wide == portable, "the wide entry texts are the portable ones");
        }
    }
#endif
    CheckCsv(data, size);
    return 0;
}
