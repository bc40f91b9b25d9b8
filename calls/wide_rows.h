// The data rows of call records built with AVX-512 (VBMI) where the processor has it: a record's
// 55 decoded characters and the twelve cells they stand in come from a handful of instructions
// on 64 bytes at a time. The same rows as DecodeCallRecords with AppendCallRow; the tests hold
// the two against each other.
#pragma once

#include <cstddef>
#include <cstdint>

// Built on x86-64 with GCC or Clang; not for Windows, where GCC does not align the stack for
// 64-byte vectors.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(_WIN32)
#define ORVANE_WIDE_ROWS 1

namespace calls {

// True when this processor and its system run AVX-512 with byte permutes (AVX512F, AVX512BW,
// AVX512VBMI).
bool WideRowsAvailable();

// Writes at `out` the rows of the `count` records from `first`, undecoded, each followed by
// CR LF, a filler record as FillerRow; adds the filler records to `fillers` and returns the end.
// Leaves the records as they are. Only where WideRowsAvailable().
char* AppendCallRowsWide(const std::uint8_t* first, std::size_t count, char* out,
                         std::uint64_t& fillers);

}  // namespace calls

#endif
