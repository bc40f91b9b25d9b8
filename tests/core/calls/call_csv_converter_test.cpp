// The CSV of call records: every field equals the table's cell of the same record, on random
// files and on the worked example; the header row; filler records left out; the rows, on
// random blocks and on every byte value at every place, and with block and record numbers of
// every length, byte for byte those of a plain writing of each field in turn. The second run of
// one converter is checked here for the meters' CSV converter too.
#include "calls/call_csv_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calls/digit_table.h"
#include "common/string_line_writer.h"
#include "meters/meter_csv_converter.h"
#include "support/converter_cases.h"
#include "support/csv_rows.h"
#include "support/layout_host.h"
#include "support/oem_text.h"
#include "support/pattern_bytes.h"
#include "support/test_support.h"

namespace {

using testing_support::ConverterKind;
using testing_support::CorrectOutput;
using testing_support::Csv;
using testing_support::CsvRows;
using testing_support::FirstDifferentLine;
using testing_support::kExampleCall;
using testing_support::Repeat;
using testing_support::SampleSource;
using testing_support::Split;

// Table cells are padded to their column width, CSV fields are not. Only blanks at the end go, so
// a cell of four blanks becomes the empty string, as in the CSV.
std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

TEST(CallCsv, EveryFieldEqualsTheTableCellOnRandomFiles) {
    const std::string filler_row = testing_support::Oem(
        "│F│FFF│FFFFFFFF│FFFFFFFFFFFFFFF│FFFF│FFFFFF│FFFFFF│FFFFFF│FF│FF│F│F│    │    │F│");
    for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
        const std::string source = SampleSource(ConverterKind::kCalls, 40, 100, seed);
        const std::vector<std::string> table =
            Split(CorrectOutput(ConverterKind::kCalls, source), "\r\n");
        const auto rows = CsvRows(Csv<calls::CallCsvConverter>(source));
        ASSERT_EQ(rows.front(), Split("block,record,T,CAT,A-NUMBER,B-NUMBER,DATE,TIME,DURAT.,"
                                      "PULSES,TC,RC,R,M,INC,OUTG,B",
                                      ","));
        // Row 0 is the header. This index moves on only at a call, while the record index below
        // counts fillers too, as the CSV's block and record numbers do: record index 34 is always
        // block 2, record 35.
        std::size_t row = 1, fillers = 0;
        for (std::size_t record = 0; record < 40 * 34; ++record) {
            const std::string& line = table[4 + record];
            if (line == filler_row) {
                ++fillers;
                continue;
            }
            // 0xB3 is the table's vertical line. It also opens and closes the row, so 15 columns
            // split into 17 pieces, the first and last of them empty.
            std::vector<std::string> cells = Split(line, "\xB3");
            ASSERT_EQ(cells.size(), 17u) << line;
            ASSERT_LT(row, rows.size());
            const std::vector<std::string>& fields = rows[row++];
            ASSERT_EQ(fields.size(), 17u);
            EXPECT_EQ(fields[0], std::to_string(record / 34 + 1)) << "seed " << seed;
            EXPECT_EQ(fields[1], std::to_string(record + 1)) << "seed " << seed;
            // Cell 0 is the empty piece before the first vertical line, and fields 0 and 1 are the
            // block and record numbers, so cell c belongs to field c + 1.
            for (std::size_t c = 1; c <= 15; ++c) {
                EXPECT_EQ(fields[c + 1], WithoutTrailingBlanks(cells[c]))
                    << "seed " << seed << ", record " << record + 1 << ", column " << c;
            }
        }
        EXPECT_EQ(row, rows.size()) << "seed " << seed;
        // The sample must hold both kinds of record, or one branch of the loop would never run.
        EXPECT_GT(fillers, 0u) << "seed " << seed << ": the sample holds filler records";
        EXPECT_LT(fillers, 40u * 34) << "seed " << seed;
    }
}

TEST(CallCsv, WorkedExampleAndFillersLeftOutAndCounted) {
    // Block 1: records 1 and 3 calls; block 2: records 35, 36 and 37 calls.
    std::string fillers;
    // These 31 records fill each block up to 34. Odd n gives 0xFF and even n 0xFA, two first bytes
    // that both decode to F.
    for (int n = 3; n < 34; ++n) fillers += std::string(60, n % 2 ? '\xFF' : '\xFA');
    // 8 leading bytes and 34 records of 60 make the 2048 bytes of a block. The 0xC6 record between
    // the two calls is a filler too.
    std::string first =
        std::string(8, '\x55') + kExampleCall + std::string(60, '\xC6') + kExampleCall + fillers;
    std::string second = std::string(8, '\x55') + Repeat(kExampleCall, 3) + fillers;
    calls::CallCsvConverter converter;
    LayoutHost layout(false);
    StringLineWriter out;
    converter.WriteOpeningLines(out, layout);
    converter.ConvertBlock(reinterpret_cast<std::uint8_t*>(first.data()), out);
    // The same converter takes the second block, so its numbers go on: the first record here is
    // 35, not 1.
    converter.ConvertBlock(reinterpret_cast<std::uint8_t*>(second.data()), out);
    EXPECT_EQ(
        out.Text(),
        "block,record,T,CAT,A-NUMBER,B-NUMBER,DATE,TIME,DURAT.,PULSES,TC,RC,R,M,INC,OUTG,B\r\n"
        "1,1,2,001,37004815,810495123456789,0315,140739,000217,000012,03,11,0,1,0123,,02\r\n"
        "1,3,2,001,37004815,810495123456789,0315,140739,000217,000012,03,11,0,1,0123,,02\r\n"
        "2,35,2,001,37004815,810495123456789,0315,140739,000217,000012,03,11,0,1,0123,,02\r\n"
        "2,36,2,001,37004815,810495123456789,0315,140739,000217,000012,03,11,0,1,0123,,02\r\n"
        "2,37,2,001,37004815,810495123456789,0315,140739,000217,000012,03,11,0,1,0123,,02\r\n");
    // The first block has its 0xC6 record and the 31 fillers, the second the 31 alone.
    EXPECT_EQ(converter.FillerRecords(), 32u + 31u);  // 0xC6, 0xFA and 0xFF
}

// The rows of the blocks of `source` as a plain writing makes them, field by field: the numbers
// by std::to_string, each decoded character by its DigitTable entry, INC and OUTG by PairText
// without its blanks, B by its entry; filler records left out. The first block is block
// `first_block` + 1 of the file.
std::string PlainRows(const std::string& source, std::uint64_t first_block) {
    static const int kWidths[] = {1, 3, 8, 15, 4, 6, 6, 6, 2, 2, 1, 1};
    const auto trimmed = [](std::string_view text) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        return std::string(text);
    };
    std::string rows;
    for (std::size_t at = 0; at + calls::kBlockSize <= source.size(); at += calls::kBlockSize) {
        const std::uint64_t block = first_block + at / calls::kBlockSize + 1;
        for (std::size_t n = 0; n < calls::kRecordsPerBlock; ++n) {
            const auto* record = reinterpret_cast<const std::uint8_t*>(
                source.data() + at + calls::kBlockHeader + calls::kRecordSize * n);
            if (calls::DigitTable[record[0]].chars[0] == 'F') continue;
            rows.append(std::to_string(block)).append(",");
            rows.append(std::to_string((block - 1) * calls::kRecordsPerBlock + n + 1));
            std::size_t i = 0;
            for (const int width : kWidths) {
                rows.push_back(',');
                for (int c = 0; c < width; ++c) rows += calls::DigitTable[record[i++]].chars[0];
            }
            rows.append(",").append(trimmed(calls::PairText(record[55], record[56]).View()));
            rows.append(",").append(trimmed(calls::PairText(record[57], record[58]).View()));
            rows.append(",").append(calls::DigitTable[record[59]].View()).append("\r\n");
        }
    }
    return rows;
}

// The converter's rows for the blocks of `source`, told that they begin at `first_block`.
std::string ConverterRows(const std::string& source, std::uint64_t first_block) {
    calls::CallCsvConverter converter;
    LayoutHost layout(false);
    StringLineWriter header;
    converter.WriteOpeningLines(header, layout);
    StringLineWriter out;
    converter.BeginChunk(first_block);
    for (std::size_t at = 0; at + calls::kBlockSize <= source.size(); at += calls::kBlockSize) {
        std::string block = source.substr(at, calls::kBlockSize);
        converter.ConvertBlock(reinterpret_cast<std::uint8_t*>(block.data()), out);
    }
    return out.Text();
}

// The blocks of every kind: random ones; each byte value at every offset (pattern blocks, whose
// records start with every value, so filler records among them); none but filler records;
// records whose INC, OUTG and B take every mix of the empty, one- and two-character texts.
std::vector<std::pair<std::string, std::string>> BlocksOfEveryKind() {
    std::vector<std::pair<std::string, std::string>> sources;
    sources.emplace_back("random", testing_support::SampleSource(ConverterKind::kCalls, 40, 0, 17));
    std::string patterns;
    for (int shift = 0; shift < 256; ++shift) {
        for (std::size_t i = 0; i < calls::kBlockSize; ++i) {
            patterns += static_cast<char>(testing_support::PatternByte(shift, i));
        }
    }
    sources.emplace_back("patterns", patterns);
    sources.emplace_back("filler records only", std::string(3 * calls::kBlockSize, '\xC6'));
    std::string tails;
    const char kinds[] = {'\x00', '\xF3', '\x12', '\xC6'};
    for (int mix = 0; mix < 4 * 4 * 4 * 4 * 4; ++mix) {
        std::string record = testing_support::kExampleCall;
        for (int b = 0, rest = mix; b < 5; ++b, rest /= 4) record[55 + b] = kinds[rest % 4];
        tails += record;
    }
    tails.resize(tails.size() - tails.size() % (calls::kRecordsPerBlock * calls::kRecordSize));
    std::string blocks;
    for (std::size_t at = 0; at < tails.size();
         at += calls::kRecordsPerBlock * calls::kRecordSize) {
        blocks += std::string(calls::kBlockHeader, '\x55') +
                  tails.substr(at, calls::kRecordsPerBlock * calls::kRecordSize);
    }
    sources.emplace_back("INC, OUTG and B of every kind", blocks);
    return sources;
}

// Every kind of block, numbered so that the block and record numbers gain a digit within the
// blocks (9 to 10, 99 to 100, 999 to 1000, ...), and so long (19 and 20 digits) that a block's
// rows are written in two pieces; through the converter (on the wide vectors where the
// processor has them) and through the portable rows.
TEST(CallCsv, RowsAreThoseOfAPlainWritingOfEachField) {
    const std::uint64_t firsts[] = {0,
                                    7,
                                    28,
                                    290,
                                    2937,
                                    29409,
                                    999999998,
                                    294117645,
                                    500000000000000000ull,
                                    542551296285574000ull};
    calls::InitCallConverter();  // the plain writing reads DigitTable
    for (const auto& [name, source] : BlocksOfEveryKind()) {
        for (const std::uint64_t first : firsts) {
            const std::string where = name + ", from block " + std::to_string(first + 1);
            const std::string plain = PlainRows(source, first);
            ASSERT_EQ(FirstDifferentLine(ConverterRows(source, first), plain), "") << where;
            // The portable rows, whatever this processor has.
            std::string portable;
            DecimalCounter block, record(first * calls::kRecordsPerBlock);
            std::uint64_t fillers = 0;
            for (std::size_t at = 0; at + calls::kBlockSize <= source.size();
                 at += calls::kBlockSize) {
                block.Set(first + at / calls::kBlockSize + 1);
                std::string bytes = source.substr(at, calls::kBlockSize);
                std::string room(calls::kRecordsPerBlock * (44 + calls::kCsvRowBesideNumbers) +
                                     calls::kCsvRowSlack,
                                 '\0');
                char* const end = calls::AppendCallCsvRows(
                    reinterpret_cast<std::uint8_t*>(bytes.data()) + calls::kBlockHeader,
                    calls::kRecordsPerBlock, block, record, room.data(), fillers);
                portable.append(room.data(), end);
            }
            ASSERT_EQ(FirstDifferentLine(portable, plain), "") << where << ", portable";
        }
    }
}

// A converter that serves a second run numbers its blocks, records and entries from 1 again
// and counts that run's filler records alone.
TEST(Csv, ASecondRunOfOneConverterCountsFromTheFirstBlockAgain) {
    const std::string calls = SampleSource(ConverterKind::kCalls, 2, 0, 4);
    calls::CallCsvConverter call_converter;
    const std::string first_calls = Csv(call_converter, calls);
    const std::uint64_t fillers = call_converter.FillerRecords();
    // Had the numbering gone on, the second run of these two blocks would begin at block 3, record
    // 69.
    EXPECT_EQ(Csv(call_converter, calls), first_calls);
    EXPECT_EQ(call_converter.FillerRecords(), fillers);

    const std::string meters = SampleSource(ConverterKind::kMeterColumn, 2, 0, 4);
    meters::MeterCsvConverter meter_converter;
    const std::string first_meters = Csv(meter_converter, meters);
    EXPECT_EQ(Csv(meter_converter, meters), first_meters);
}

}  // namespace
