// A converter made before anything else in the program, with no start-up step called by
// hand, writes the same output as one made after it: the converters get their tables ready
// themselves. This program's tests touch nothing else before they make their converter, and
// each test uses one converter only, whose tables no other test fills.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calls/call_converter.h"
#include "common/string_line_writer.h"
#include "meters/meter_converter.h"
#include "support/layout_host.h"
#include "support/oem_text.h"
#include "support/test_support.h"

namespace {

using testing_support::kExampleCall;
using testing_support::kExampleEntry;
using testing_support::Oem;
using testing_support::Repeat;

// The opening lines, one block and the closing line, as the run would write them.
std::string Convert(BlockConverter& converter, std::string block, bool table) {
    StringLineWriter out;
    LayoutHost layout(table);
    converter.WriteOpeningLines(out, layout);
    std::vector<std::uint8_t> bytes(block.begin(), block.end());
    converter.ConvertBlock(bytes.data(), out);
    out.WriteText(converter.ClosingLine());
    return out.Text();
}

TEST(ConvertersMadeFirst, CallConverter) {
    calls::CallConverter converter;
    const std::string block =
        std::string(8, '\0') + kExampleCall + Repeat(std::string(60, '\xFF'), 33);
    const std::string text = Convert(converter, block, false);
    ASSERT_EQ(text.size(), 408u + 83 + 33 * 82);
    EXPECT_EQ(text.substr(0, 82),
              Oem("┌─┬───┬────────┬───────────────┬────┬──────┬──────┬──────┬──┬──┬─┬─┬────┬────┬─┐"
                  "\r\n"));
    EXPECT_EQ(
        text.substr(328, 83 + 82),
        Oem("│2│001│37004815│810495123456789│0315│140739│000217│000012│03│11│0│1│0123│    │02│"
            "\r\n"
            "│F│FFF│FFFFFFFF│FFFFFFFFFFFFFFF│FFFF│FFFFFF│FFFFFF│FFFFFF│FF│FF│F│F│    │    │F│"
            "\r\n"));
}

TEST(ConvertersMadeFirst, MeterConverter) {
    meters::MeterConverter converter;
    const std::string text = Convert(converter, Repeat(kExampleEntry, 100), false);
    ASSERT_EQ(text.size(), 2078u);
    EXPECT_EQ(text.substr(0, 4 * 20), Oem("┌───────┬────────┐\r\n"
                                          "│Number │Counter │\r\n"
                                          "├───────┼────────┤\r\n"
                                          "│1234567│00012805│\r\n"));
}

}  // namespace
