// AVX-512 with byte permutes (AVX512F, AVX512BW, AVX512VBMI), for the converters' fastest
// paths: 64 bytes translated and laid out by a few instructions. Built on x86-64 with GCC or
// Clang, not for Windows, where GCC does not align the stack for 64-byte vectors; used only
// where the processor and its system run it.
#pragma once

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(_WIN32)
#define ORVANE_WIDE_VECTORS 1

// Compiles a function for the wide vectors; call it only where wide_vectors::Available().
#define ORVANE_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace wide_vectors {

// True when this processor and its system run the wide vectors; asked once.
inline bool Available() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
    }();
    return available;
}

}  // namespace wide_vectors

#endif
