#include "calls/digit_table.h"

#include <cstring>

namespace calls {

std::array<DigitText, 256> DigitTable{};

void InitDigitTable() {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int v = 0; v < 256; ++v) {
        DigitTable[v] = DigitText{{kHex[v >> 4], kHex[v & 0xF]}, 2};
    }
    for (int digit = 0; digit <= 9; ++digit) {
        DigitTable[0xF0 + digit] = DigitText{{static_cast<char>('0' + digit), 0}, 1};
    }
    DigitTable[0xC6] = DigitText{{'F', 0}, 1};
    DigitTable[0x5C] = DigitText{{'*', 0}, 1};
    DigitTable[0x7B] = DigitText{{'#', 0}, 1};
}

void DecodeCallRecord(std::uint8_t* record) {
    for (std::size_t i = 0; i < kDecodedBytes; ++i) {
        record[i] = static_cast<std::uint8_t>(DigitTable[record[i]].chars[0]);
    }
}

PairTextBuffer PairText(std::uint8_t first, std::uint8_t second) {
    if (first == 0 && second == 0) return PairTextBuffer{{' ', ' ', ' ', ' '}, 4};
    PairTextBuffer text{};
    const DigitText& a = DigitTable[first];
    const DigitText& b = DigitTable[second];
    std::memcpy(text.chars, a.chars, a.length);
    std::memcpy(text.chars + a.length, b.chars, b.length);
    text.length = static_cast<std::uint8_t>(a.length + b.length);
    return text;
}

}  // namespace calls
