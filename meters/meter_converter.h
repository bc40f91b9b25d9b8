// The meter converter as the conversion run drives it: 1600-byte blocks of 100 meter entries,
// written in the layout that the run reports when the opening lines are written. Each
// converter rebuilds frame lines of its own in every run; converters in parallel runs share
// nothing that changes.
#pragma once

#include <cstdint>

#include "common/block_converter.h"
#include "meters/char_table.h"
#include "meters/meter_listing.h"

namespace meters {

inline constexpr std::size_t kBlockSize = 1600;
static_assert(kBlockSize == kEntriesPerBlock * kEntrySize);

class MeterConverter final : public BlockConverter {
public:
    // Makes sure that CharTable is ready.
    MeterConverter();
    std::size_t BlockSize() const override { return kBlockSize; }
    bool OpeningLinesAfterBlockCount() const override { return true; }
    // Asks for the layout once; it holds for the rest of the run.
    void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) override;
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override;
    std::string_view ClosingLine() const override;
    std::unique_ptr<BlockConverter> Twin() const override;

private:
    MeterLayout layout_ = MeterLayout::kColumn;
    // This converter's own frame lines, so that converters in parallel runs do not share any.
    FrameLines frame_;
};

// The start-up step of the meter converter: fills CharTable. Does its work once; later calls
// do nothing.
void InitMeterConverter();

}  // namespace meters
