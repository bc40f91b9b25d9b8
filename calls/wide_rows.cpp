#include "calls/wide_rows.h"

#if defined(ORVANE_WIDE_VECTORS)

#include <immintrin.h>

#include <array>
#include <cstring>

#include "calls/call_csv_converter.h"
#include "calls/call_table.h"
#include "calls/digit_table.h"
#include "common/box_chars.h"

namespace calls {

namespace {

// Where each character of a row's decoded cells comes from: output position p shows decoded
// character index[p], or │ where its bit in `bars` is set (positions 0..63, then 64..127).
struct CellLayout {
    std::array<std::uint8_t, 128> index{};
    std::uint64_t bars[2] = {0, 0};
};

constexpr CellLayout MakeCellLayout() {
    CellLayout layout;
    std::size_t at = 0;
    std::uint8_t from = 0;
    layout.bars[0] |= 1;  // the leading │
    ++at;
    for (std::size_t column = 0; column < kDecodedColumns; ++column) {
        for (int i = 0; i < kColumns[column].width; ++i) layout.index[at++] = from++;
        layout.bars[at / 64] |= std::uint64_t{1} << (at % 64);
        ++at;
    }
    return layout;
}

constexpr CellLayout kCells = MakeCellLayout();
static_assert(kCells.index[kDecodedCellsLength - 2] == kDecodedBytes - 1);

// A table of 16 bytes repeated in each 128-bit lane, for the byte shuffles that work lane by
// lane.
struct LaneTable {
    alignas(64) std::uint8_t bytes[64];
};

constexpr LaneTable EveryLane(const char (&table)[17]) {
    LaneTable lanes{};
    for (int i = 0; i < 64; ++i) lanes.bytes[i] = static_cast<std::uint8_t>(table[i % 16]);
    return lanes;
}

// The first character of the DigitTable entry of a byte, by its nibbles: the hexadecimal digit
// of the high nibble; for a high nibble F the digit of a low nibble 0..9; and "F", "*" or "#"
// for C6, 5C and 7B (the low nibble that is special under each high nibble, 0x10 for none).
constexpr LaneTable kHexDigits = EveryLane("0123456789ABCDEF");
constexpr LaneTable kDigitsUnderF = EveryLane("0123456789FFFFFF");
constexpr LaneTable kSpecialLow =
    EveryLane("\x10\x10\x10\x10\x10\x0C\x10\x0B\x10\x10\x10\x10\x06\x10\x10\x10");
constexpr LaneTable kSpecialText = EveryLane("\0\0\0\0\0*\0#\0\0\0\0F\0\0\0");

ORVANE_WIDE_TARGET inline __m512i Load(const LaneTable& table) {
    return _mm512_load_si512(table.bytes);
}

// The first characters of the DigitTable entries of a record's 55 decoded bytes (bytes 55..63
// of the result are those of 0x00).
class Decoder {
public:
    ORVANE_WIDE_TARGET Decoder()
        : hex_digits_(Load(kHexDigits)),
          digits_under_f_(Load(kDigitsUnderF)),
          special_low_(Load(kSpecialLow)),
          special_text_(Load(kSpecialText)),
          nibble_(_mm512_set1_epi8(0x0F)) {}

    ORVANE_WIDE_TARGET __m512i Decode(const std::uint8_t* record) const {
        const __mmask64 decoded_bytes = (std::uint64_t{1} << kDecodedBytes) - 1;
        const __m512i bytes = _mm512_maskz_loadu_epi8(decoded_bytes, record);
        const __m512i high = _mm512_and_si512(_mm512_srli_epi16(bytes, 4), nibble_);
        const __m512i low = _mm512_and_si512(bytes, nibble_);
        __m512i text = _mm512_shuffle_epi8(hex_digits_, high);
        text = _mm512_mask_shuffle_epi8(text, _mm512_cmpeq_epi8_mask(high, nibble_),
                                        digits_under_f_, low);
        const __mmask64 special =
            _mm512_cmpeq_epi8_mask(low, _mm512_shuffle_epi8(special_low_, high));
        return _mm512_mask_shuffle_epi8(text, special, special_text_, high);
    }

private:
    __m512i hex_digits_, digits_under_f_, special_low_, special_text_, nibble_;
};

// The first character is "F".
ORVANE_WIDE_TARGET inline bool IsFiller(__m512i text) {
    return (_mm512_cmpeq_epi8_mask(text, _mm512_set1_epi8('F')) & 1) != 0;
}

// Where the twelve decoded fields of a CSV row stand, each followed by a comma: the table's
// cells without the leading vertical line.
constexpr std::size_t kCsvFieldsLength = kDecodedCellsLength - 1;

constexpr CellLayout MakeFieldLayout() {
    CellLayout layout;
    for (std::size_t at = 0; at + 1 < kDecodedCellsLength; ++at) {
        layout.index[at] = kCells.index[at + 1];
        const std::size_t from = at + 1;
        if ((kCells.bars[from / 64] >> (from % 64)) & 1)
            layout.bars[at / 64] |= std::uint64_t{1} << (at % 64);
    }
    return layout;
}

constexpr CellLayout kFields = MakeFieldLayout();
static_assert(kFields.index[kCsvFieldsLength - 2] == kDecodedBytes - 1);

}  // namespace

ORVANE_WIDE_TARGET char* AppendCallRowsWide(const std::uint8_t* first, std::size_t count, char* out,
                                            std::uint64_t& fillers) {
    const Decoder decoder;
    const __m512i bars = _mm512_set1_epi8(box::kVertical);
    const __m512i index_low = _mm512_loadu_si512(kCells.index.data());
    const __m512i index_high = _mm512_loadu_si512(kCells.index.data() + 64);
    // Held in locals: a store through `out` may alias any global or the counter.
    const char* const filler_row = FillerRow.data();
    std::uint64_t filler_count = 0;

    const std::uint8_t* record = first;
    for (std::size_t n = 0; n < count; ++n, record += kRecordSize) {
        const __m512i text = decoder.Decode(record);
        if (IsFiller(text)) {
            ++filler_count;
            std::memcpy(out, filler_row, kFrameLength);
            out += kFrameLength;
        } else {
            // The decoded characters where the layout puts them, │ elsewhere.
            _mm512_storeu_si512(
                out, _mm512_mask_permutexvar_epi8(bars, ~kCells.bars[0], index_low, text));
            _mm512_mask_storeu_epi8(
                out + 64, (std::uint64_t{1} << (kDecodedCellsLength - 64)) - 1,
                _mm512_mask_permutexvar_epi8(bars, ~kCells.bars[1], index_high, text));
            out = AppendRowTail(record, out + kDecodedCellsLength);
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    fillers += filler_count;
    return out;
}

ORVANE_WIDE_TARGET char* AppendCallCsvRowsWide(const std::uint8_t* first, std::size_t count,
                                               const DecimalCounter& block, DecimalCounter& record,
                                               char* out, std::uint64_t& fillers) {
    const Decoder decoder;
    const __m512i commas = _mm512_set1_epi8(',');
    const __m512i index_low = _mm512_loadu_si512(kFields.index.data());
    const __m512i index_high = _mm512_loadu_si512(kFields.index.data() + 64);
    std::uint64_t filler_count = 0;  // a local: a store through `out` may alias the counter

    const std::uint8_t* bytes = first;
    for (std::size_t n = 0; n < count; ++n, bytes += kRecordSize) {
        record.Increment();
        const __m512i text = decoder.Decode(bytes);
        if (IsFiller(text)) {
            ++filler_count;
            continue;
        }
        out = record.Append(block.Append(out));
        // The decoded characters where the layout puts them, commas elsewhere.
        _mm512_storeu_si512(
            out, _mm512_mask_permutexvar_epi8(commas, ~kFields.bars[0], index_low, text));
        _mm512_mask_storeu_epi8(
            out + 64, (std::uint64_t{1} << (kCsvFieldsLength - 64)) - 1,
            _mm512_mask_permutexvar_epi8(commas, ~kFields.bars[1], index_high, text));
        out = AppendCsvRowTail(bytes, out + kCsvFieldsLength);
    }
    fillers += filler_count;
    return out;
}

}  // namespace calls

#endif  // ORVANE_WIDE_VECTORS
