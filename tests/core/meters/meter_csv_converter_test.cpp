// The CSV of meter entries: every field equals the listing's cell of the same entry, on random
// files and on the worked example; the header row.
#include "meters/meter_csv_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/converter_cases.h"
#include "support/csv_rows.h"
#include "support/test_support.h"

namespace {

using testing_support::ConverterKind;
using testing_support::CorrectOutput;
using testing_support::Csv;
using testing_support::CsvRows;
using testing_support::kExampleEntry;
using testing_support::Repeat;
using testing_support::SampleSource;
using testing_support::Split;

// A cell of the listing as CSV: 0x00 as "?", the vertical line in UTF-8.
std::string CsvOfListed(const std::string& cell) {
    std::string text;
    for (char c : cell)
        text += c == '\0' ? std::string("?") : c == '\xB3' ? "│" : std::string(1, c);
    return text;
}

TEST(MeterCsv, EveryFieldEqualsTheListingsCellOnRandomFiles) {
    for (std::uint64_t seed : {1, 2, 3}) {
        const std::string source = SampleSource(ConverterKind::kMeterColumn, 20, 30, seed);
        const std::vector<std::string> listing =
            Split(CorrectOutput(ConverterKind::kMeterColumn, source), "\r\n");
        const auto rows = CsvRows(Csv<meters::MeterCsvConverter>(source));
        ASSERT_EQ(rows.size(), 1u + 20 * 100);
        EXPECT_EQ(rows.front(), Split("block,entry,number,counter", ","));
        bool zero_seen = false, line_seen = false;
        for (std::size_t entry = 0; entry < 20 * 100; ++entry) {
            const std::string& line = listing[3 + entry];  // │number?counter│
            ASSERT_EQ(line.size(), 18u);
            const std::vector<std::string>& fields = rows[1 + entry];
            ASSERT_EQ(fields.size(), 4u);
            EXPECT_EQ(fields[0], std::to_string(entry / 100 + 1));
            EXPECT_EQ(fields[1], std::to_string(entry + 1));
            EXPECT_EQ(fields[2], CsvOfListed(line.substr(1, 7))) << "entry " << entry + 1;
            EXPECT_EQ(fields[3], CsvOfListed(line.substr(9, 8))) << "entry " << entry + 1;
            zero_seen = zero_seen || line.find('\0') != std::string::npos;
            line_seen = line_seen || line.substr(1, 16).find('\xB3') != 7;
        }
        EXPECT_TRUE(zero_seen && line_seen) << "seed " << seed << ": the sample covers both";
    }
}

TEST(MeterCsv, WorkedExample) {
    const std::string source = Repeat(kExampleEntry, 200) + "tail";
    const std::string csv = Csv<meters::MeterCsvConverter>(source);
    EXPECT_EQ(csv.substr(0, 50), "block,entry,number,counter\r\n1,1,1234567,00012805\r\n");
    EXPECT_EQ(csv.substr(csv.size() - 26), "\r\n2,200,1234567,00012805\r\n");
    EXPECT_EQ(CsvRows(csv).size(), 201u);
}

TEST(MeterCsv, EmptySlotsLeftOutAreCountedAndTheOtherRowsStay) {
    const std::string empty(16, '\x40');  // no byte of it is a character of the listing
    std::string separator_only = empty;
    separator_only[7] = '\xEA';  // shows "?" in both fields, yet is no empty slot
    const std::string block =
        Repeat(kExampleEntry, 40) + Repeat(empty, 30) + separator_only + Repeat(kExampleEntry, 29);
    const std::string source = block + block + block;
    const auto listed = CsvRows(Csv<meters::MeterCsvConverter>(source));
    meters::MeterCsvConverter leaving(meters::MeterCsvConverter::EmptySlots::kLeftOut);
    const auto kept = CsvRows(Csv(leaving, source));
    EXPECT_EQ(leaving.EmptySlotsLeftOut(), 90u);
    ASSERT_EQ(kept.size(), listed.size() - 90);
    std::size_t next = 1;
    for (std::size_t row = 1; row < listed.size(); ++row) {
        const std::size_t entry = (row - 1) % 100;
        if (entry >= 40 && entry < 70) continue;
        EXPECT_EQ(kept[next++], listed[row]) << row;
    }
    EXPECT_EQ(kept[41], Split("1,71,???????,????????", ","));
    // A twin counts its own, and they are added.
    meters::MeterCsvConverter whole(meters::MeterCsvConverter::EmptySlots::kLeftOut);
    const std::unique_ptr<BlockConverter> twin = whole.Twin();
    Csv(whole, block);
    Csv(static_cast<meters::MeterCsvConverter&>(*twin), block + block);
    whole.AddCounts(*twin);
    EXPECT_EQ(whole.EmptySlotsLeftOut(), 90u);
}

}  // namespace
