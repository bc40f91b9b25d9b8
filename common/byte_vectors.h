// Sixteen bytes handled side by side (GCC and Clang vector extensions: SSE2 on x86-64, NEON on
// ARM), for the byte translations of the converters' hot paths. Each translation computed
// here is checked against its lookup table for every byte value by the tests.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__GNUC__)
#define ORVANE_BYTE_VECTORS 1

namespace byte_vectors {

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

inline Bytes16 Load(const void* from) {
    Bytes16 bytes;
    std::memcpy(&bytes, from, sizeof bytes);
    return bytes;
}

inline void Store(void* to, Bytes16 bytes) {
    std::memcpy(to, &bytes, sizeof bytes);
}

using SignedBytes16 = std::int8_t __attribute__((vector_size(16)));

// The same bytes read as signed numbers, for the comparisons that SSE2 has.
inline SignedBytes16 Signed(Bytes16 bytes) {
    return reinterpret_cast<SignedBytes16>(bytes);
}

// A comparison's result (all ones where true) as a mask of bytes.
template <class Comparison>
inline Bytes16 Mask(Comparison comparison) {
    return reinterpret_cast<Bytes16>(comparison);
}

// `yes` where the mask is set, `no` elsewhere.
inline Bytes16 Select(Bytes16 mask, Bytes16 yes, Bytes16 no) {
    return (mask & yes) | (~mask & no);
}

inline Bytes16 Splat(std::uint8_t value) {
    return Bytes16{} + value;
}

// All ones where the byte lies in [low, low + count).
inline Bytes16 InRange(Bytes16 bytes, std::uint8_t low, std::uint8_t count) {
    return Mask(bytes - low < count);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) inline void ZeroUpperHalves() {
    __builtin_ia32_vzeroupper();
}
#endif

// Code outside ours (a window toolkit drawing a gauge) may leave the upper halves of the AVX
// registers in use; on some processors the SSE instructions here then run several times
// slower until they are cleared. Called once per block; does nothing without AVX.
inline void ClearUpperHalves() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has_avx = __builtin_cpu_supports("avx");
    if (has_avx) ZeroUpperHalves();
#endif
}

}  // namespace byte_vectors

#endif
