// The texts of a meter block's entries translated with the wide vectors (common/wide_vectors.h)
// where the processor has them: four entries at a time by one two-table byte permute. The same
// texts as CopyEntryTexts; the tests hold the two against each other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/wide_vectors.h"

#if defined(ORVANE_WIDE_VECTORS)

namespace meters {

// CopyEntryTexts with the wide vectors; `stride` is 16 or more. Only where
// wide_vectors::Available().
void CopyEntryTextsWide(const std::uint8_t* block, char* out, std::size_t stride);

}  // namespace meters

#endif
