#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "meters/char_table.h"
#include "support/test_support.h"

namespace meters {
namespace {

using testing_support::Bytes;

class MeterCharTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitCharTable(); }
};

// The eighteen bytes that give a visible character; every other byte value gives 0x00. Among
// those: 0x40 (EBCDIC space), 0x30..0x39 (ASCII digits), 0xB3 (the line itself), 0xC2 and 0xC3
// (capital B, C) and the lower-case EBCDIC letters 0x81..0xA9.
TEST_F(MeterCharTableTest, EighteenBytesAreVisibleAndEveryOtherGivesZero) {
    const std::map<int, char> visible{
        {0xF0, '0'}, {0xF1, '1'}, {0xF2, '2'}, {0xF3, '3'}, {0xF4, '4'}, {0xF5, '5'},
        {0xF6, '6'}, {0xF7, '7'}, {0xF8, '8'}, {0xF9, '9'}, {0xC1, 'A'}, {0xC4, 'D'},
        {0xC5, 'E'}, {0xC6, 'F'}, {0xD6, 'O'}, {0xD9, 'R'}, {0xE3, 'T'}, {0xEA, '\xB3'},
    };
    ASSERT_EQ(visible.size(), 18u);
    for (int v = 0; v < 256; ++v) {
        const auto found = visible.find(v);
        const char expected = found == visible.end() ? '\0' : found->second;
        EXPECT_EQ(CharTable[v], expected) << "byte 0x" << std::hex << v;
    }
}

TEST_F(MeterCharTableTest, EntryTextIsSixteenCharactersOfItsOwnEntry) {
    struct Case {
        const char* what;
        std::string entry;
        std::string text;
    };
    const std::vector<Case> cases{
        {"worked example",
         Bytes({0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xEA, 0xF0, 0xF0, 0xF0, 0xF1, 0xF2, 0xF8,
                0xF0, 0xF5}),
         "1234567\xB3"
         "00012805"},
        {"sixteen EBCDIC zeros: a digit where the separator stands", std::string(16, '\xF0'),
         "0000000000000000"},
        {"EBCDIC spaces stay zero bytes", std::string(16, '\x40'), std::string(16, '\0')},
        {"zeros inside do not end the text",
         Bytes({0xC4, 0xC1, 0xE3, 0xC1, 0x00, 0xC6, 0xD6, 0xEA, 0xD9, 0xC5, 0x40, 0x31, 0xB3, 0xC2,
                0xF9, 0xF9}),
         std::string("DATA\0FO\xB3RE\0\0\0\0"
                     "99",
                     16)},
    };
    // Each case in entries 0, 41 and 99 of an otherwise EBCDIC-digit block: only that entry's
    // bytes show up in the text.
    for (const Case& c : cases) {
        for (int k : {0, 41, 99}) {
            std::string block(kEntriesPerBlock * kEntrySize, '\xF7');
            block.replace(kEntrySize * k, kEntrySize, c.entry);
            const MeterEntry text =
                MeterEntryText(reinterpret_cast<const std::uint8_t*>(block.data()), k);
            EXPECT_EQ(text.View().size(), 16u);
            EXPECT_EQ(text.View(), c.text) << c.what << ", entry " << k;
            if (k > 0) {
                const MeterEntry before =
                    MeterEntryText(reinterpret_cast<const std::uint8_t*>(block.data()), k - 1);
                EXPECT_EQ(before.View(), "7777777777777777") << c.what << ", entry " << k - 1;
            }
        }
    }
}

}  // namespace
}  // namespace meters
