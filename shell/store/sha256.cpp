/*
 * Computes SHA-256 over bytes that arrive in pieces of any size. Update keeps what is short of a
 * 64-byte block in pending_ and passes whole blocks to Blocks, which uses the SHA instructions of
 * an x86-64 processor that has them and plain C++ otherwise; both work on the same eight words in
 * state_. Digest sends the padding through Update as well and so changes the state: it is to be
 * called once, after the last Update.
 */
#include "shell/store/sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
// The macro only says that the code can be built. Its functions carry a target attribute, so the
// rest of the program needs no such instructions, and Accelerated decides at run time.
#define ORVANE_SHA_EXTENSIONS 1
#endif

namespace {

constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::uint32_t Rotate(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void PortableBlocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) {
    for (; count > 0; --count, blocks += 64) {
        std::uint32_t w[64];
        for (int t = 0; t < 16; ++t) w[t] = BigEndian32(blocks + 4 * t);
        // The 16 words of the block are stretched to 64, each new one from four earlier ones; the
        // sums wrap at 32 bits, as SHA-256 requires.
        for (int t = 16; t < 64; ++t) {
            const std::uint32_t s0 =
                Rotate(w[t - 15], 7) ^ Rotate(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const std::uint32_t s1 = Rotate(w[t - 2], 17) ^ Rotate(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int t = 0; t < 64; ++t) {
            const std::uint32_t s1 = Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25);
            const std::uint32_t choice = (e & f) ^ (~e & g);
            const std::uint32_t t1 = h + s1 + choice + kRoundConstants[t] + w[t];
            const std::uint32_t s0 = Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22);
            const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
            const std::uint32_t t2 = s0 + majority;
            // The assignments run from h up to a, so each variable is read before it is
            // overwritten; only e and a get new sums.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The result is added to the state from before the block, which chains the blocks, so
        // their order matters.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

#if defined(ORVANE_SHA_EXTENSIONS)

bool HasShaExtensions() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid returns 0 when the processor lacks the leaf. SSSE3 and SSE4.1 are asked for too,
    // as ExtensionBlocks shuffles bytes with the first and blends halves with the second.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    const bool ssse3 = (ecx & (1u << 9)) != 0;
    const bool sse41 = (ecx & (1u << 19)) != 0;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    const bool sha = (ebx & (1u << 29)) != 0;
    return ssse3 && sse41 && sha;
}

// Four rounds, for the message words `words` (already in the processor's order).
__attribute__((target("sha,sse4.1"))) inline void FourRounds(__m128i& abef, __m128i& cdgh,
                                                             __m128i words, int group) {
    const __m128i added = _mm_add_epi32(
        words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * group)));
    // Each instruction does two rounds and returns the new ABEF, while the old ABEF serves as the
    // new CDGH. So the variables swap roles after the first call and are back in place after the
    // second, which takes the upper two sums, moved down by the shuffle.
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, added);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(added, 0x0E));
}

// The rounds with the SHA extensions: the state as the halves ABEF and CDGH, and the message
// schedule four words at a time.
__attribute__((target("sha,sse4.1"))) void ExtensionBlocks(std::uint32_t* state,
                                                           const std::uint8_t* blocks,
                                                           std::size_t count) {
    const __m128i byte_order = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    // The instructions want the words in another order than state_ has. The names list the lanes
    // from the highest down: a, in the lowest lane of dcba, ends in the highest of abef.
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; count > 0; --count, blocks += 64) {
        const __m128i abef_before = abef;
        const __m128i cdgh_before = cdgh;
        __m128i words[4];
        for (int group = 0; group < 4; ++group) {
            words[group] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)), byte_order);
            FourRounds(abef, cdgh, words[group], group);
        }
        for (int group = 4; group < 16; ++group) {
            // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], four at a time: the group
            // four before (in the slot this one takes), with the three after it.
            const __m128i& last = words[(group - 1) & 3];
            const __m128i& before_last = words[(group - 2) & 3];
            // Group 4 starts here from W[0] to W[4]; the next line adds W[9] to W[12], and the
            // last step takes W[14] and W[15], then makes W[18] and W[19] from the new W[16] and
            // W[17].
            __m128i next = _mm_sha256msg1_epu32(words[group & 3], words[(group - 3) & 3]);
            next = _mm_add_epi32(next, _mm_alignr_epi8(last, before_last, 4));
            words[group & 3] = _mm_sha256msg2_epu32(next, last);
            FourRounds(abef, cdgh, words[group & 3], group);
        }
        abef = _mm_add_epi32(abef, abef_before);
        cdgh = _mm_add_epi32(cdgh, cdgh_before);
    }
    // The way back into the order of state_, with a in the lowest lane again.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    dcba = _mm_blend_epi16(feba, dchg, 0xF0);
    hgfe = _mm_alignr_epi8(dchg, feba, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}

#endif

}  // namespace

bool Sha256::Accelerated() {
#if defined(ORVANE_SHA_EXTENSIONS)
    static const bool has = HasShaExtensions();
    return has;
#else
    return false;
#endif
}

Sha256::Sha256() : state_(kInitialState), accelerated_(Accelerated()) {}

void Sha256::Blocks(const std::uint8_t* blocks, std::size_t count) {
#if defined(ORVANE_SHA_EXTENSIONS)
    if (accelerated_) {
        ExtensionBlocks(state_.data(), blocks, count);
        return;
    }
#endif
    PortableBlocks(state_.data(), blocks, count);
}

void Sha256::Update(const std::uint8_t* bytes, std::size_t size) {
    // With nothing to add, bytes may be null and must not reach memcpy.
    if (size == 0) return;
    total_ += size;
    // With 10 bytes pending, 200 new ones fill the block with 54, two whole blocks follow, and 18
    // bytes stay pending.
    if (pending_size_ > 0) {
        const std::size_t take = std::min(size, pending_.size() - pending_size_);
        std::memcpy(pending_.data() + pending_size_, bytes, take);
        pending_size_ += take;
        bytes += take;
        size -= take;
        if (pending_size_ < pending_.size()) return;
        Blocks(pending_.data(), 1);
        pending_size_ = 0;
    }
    Blocks(bytes, size / 64);
    const std::size_t whole = size / 64 * 64;
    std::memcpy(pending_.data(), bytes + whole, size - whole);
    pending_size_ = size - whole;
}

std::array<std::uint8_t, 32> Sha256::Digest() {
    const std::uint64_t bits = total_ * 8;
    std::uint8_t tail[128] = {0x80};
    // The padding ends the last block with the length in bits, big-endian.
    const std::size_t padding = (pending_size_ < 56 ? 56 : 120) - pending_size_;
    // With 3 bytes pending, padding is 53 and the 61 bytes fill one block. With 60 pending, the
    // length no longer fits in that block, so padding is 60 and the 68 bytes end a second one.
    for (int i = 0; i < 8; ++i) tail[padding + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    const std::uint64_t total = total_;
    Update(tail, padding + 8);
    // Update has counted the padding as well; total_ goes back to the length of the message.
    total_ = total;
    std::array<std::uint8_t, 32> digest;
    for (std::size_t i = 0; i < 8; ++i) {
        for (std::size_t b = 0; b < 4; ++b) {
            digest[4 * i + b] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * b));
        }
    }
    return digest;
}

std::string Sha256::HexDigest() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    // This calls Digest, so it too is for one call at the end. The high half of a byte comes
    // first, and 32 bytes give 64 characters.
    for (const std::uint8_t byte : Digest()) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}
