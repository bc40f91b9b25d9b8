#include "calls/digit_table.h"

#include <cstring>

#include "common/byte_vectors.h"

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

#if defined(ORVANE_BYTE_VECTORS)

namespace {

using byte_vectors::Bytes16;

// The first character of the DigitTable entry of each of 16 bytes: the high hexadecimal digit,
// or the one character of an EBCDIC digit, "F", "*" or "#".
Bytes16 FirstCharacters(Bytes16 bytes) {
    using byte_vectors::Mask;
    using byte_vectors::Signed;
    const Bytes16 high = bytes >> 4;
    const Bytes16 hex = high + '0' + (Mask(Signed(high) > 9) & ('A' - '0' - 10));
    // 0xF0..0xF9 become -128..-119 when 0x90 is added.
    const Bytes16 digit = Mask(Signed(bytes + 0x90) < -118);
    const Bytes16 text = (digit & (bytes - (0xF0 - '0'))) | (~digit & hex);
    // "F", "*" and "#" in place of the hexadecimal digits "C", "5" and "7".
    return text + ((Mask(bytes == 0xC6) & ('F' - 'C')) |
                   (Mask(bytes == 0x5C) & static_cast<std::uint8_t>('*' - '5')) |
                   (Mask(bytes == 0x7B) & static_cast<std::uint8_t>('#' - '7')));
}

inline void DecodeRecord(std::uint8_t* record) {
    // Four overlapping pieces cover offsets 0..54; all are read before any is written back.
    static_assert(kDecodedBytes == 39 + 16);
    const Bytes16 a = FirstCharacters(byte_vectors::Load(record));
    const Bytes16 b = FirstCharacters(byte_vectors::Load(record + 16));
    const Bytes16 c = FirstCharacters(byte_vectors::Load(record + 32));
    const Bytes16 d = FirstCharacters(byte_vectors::Load(record + 39));
    byte_vectors::Store(record, a);
    byte_vectors::Store(record + 16, b);
    byte_vectors::Store(record + 32, c);
    byte_vectors::Store(record + 39, d);
}

}  // namespace

#else

namespace {

inline void DecodeRecord(std::uint8_t* record) {
    for (std::size_t i = 0; i < kDecodedBytes; ++i) {
        record[i] = static_cast<std::uint8_t>(DigitTable[record[i]].chars[0]);
    }
}

}  // namespace

#endif

void DecodeCallRecord(std::uint8_t* record) {
    DecodeRecord(record);
}

void DecodeCallRecords(std::uint8_t* first, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n) DecodeRecord(first + kRecordSize * n);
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
