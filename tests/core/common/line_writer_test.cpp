// Lines handed over in batches: the converters write a block's lines in place in the writer's
// room and commit them at once; a writer without a room of its own gets them as one WriteLines,
// and one that does not take batches either gets them line by line, the same lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calls/call_converter.h"
#include "common/line_writer.h"
#include "common/string_line_writer.h"
#include "meters/meter_converter.h"
#include "support/test_support.h"

namespace {

// Takes every line through WriteLine: WriteLines is left to LineWriter.
class LineByLineWriter : public LineWriter {
public:
    std::vector<std::string> lines;
    void WriteLine(std::string_view text) override { lines.emplace_back(text); }
    void WriteText(std::string_view text) override { lines.push_back("text " + std::string(text)); }
};

TEST(LineBatches, WithoutItsOwnWriteLinesAWriterGetsTheLinesOneByOne) {
    struct Case {
        std::string_view batch;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\n\r\nbc\r\n", {"a", "", "bc"}},
        {std::string_view("\0\r\n\xB3\r\r\n", 7), {std::string(1, '\0'), "\xB3\r"}},
    };
    for (const Case& c : cases) {
        LineByLineWriter writer;
        writer.WriteLines(c.batch);
        EXPECT_EQ(writer.lines, c.lines) << testing::PrintToString(std::string(c.batch));
    }
}

// A block of assorted bytes, with every fifth call record a filler record.
std::vector<std::uint8_t> AssortedBlock(std::size_t size) {
    std::vector<std::uint8_t> block(size);
    for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<std::uint8_t>(0xF0 + i % 23);
    return block;
}

TEST(LineBatches, ConvertersWriteTheSameLinesInOneBatchAsLineByLine) {
    calls::InitCallConverter();
    meters::InitMeterConverter();
    testing_support::RecordingHost host;
    struct Case {
        const char* name;
        bool table;
        std::size_t lines;
    };
    for (const Case& c : {Case{"call records", false, 34}, Case{"meter column", false, 100},
                          Case{"meter table", true, 1}}) {
        const bool calls = c.lines == 34;
        calls::CallConverter call_converter;
        meters::MeterConverter meter_converter;
        BlockConverter& converter =
            calls ? static_cast<BlockConverter&>(call_converter) : meter_converter;
        host.table_layout = c.table;
        std::vector<std::uint8_t> block = AssortedBlock(converter.BlockSize());
        if (calls) {
            for (std::size_t n = 0; n < 34; n += 5) block[8 + 60 * n] = 0xFF;
        }
        std::vector<std::uint8_t> copy = block;

        StringLineWriter batched;
        LineByLineWriter single;
        converter.WriteOpeningLines(batched, host);
        converter.WriteOpeningLines(single, host);
        const std::size_t opening = single.lines.size();
        converter.ConvertBlock(block.data(), batched);
        converter.ConvertBlock(copy.data(), single);

        ASSERT_EQ(single.lines.size(), opening + c.lines) << c.name;
        std::string joined;
        for (const std::string& line : single.lines) joined += line + "\r\n";
        EXPECT_EQ(batched.Text(), joined) << c.name;
    }
}

}  // namespace
