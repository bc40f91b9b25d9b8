// The CSV of call records: every field equals the table's cell of the same record, on random
// files and on the worked example; the header row; filler records left out. The second run of
// one converter is checked here for the meters' CSV converter too.
#include "calls/call_csv_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/string_line_writer.h"
#include "meters/meter_csv_converter.h"
#include "support/converter_cases.h"
#include "support/csv_rows.h"
#include "support/layout_host.h"
#include "support/oem_text.h"
#include "support/test_support.h"

namespace {

using testing_support::ConverterKind;
using testing_support::CorrectOutput;
using testing_support::Csv;
using testing_support::CsvRows;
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
