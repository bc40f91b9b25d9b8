// The data rows of call records, of the table and of the CSV, built with the wide vectors
// (common/wide_vectors.h) where the processor has them: a record's 55 decoded characters and
// the twelve cells or fields they stand in come from a handful of instructions on 64 bytes at a
// time. The same rows as AppendCallRows and AppendCallCsvRows; the tests hold each pair
// against each other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/decimal_counter.h"
#include "common/wide_vectors.h"

#if defined(ORVANE_WIDE_VECTORS)

namespace calls {

// Writes at `out` the rows of the `count` records from `first`, undecoded, each followed by
// CR LF, a filler record as FillerRow; adds the filler records to `fillers` and returns the end.
// Leaves the records as they are. Only where wide_vectors::Available().
char* AppendCallRowsWide(const std::uint8_t* first, std::size_t count, char* out,
                         std::uint64_t& fillers);

// AppendCallCsvRows with the wide vectors; leaves the records as they are. Only where
// wide_vectors::Available().
char* AppendCallCsvRowsWide(const std::uint8_t* first, std::size_t count,
                            const DecimalCounter& block, DecimalCounter& record, char* out,
                            std::uint64_t& fillers);

}  // namespace calls

#endif
