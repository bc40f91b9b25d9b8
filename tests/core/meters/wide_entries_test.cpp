// The meter entry texts of a whole block written with the wide vectors, and in the portable way
// of char_table.cpp that serves where they are not, against the char table's entries; the CSV
// texts and vertical lines of the wide vectors against those of the portable way.
#include "meters/wide_entries.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "meters/char_table.h"
#include "meters/meter_converter.h"
#include "meters/meter_csv_converter.h"
#include "support/pattern_bytes.h"

namespace {

using testing_support::PatternByte;

class WideEntriesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { meters::InitMeterConverter(); }
};

// Both ways of writing the entry texts: the portable one, and the wide one where the processor
// has it. Entries one after the other, and with gaps between them that must stay as they are.
TEST_F(WideEntriesTest, EntryTextsOfABlockAreTheCharTableEntriesEverywhere) {
    struct Way {
        const char* name;
        void (*copy)(const std::uint8_t*, char*, std::size_t);
    };
    std::vector<Way> ways = {{"portable", meters::CopyEntryTexts}};
#if defined(ORVANE_WIDE_VECTORS)
    if (wide_vectors::Available()) ways.push_back({"wide", meters::CopyEntryTextsWide});
#endif
    for (const Way& way : ways) {
        for (const std::size_t gap : {0u, 1u, 3u, 4u}) {
            const std::size_t stride = meters::kEntrySize + gap;
            for (int shift = 0; shift < 256; ++shift) {
                std::array<std::uint8_t, meters::kBlockSize> block;
                for (std::size_t i = 0; i < block.size(); ++i) block[i] = PatternByte(shift, i);
                // Entry k at 2 + k·stride.
                std::string out(2 + stride * meters::kEntriesPerBlock + 2, '\x7F');
                way.copy(block.data(), out.data() + 2, stride);
                const std::string where = std::string(way.name) + ", stride " +
                                          std::to_string(stride) + ", pattern " +
                                          std::to_string(shift);
                for (int k = 0; k < meters::kEntriesPerBlock; ++k) {
                    const std::size_t at = 2 + stride * static_cast<std::size_t>(k);
                    ASSERT_EQ(out.substr(at, meters::kEntrySize),
                              meters::MeterEntryText(block.data(), k).View())
                        << where << ", entry " << k;
                    ASSERT_EQ(out.substr(at + meters::kEntrySize, gap), std::string(gap, '\x7F'))
                        << where << ", after entry " << k;
                }
                ASSERT_EQ(out.substr(0, 2), "\x7F\x7F") << where;
                ASSERT_EQ(out.substr(out.size() - 2), "\x7F\x7F") << where;
            }
        }
    }
}

#if defined(ORVANE_WIDE_VECTORS)

// The CSV texts of a block and the entries that hold a vertical line, with the wide vectors and
// the portable way, for every byte value at every offset and for a block whose entries hold the
// vertical line (0xEA) at each place in turn, the separator among them.
TEST_F(WideEntriesTest, CsvEntryTextsAreThoseOfThePortableWay) {
    if (!wide_vectors::Available()) GTEST_SKIP() << "this processor has no AVX-512 VBMI";
    std::vector<std::array<std::uint8_t, meters::kBlockSize>> blocks;
    for (int shift = 0; shift < 256; ++shift) {
        std::array<std::uint8_t, meters::kBlockSize> block;
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = PatternByte(shift, i);
        blocks.push_back(block);
    }
    std::array<std::uint8_t, meters::kBlockSize> lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t entry = i / meters::kEntrySize;
        lines[i] = i % meters::kEntrySize == entry % meters::kEntrySize ? 0xEA : 0xF5;
    }
    blocks.push_back(lines);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        char wide[meters::kBlockSize], portable[meters::kBlockSize];
        const meters::VerticalLines wide_lines = meters::CsvEntryTextsWide(blocks[b].data(), wide);
        const meters::VerticalLines portable_lines =
            meters::CsvEntryTexts(blocks[b].data(), portable);
        ASSERT_EQ(std::string(wide, sizeof wide), std::string(portable, sizeof portable))
            << "block " << b;
        ASSERT_EQ(wide_lines.words[0], portable_lines.words[0]) << "block " << b;
        ASSERT_EQ(wide_lines.words[1], portable_lines.words[1]) << "block " << b;
    }
    // The block of vertical lines: every entry holds one but those whose line is the separator.
    char texts[meters::kBlockSize];
    const meters::VerticalLines found = meters::CsvEntryTextsWide(lines.data(), texts);
    for (int k = 0; k < meters::kEntriesPerBlock; ++k) {
        EXPECT_EQ(found.In(k), k % 16 != 7) << "entry " << k;
    }
}

#endif

}  // namespace
