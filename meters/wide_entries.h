// The texts of a meter block's entries, of the listing and of the CSV, translated with the wide
// vectors (common/wide_vectors.h) where the processor has them: four entries at a time by one
// two-table byte permute. The same texts as CopyEntryTexts and CsvEntryTexts; the tests hold
// each pair against each other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/wide_vectors.h"
#include "meters/meter_csv_converter.h"

#if defined(ORVANE_WIDE_VECTORS)

namespace meters {

// CopyEntryTexts with the wide vectors; `stride` is 16 or more. Only where
// wide_vectors::Available().
void CopyEntryTextsWide(const std::uint8_t* block, char* out, std::size_t stride);

// CsvEntryTexts with the wide vectors. Only where wide_vectors::Available().
VerticalLines CsvEntryTextsWide(const std::uint8_t* block, char* texts);

}  // namespace meters

#endif
