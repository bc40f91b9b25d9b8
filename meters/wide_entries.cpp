#include "meters/wide_entries.h"

#if defined(ORVANE_WIDE_VECTORS)

#include <immintrin.h>

#include "common/box_chars.h"
#include "meters/char_table.h"

namespace meters {

ORVANE_WIDE_TARGET void CopyEntryTextsWide(const std::uint8_t* block, char* out,
                                           std::size_t stride) {
    // Every byte that has a character of its own lies at 0x80 or above (CharTable gives 0x00
    // below), so CharTable's upper half, in two vectors, translates the low 7 bits of a byte.
    const __m512i upper_first = _mm512_loadu_si512(CharTable.data() + 0x80);
    const __m512i upper_second = _mm512_loadu_si512(CharTable.data() + 0xC0);
    static_assert(kEntriesPerBlock % 4 == 0 && kEntrySize == 16);
    for (int k = 0; k < kEntriesPerBlock; k += 4, block += 4 * kEntrySize) {
        const __m512i bytes = _mm512_loadu_si512(block);
        const __m512i text = _mm512_maskz_permutex2var_epi8(_mm512_movepi8_mask(bytes), upper_first,
                                                            bytes, upper_second);
        // Entry i of the four, the bytes 16·i..16·i+15 of `text`, goes to out + stride·(k + i).
        for (int i = 0; i < 4; ++i) {
            char* const to = out + stride * static_cast<std::size_t>(k + i) - kEntrySize * i;
            _mm512_mask_storeu_epi8(to, std::uint64_t{0xFFFF} << (kEntrySize * i), text);
        }
    }
}

ORVANE_WIDE_TARGET VerticalLines CsvEntryTextsWide(const std::uint8_t* block, char* texts) {
    const __m512i upper_first = _mm512_loadu_si512(CharTable.data() + 0x80);
    const __m512i upper_second = _mm512_loadu_si512(CharTable.data() + 0xC0);
    const __m512i question = _mm512_set1_epi8('?');
    const __m512i comma = _mm512_set1_epi8(',');
    const __m512i vertical = _mm512_set1_epi8(box::kVertical);
    // The separator of each of the four entries: byte 7 of every 16.
    constexpr __mmask64 kSeparators = 0x0080'0080'0080'0080;
    VerticalLines lines;
    static_assert(kEntriesPerBlock % 4 == 0 && kEntrySize == 16);
    for (int k = 0; k < kEntriesPerBlock;
         k += 4, block += 4 * kEntrySize, texts += 4 * kEntrySize) {
        const __m512i bytes = _mm512_loadu_si512(block);
        __m512i text = _mm512_maskz_permutex2var_epi8(_mm512_movepi8_mask(bytes), upper_first,
                                                      bytes, upper_second);
        text = _mm512_mask_mov_epi8(text, _mm512_testn_epi8_mask(text, text), question);
        text = _mm512_mask_mov_epi8(text, kSeparators, comma);
        _mm512_storeu_si512(texts, text);
        const std::uint64_t found = _mm512_cmpeq_epi8_mask(text, vertical);
        // Entry k + i holds one when any of its 16 bits is set.
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t in_entry = (found >> (kEntrySize * i)) & 0xFFFF;
            lines.words[(k + i) / 64] |= std::uint64_t{in_entry != 0} << ((k + i) % 64);
        }
    }
    return lines;
}

}  // namespace meters

#endif  // ORVANE_WIDE_VECTORS
