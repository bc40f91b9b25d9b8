// The meter converter, through whole runs of shell/run/conversion_run.cpp on files of its own.
#include "meters/meter_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/string_line_writer.h"
#include "shell/files/file_layers.h"
#include "shell/run/conversion_run.h"
#include "shell/run/file_layer.h"
#include "support/layout_host.h"
#include "support/oem_text.h"
#include "support/test_support.h"

namespace meters {
namespace {

using testing_support::Bytes;
using testing_support::kExampleEntry;
using testing_support::LineEnds;
using testing_support::Oem;
using testing_support::ReadFile;
using testing_support::RecordingHost;
using testing_support::Repeat;
using testing_support::TempDir;
using testing_support::WriteFile;

class MeterConverterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitMeterConverter(); }

    // Converts `source_bytes` with one run and returns the destination's bytes.
    std::string Convert(const std::string& source_bytes, bool table) {
        WriteFile(dir_ / "meters.s12", source_bytes);
        host_.source = dir_ / "meters.s12";
        host_.dest = dir_ / "meters.txt";
        host_.table_layout = table;
        host_.events.clear();
        EXPECT_EQ(RunConversion(host_, converter_, HostFileLayer()), RunOutcome::kSucceeded);
        return ReadFile(host_.dest);
    }

    TempDir dir_;
    RecordingHost host_;
    MeterConverter converter_;
};

TEST_F(MeterConverterTest, WorkedExampleFileInBothLayouts) {
    const std::string source = Repeat(kExampleEntry, 100);

    const std::string column = Convert(source, false);
    EXPECT_EQ(column.size(), 2078u);
    EXPECT_EQ(column, Oem("┌───────┬────────┐\r\n"
                          "│Number │Counter │\r\n"
                          "├───────┼────────┤\r\n" +
                          Repeat("│1234567│00012805│\r\n", 100) + "└───────┴────────┘"));

    const std::string table = Convert(source, true);
    EXPECT_EQ(table.size(), 8513u);
    EXPECT_EQ(table, Oem("┌" + Repeat("───────┬────────┬", 99) + "───────┬────────┐\r\n" + "│" +
                         Repeat("Number │Counter │", 100) + "\r\n" + "├" +
                         Repeat("───────┼────────┼", 99) + "───────┼────────┤\r\n" + "│" +
                         Repeat("1234567│00012805│", 100) + "\r\n" + "└" +
                         Repeat("───────┴────────┴", 99) + "───────┴────────┘"));
}

// B whole blocks and some bytes more: 78 + 2000·B bytes and 3 + 100·B line ends in the column
// layout, 6810 + 1703·B bytes and 3 + B line ends in the table layout; never a final line end.
TEST_F(MeterConverterTest, SizesAndLineEndsFollowTheBlockCount) {
    struct Case {
        std::size_t blocks;
        std::size_t extra;
    };
    for (const Case c : {Case{0, 0}, Case{0, 1599}, Case{1, 0}, Case{2, 1}, Case{5, 800}}) {
        const std::string source =
            Repeat(kExampleEntry, 100 * c.blocks) + std::string(c.extra, '\xF1');
        const std::string column = Convert(source, false);
        EXPECT_EQ(column.size(), 78 + 2000 * c.blocks) << c.blocks << " blocks + " << c.extra;
        EXPECT_EQ(LineEnds(column), 3 + 100 * c.blocks) << c.blocks << " blocks + " << c.extra;
        EXPECT_EQ(column.back(), '\xD9');

        const std::string table = Convert(source, true);
        EXPECT_EQ(table.size(), 6810 + 1703 * c.blocks) << c.blocks << " blocks + " << c.extra;
        EXPECT_EQ(LineEnds(table), 3 + c.blocks) << c.blocks << " blocks + " << c.extra;
        EXPECT_EQ(table.back(), '\xD9');
    }
}

TEST_F(MeterConverterTest, ATableRunThenAColumnRunGivesEighteenCharacterFrameLines) {
    const std::string source = Repeat(kExampleEntry, 200);
    ASSERT_EQ(Convert(source, true).size(), 6810u + 2 * 1703);
    const std::string column = Convert(source, false);
    EXPECT_EQ(column.size(), 78u + 2 * 2000);
    EXPECT_EQ(column.substr(0, 60), Oem("┌───────┬────────┐\r\n"
                                        "│Number │Counter │\r\n"
                                        "├───────┼────────┤\r\n"));
    EXPECT_EQ(column.substr(column.size() - 18), Oem("└───────┴────────┘"));
}

// Two converters of runs that overlap (threads of a batch) keep their own frame lines: a column
// run started while a table run is under way changes nothing of the table run's lines.
TEST(MeterConverterFrameLines, TwoConvertersInOverlappingRunsKeepTheirOwnLayouts) {
    LayoutHost table_layout(true), column_layout(false);
    MeterConverter table, column;
    StringLineWriter table_out, column_out;
    table.WriteOpeningLines(table_out, table_layout);
    column.WriteOpeningLines(column_out, column_layout);
    std::string block = Repeat(kExampleEntry, 100);
    table.ConvertBlock(reinterpret_cast<std::uint8_t*>(block.data()), table_out);
    table_out.WriteText(table.ClosingLine());
    column_out.WriteText(column.ClosingLine());
    EXPECT_EQ(table_out.Text().size(), 6810u + 1703);
    EXPECT_EQ(table_out.Text().substr(table_out.Text().size() - kTableLineLength),
              Oem("└" + Repeat("───────┴────────┴", 99) + "───────┴────────┘"));
    EXPECT_EQ(column_out.Text(), Oem("┌───────┬────────┐\r\n"
                                     "│Number │Counter │\r\n"
                                     "├───────┼────────┤\r\n"
                                     "└───────┴────────┘"));
}

// The layout is read once, after the gauge maximum and before the first block, and a change
// of the choice during the run does not reach that run.
TEST_F(MeterConverterTest, TheLayoutIsReadOnceAfterTheBlockCount) {
    host_.on_gauge_position = [this](std::uint64_t) { host_.table_layout = false; };
    const std::string table = Convert(Repeat(kExampleEntry, 300), true);
    EXPECT_EQ(table.size(), 6810u + 3 * 1703);
    EXPECT_EQ(std::count(host_.events.begin(), host_.events.end(), "layout read"), 1);
    const auto read = std::find(host_.events.begin(), host_.events.end(), "layout read");
    const auto max = std::find(host_.events.begin(), host_.events.end(), "gauge max 3");
    const auto first = std::find(host_.events.begin(), host_.events.end(), "gauge position 1");
    EXPECT_LT(max, read);
    EXPECT_LT(read, first);
}

}  // namespace
}  // namespace meters
