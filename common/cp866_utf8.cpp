#include "common/cp866_utf8.h"

#include <cstring>

#include "common/wide_vectors.h"

#if defined(ORVANE_WIDE_VECTORS)
#include <immintrin.h>
#endif

namespace cp866 {

namespace {

// The code points of the bytes 0x80..0xFF.
constexpr char32_t kUpperHalf[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0x80
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0x88
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0x90
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0x98
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xA0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xE0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xE8
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // 0xF8
};

constexpr Utf8Char Encoded(char32_t code) {
    if (code < 0x80) return {{static_cast<char>(code), 0, 0}, 1};
    if (code < 0x800) {
        return {{static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F)), 0},
                2};
    }
    return {{static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
             static_cast<char>(0x80 | (code & 0x3F))},
            3};
}

constexpr std::array<Utf8Char, 256> MakeTable() {
    std::array<Utf8Char, 256> table{};
    for (char32_t byte = 0; byte < 0x80; ++byte) table[byte] = Encoded(byte);
    for (std::size_t i = 0; i < 128; ++i) table[0x80 + i] = Encoded(kUpperHalf[i]);
    return table;
}

constexpr std::array<Utf8Char, 256> kUtf8Table = MakeTable();

}  // namespace

const std::array<Utf8Char, 256> kUtf8 = kUtf8Table;

char* ToUtf8ByteByByte(const char* in, std::size_t size, char* out) {
    static_assert(sizeof(Utf8Char) == 4);
    const Utf8Char* table = kUtf8.data();
    for (std::size_t i = 0; i < size; ++i) {
        const Utf8Char& code = table[static_cast<unsigned char>(in[i])];
        std::memcpy(out, &code, sizeof code);  // the size byte is overwritten by what follows
        out += code.size;
    }
    return out;
}

#if defined(ORVANE_WIDE_VECTORS)

namespace {

#define ORVANE_WIDE_UTF8_TARGET \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt")))

bool WideUtf8Available() {
    static const bool available = [] {
        __builtin_cpu_init();
        return wide_vectors::Available() && __builtin_cpu_supports("avx512vbmi2");
    }();
    return available;
}

// The bytes taken at a time: each has three places of a 63-byte vector.
constexpr std::size_t kWideBytes = 21;

// For the bytes 0x80..0xFF: byte `part` of their UTF-8, 0 where it has none (the third byte
// of a two-byte character; every byte of a longer character is 0x80 or above).
struct UpperTables {
    alignas(64) std::uint8_t part[3][128];
};

constexpr UpperTables MakeUpperTables() {
    UpperTables tables{};
    for (std::size_t i = 0; i < 128; ++i) {
        const Utf8Char code = kUtf8Table[0x80 + i];
        for (std::size_t k = 0; k < 3; ++k) {
            tables.part[k][i] = k < code.size ? static_cast<std::uint8_t>(code.bytes[k]) : 0;
        }
    }
    return tables;
}

constexpr UpperTables kUpper = MakeUpperTables();

// Place j of the output vector: byte j / 3 of the input, part j % 3 of its UTF-8 (place 63:
// part 3, never written).
struct Places {
    alignas(64) std::uint8_t byte[64];
    alignas(64) std::uint8_t part[64];
};

constexpr Places MakePlaces() {
    Places places{};
    for (std::size_t j = 0; j < 64; ++j) {
        places.byte[j] = static_cast<std::uint8_t>(j < 63 ? j / 3 : 0);
        places.part[j] = static_cast<std::uint8_t>(j < 63 ? j % 3 : 3);
    }
    return places;
}

constexpr Places kPlaces = MakePlaces();

ORVANE_WIDE_UTF8_TARGET char* ToUtf8Wide(const char* in, std::size_t size, char* out) {
    const __m512i spread = _mm512_load_si512(kPlaces.byte);
    const __m512i part = _mm512_load_si512(kPlaces.part);
    const __m512i first_lo = _mm512_load_si512(kUpper.part[0]);
    const __m512i first_hi = _mm512_load_si512(kUpper.part[0] + 64);
    const __m512i second_lo = _mm512_load_si512(kUpper.part[1]);
    const __m512i second_hi = _mm512_load_si512(kUpper.part[1] + 64);
    const __m512i third_lo = _mm512_load_si512(kUpper.part[2]);
    const __m512i third_hi = _mm512_load_si512(kUpper.part[2] + 64);
    const __mmask64 first_places = _mm512_cmpeq_epi8_mask(part, _mm512_setzero_si512());
    const __mmask64 second_places = _mm512_cmpeq_epi8_mask(part, _mm512_set1_epi8(1));
    const __mmask64 third_places = _mm512_cmpeq_epi8_mask(part, _mm512_set1_epi8(2));
    std::size_t i = 0;
    for (; i + kWideBytes <= size; i += kWideBytes) {
        const __m512i bytes = _mm512_maskz_loadu_epi8((std::uint64_t{1} << kWideBytes) - 1, in + i);
        const __m512i x = _mm512_maskz_permutexvar_epi8(~std::uint64_t{0}, spread, bytes);
        const __mmask64 upper = _mm512_movepi8_mask(x);
        // A lower byte is itself, one byte long; an upper byte's UTF-8 comes from the tables (by
        // its low seven bits), two bytes long, or three where the third is not 0.
        const __m512i third = _mm512_permutex2var_epi8(third_lo, x, third_hi);
        __m512i text =
            _mm512_mask_blend_epi8(upper, x, _mm512_permutex2var_epi8(first_lo, x, first_hi));
        text = _mm512_mask_blend_epi8(second_places, text,
                                      _mm512_permutex2var_epi8(second_lo, x, second_hi));
        text = _mm512_mask_blend_epi8(third_places, text, third);
        const __mmask64 used = first_places | (second_places & upper) |
                               (third_places & upper & _mm512_test_epi8_mask(third, third));
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(used, text));
        out += __builtin_popcountll(used);
    }
    return ToUtf8ByteByByte(in + i, size - i, out);
}

}  // namespace

#endif  // ORVANE_WIDE_VECTORS

char* ToUtf8(const char* in, std::size_t size, char* out) {
#if defined(ORVANE_WIDE_VECTORS)
    if (WideUtf8Available()) return ToUtf8Wide(in, size, out);
#endif
    return ToUtf8ByteByByte(in, size, out);
}

std::string ToUtf8(std::string_view text) {
    std::string utf8(Utf8Room(text.size()), '\0');
    utf8.resize(
        static_cast<std::size_t>(ToUtf8(text.data(), text.size(), utf8.data()) - utf8.data()));
    return utf8;
}

}  // namespace cp866
