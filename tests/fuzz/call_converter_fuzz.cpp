// Any bytes as a call-record file: the converter writes the opening lines, 34 lines of 76 to
// 81 characters for every whole block and the closing line without line end, exactly as a
// plain second decoding written here does; the CSV of the same blocks, numbered from a block
// that the bytes choose, holds each table row's cells without their blanks, and its portable
// and wide rows are the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calls/call_converter.h"
#include "calls/call_csv_converter.h"
#include "calls/call_table.h"
#include "calls/wide_rows.h"
#include "common/string_line_writer.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::Require;

// --- The second decoding: plain code, straight from the description of the table. ---

const char kV = '\xB3';  // │

// The text of one byte: EBCDIC digits, F, * and # as one character, the rest as two hex digits.
std::string ByteText(std::uint8_t v) {
    // The order matters because the digit bytes F0 to F9 must be caught before the hex fallback:
    // F7 gives "7", while FA, just past the range, falls through and gives "FA".
    if (v >= 0xF0 && v <= 0xF9) return std::string(1, static_cast<char>('0' + (v - 0xF0)));
    if (v == 0xC6) return "F";
    if (v == 0x5C) return "*";
    if (v == 0x7B) return "#";
    const char* hex = "0123456789ABCDEF";
    // The high half comes first, so 4A gives "4A" and 00 gives "00". Callers must therefore expect
    // one or two characters from a byte.
    return {hex[v >> 4], hex[v & 15]};
}

// Joins two bytes into a cell of 2 to 4 characters without padding: F1 F2 gives "12", F1 4A gives
// "14A". Only two zero bytes can give "0000", which becomes four blanks; F0 F0 gives "00" and
// stays.
std::string Pair(std::uint8_t a, std::uint8_t b) {
    std::string text = ByteText(a) + ByteText(b);
    return text == "0000" ? "    " : text;
}

// The first twelve widths add up to 55, one character for each of the record's first 55 bytes. All
// fifteen add up to 64, which with 16 bars and corners makes the 80 characters of a frame line.
const int kWidths[15] = {1, 3, 8, 15, 4, 6, 6, 6, 2, 2, 1, 1, 4, 4, 1};

// A frame line: left character, each column's content, junctions and the right character.
std::string Frame(char left, char junction, char right, const std::vector<std::string>& cells) {
    // Every cell must already have its column's width, since nothing here pads or cuts it.
    std::string line(1, left);
    for (int c = 0; c < 15; ++c) {
        line += cells[static_cast<std::size_t>(c)];
        line += c == 14 ? right : junction;
    }
    return line;
}

// One horizontal stroke per character of each column; the top, middle and bottom rules share these
// cells and differ only in the corners and junctions passed to Frame.
std::vector<std::string> Rules() {
    std::vector<std::string> cells;
    for (int width : kWidths) cells.emplace_back(static_cast<std::size_t>(width), '\xC4');
    return cells;
}

// Decodes one 60-byte record the slow way, as the yardstick for the converter's row. Bytes 0 to 54
// fill the twelve fixed-width columns, bytes 55 to 58 the two pairs and byte 59 the last column.
std::string ReferenceRow(const std::uint8_t* record) {
    std::string decoded;
    // Only the first character of each byte's text is kept, so 4A counts as "4" and the string has
    // exactly 55 characters, whatever the bytes are.
    for (int i = 0; i < 55; ++i) decoded += ByteText(record[i])[0];
    // The first byte alone makes a record a filler: C6 decodes to "F", and FA to FF also start
    // with F in hex. The rest of such a record is ignored, and its row always has 80 characters.
    if (decoded[0] == 'F') {
        std::vector<std::string> cells;
        for (int c = 0; c < 15; ++c) {
            const bool blank = c == 12 || c == 13;
            cells.emplace_back(static_cast<std::size_t>(kWidths[c]), blank ? ' ' : 'F');
        }
        return Frame(kV, kV, kV, cells);
    }
    std::string row(1, kV);
    std::size_t at = 0;
    // Cuts the 55 characters into the twelve columns; at ends at 55, so each character lands in
    // one cell.
    for (int c = 0; c < 12; ++c) {
        row += decoded.substr(at, static_cast<std::size_t>(kWidths[c]));
        row += kV;
        at += static_cast<std::size_t>(kWidths[c]);
    }
    // From here the cells vary in length, as both characters of a hex byte are kept. The part
    // before has 68 characters; the pairs add 3 to 5 each with their bars and the last byte 2 or
    // 3, hence rows of 76 to 81.
    row += Pair(record[55], record[56]) + kV;
    row += Pair(record[57], record[58]) + kV;
    row += ByteText(record[59]) + kV;
    return row;
}

std::string ReferenceOutput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> heading1 = {"T",    "CAT",    "A-NUMBER", "   B-NUMBER    ",
                                               "DATE", " TIME ", "DURAT.",   "PULSES",
                                               "TC",   "RC",     "R",        "M",
                                               "INC ", "OUTG",   "B"};
    const std::vector<std::string> heading2 = {" ",    "   ",    "        ", std::string(15, ' '),
                                               "mmdd", "hhmmss", "hhmmss",   "      ",
                                               "  ",   "  ",     "I",        "I",
                                               "TKG ", "TKG ",   "S"};
    std::string out;
    out += Frame('\xDA', '\xC2', '\xBF', Rules()) + "\r\n";
    out += Frame(kV, kV, kV, heading1) + "\r\n";
    out += Frame(kV, kV, kV, heading2) + "\r\n";
    out += Frame('\xC3', '\xC5', '\xB4', Rules()) + "\r\n";
    // A block is 8 bytes followed by 34 records of 60, and 8 + 34 · 60 = 2048. The condition
    // leaves out a partial block at the end, so an input under 2048 bytes gives just the frame
    // lines.
    for (std::size_t block = 0; block + 2048 <= size; block += 2048) {
        for (std::size_t n = 0; n < 34; ++n)
            out += ReferenceRow(data + block + 8 + 60 * n) + "\r\n";
    }
    out += Frame('\xC0', '\xC1', '\xD9', Rules());
    return out;
}

// --- The invariants of any call-record table. ---

bool RowCharacter(char c) {
    // What ByteText can produce, the blanks of zero pairs and filler rows, and the column bar; no
    // other byte may reach a data row.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '*' || c == '#' || c == ' ' ||
           c == kV;
}

// Checks what must hold for any input without decoding it, so a broken table fails with a specific
// message before the comparison with the reference. The line count it proves is also what lets
// CheckCsv index the rows.
void CheckShape(const std::string& out, std::size_t blocks) {
    const auto lines = fuzz_support::SplitLines(out);
    Require(lines.size() == 4 + 34 * blocks + 1, "4 opening lines, 34 a block, 1 closing line");
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t length = lines[i].size();
        const bool frame = i < 4 || i + 1 == lines.size();
        if (frame) {
            Require(length == 80, "frame lines have 80 characters");
        } else {
            Require(length >= 76 && length <= 81, "data rows have 76 to 81 characters");
            for (char c : lines[i]) Require(RowCharacter(c), "a data row holds row characters");
            Require(lines[i].front() == kV && lines[i].back() == kV, "a row is framed by │");
        }
        // Each line but the last is followed by two bytes, CR and LF.
        bytes += length + (i + 1 == lines.size() ? 0 : 2);
    }
    Require(bytes == out.size(), "nothing but lines and line ends");
    // The five frame lines take 5 · 80 characters and 4 line ends, 408 bytes. A data row with its
    // line end takes 78 to 83.
    Require(out.size() >= 408 + 78 * 34 * blocks && out.size() <= 408 + 83 * 34 * blocks,
            "length between 408 + 78·34·B and 408 + 83·34·B bytes");
    Require(out.back() == '\xD9', "the file ends with ┘, no line end");
}

// The CSV of the blocks, numbered from a block that the first bytes choose: each row is the
// table row's block, record and cells without their blanks, filler records left out; the
// converter's rows are the portable ones, and the wide ones where the processor has them.
void CheckCsv(const std::uint8_t* data, std::size_t size, const std::string& table) {
    // An input under 8 bytes has no whole block either, so numbering from 0 is enough there.
    // memcpy reads the number whatever the alignment of data.
    std::uint64_t first = 0;
    if (size >= 8) std::memcpy(&first, data, 8);
    // Keeps the number below 10^12, so that multiplying it by the 34 records of a block stays far
    // from overflowing 64 bits, while numbers of many digits still get tried.
    first %= 1000000000000ull;
    const auto lines = fuzz_support::SplitLines(table);
    std::string expected;
    const std::size_t blocks = size / calls::kBlockSize;
    for (std::size_t k = 0; k < blocks; ++k) {
        for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
            // Skips the four opening lines; each block then takes 34 rows, fillers included.
            const std::string_view row = lines[4 + k * calls::kRecordsPerBlock + n];
            // A filler is left out but still uses up its record number, because the number comes
            // from n and not from the rows written.
            if (row[1] == 'F') continue;
            // Both numbers count from 1: with first 10, the first record of the first block gets
            // "11,341", as 10 · 34 + 0 + 1 = 341.
            expected += std::to_string(first + k + 1) + "," +
                        std::to_string((first + k) * calls::kRecordsPerBlock + n + 1);
            // Starts behind the row's left bar and goes from bar to bar, since the last cells have
            // no fixed width. A pair shown as four blanks becomes an empty field.
            std::size_t at = 1;
            for (int c = 0; c < 15; ++c) {
                const std::size_t end = row.find(kV, at);
                std::string cell(row.substr(at, end - at));
                while (!cell.empty() && cell.back() == ' ') cell.pop_back();
                expected += "," + cell;
                at = end + 1;
            }
            expected += "\r\n";
        }
    }
    calls::CallCsvConverter converter;
    LayoutHost host(false);
    StringLineWriter header, out;
    converter.WriteOpeningLines(header, host);
    // Must come before the blocks are converted: it sets the number from which the converter
    // counts them. The heading went to a writer of its own, so out holds nothing but rows.
    converter.BeginChunk(first);
    std::vector<std::uint8_t> block(calls::kBlockSize);
    for (std::size_t k = 0; k < blocks; ++k) {
        std::memcpy(block.data(), data + k * calls::kBlockSize, calls::kBlockSize);
        converter.ConvertBlock(block.data(), out);
    }
    Require(out.Text() == expected, "the CSV's rows are the table's cells without blanks");

    std::string rows(calls::kRecordsPerBlock * (44 + calls::kCsvRowBesideNumbers) +
                         calls::kCsvRowSlack,
                     '\0');
    // A second buffer, because portable below is a view into rows and must still be intact when
    // the wide rows are compared with it.
    std::string other_rows = rows;
    std::size_t at = 0;
    // Holds the count of records before the first block and is not set again in the loop, so the
    // numbering runs on from block to block.
    DecimalCounter record(first * calls::kRecordsPerBlock);
    for (std::size_t k = 0; k < blocks; ++k) {
        const DecimalCounter number(first + k + 1);
#if defined(ORVANE_WIDE_VECTORS)
        // Copied before the portable call gets record, so that both paths number the block from
        // the same count.
        DecimalCounter wide_record = record;
#endif
        std::memcpy(block.data(), data + k * calls::kBlockSize, calls::kBlockSize);
        std::uint64_t fillers = 0;
        const char* end = calls::AppendCallCsvRows(block.data() + calls::kBlockHeader,
                                                   calls::kRecordsPerBlock, number, record,
                                                   rows.data(), fillers);
        const std::string_view portable(rows.data(), static_cast<std::size_t>(end - rows.data()));
        // Compares only this block's stretch of the converter's text; at then moves on by the
        // length just matched, as rows differ in length and fillers write none.
        Require(out.Text().compare(at, portable.size(), portable) == 0,
                "the portable CSV rows are the converter's");
        at += portable.size();
#if defined(ORVANE_WIDE_VECTORS)
        if (wide_vectors::Available()) {
            std::uint64_t wide_fillers = 0;
            // Reads the input itself rather than block, so the result cannot depend on what the
            // portable call left in the buffer.
            const char* wide_end = calls::AppendCallCsvRowsWide(
                data + k * calls::kBlockSize + calls::kBlockHeader, calls::kRecordsPerBlock,
                number, wide_record, other_rows.data(), wide_fillers);
            Require(std::string_view(other_rows.data(),
                                     static_cast<std::size_t>(wide_end - other_rows.data())) ==
                        portable,
                    "the wide CSV rows are the portable rows");
            Require(wide_fillers == fillers, "both CSV paths count the same filler records");
        }
#endif
    }
}

}  // namespace

// libFuzzer calls this once before the first input, so the converter's set-up is done before any
// converter is used.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    calls::InitCallConverter();
    return 0;
}

// Converts the input as a run would, then checks the result in turn against the general shape, the
// reference, each row path by itself and the CSV. Each failed check goes through Require.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    calls::CallConverter converter;
    LayoutHost host(false);
    StringLineWriter out;
    converter.WriteOpeningLines(out, host);
    // Taken before any block is converted: this is the offset of the first data row, where the
    // comparison block by block starts.
    const std::size_t opening = out.Text().size();
    // As the run does: each whole block is copied into one buffer that the converter may change.
    std::vector<std::uint8_t> block(calls::kBlockSize);
    // The division drops a partial block at the end, as the reference does.
    const std::size_t blocks = size / calls::kBlockSize;
    for (std::size_t k = 0; k < blocks; ++k) {
        std::memcpy(block.data(), data + k * calls::kBlockSize, calls::kBlockSize);
        converter.ConvertBlock(block.data(), out);
    }
    out.WriteText(converter.ClosingLine());

    CheckShape(out.Text(), blocks);
    Require(out.Text() == ReferenceOutput(data, size), "the same output as the plain decoding");

    // The converter took one of two paths where the processor has AVX-512; each writes the
    // rows of each block that the converter wrote.
    std::string rows(calls::kRecordsPerBlock * (calls::kMaxRowLength + 2), '\0');
    std::string other_rows = rows;
    std::size_t at = opening;
    for (std::size_t k = 0; k < blocks; ++k) {
        std::memcpy(block.data(), data + k * calls::kBlockSize, calls::kBlockSize);
        std::uint64_t fillers = 0;
        const char* end = calls::AppendCallRows(block.data() + calls::kBlockHeader,
                                                calls::kRecordsPerBlock, rows.data(), fillers);
        const std::string_view portable(rows.data(), static_cast<std::size_t>(end - rows.data()));
        Require(out.Text().compare(at, portable.size(), portable) == 0,
                "the portable path writes the block's rows");
        at += portable.size();
#if defined(ORVANE_WIDE_VECTORS)
        if (wide_vectors::Available()) {
            // Copied afresh, so that the wide path decodes the input's bytes even if the portable
            // path changed the buffer.
            std::memcpy(block.data(), data + k * calls::kBlockSize, calls::kBlockSize);
            std::uint64_t wide_fillers = 0;
            const char* wide_end =
                calls::AppendCallRowsWide(block.data() + calls::kBlockHeader,
                                          calls::kRecordsPerBlock, other_rows.data(), wide_fillers);
            Require(std::string_view(other_rows.data(),
                                     static_cast<std::size_t>(wide_end - other_rows.data())) ==
                        portable,
                    "the wide rows are the portable rows");
            Require(wide_fillers == fillers, "both paths count the same filler records");
        }
#endif
    }
    // Comes last because CheckCsv builds its expected rows from this table, which the checks above
    // have by now matched with the reference.
    CheckCsv(data, size, out.Text());
    return 0;
}
