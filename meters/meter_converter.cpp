/*
 * Writes the framed meter listing. WriteOpeningLines fixes the layout and builds the frame that
 * ConvertBlock and ClosingLine then rely on, so it has to come first.
 */
#include "meters/meter_converter.h"

#include "meters/char_table.h"

namespace meters {

void InitMeterConverter() {
    // Once in the life of the program, whoever asks first and from whichever thread.
    static const bool done = [] {
        InitCharTable();
        return true;
    }();
    (void)done;
}

MeterConverter::MeterConverter() {
    InitMeterConverter();
}

void MeterConverter::WriteOpeningLines(LineWriter& out, LayoutChoice& layout) {
    layout_ = layout.TableLayoutChosen() ? MeterLayout::kTable : MeterLayout::kColumn;
    // The count leaves out the last pair: 99 gives the 100 pairs of a table line, 0 the single
    // pair of a column line.
    BuildFrameLines(layout_ == MeterLayout::kTable ? 99 : 0, frame_);
    out.WriteLine(frame_.top_border);
    out.WriteLine(frame_.heading_line);
    out.WriteLine(frame_.separator_line);
}

void MeterConverter::ConvertBlock(std::uint8_t* block, LineWriter& out) {
    WriteMeterBlock(block, layout_, out);
}

std::string_view MeterConverter::ClosingLine() const {
    return frame_.bottom_border;
}

// The copy takes the layout and frame along, so a twin need not ask again.
std::unique_ptr<BlockConverter> MeterConverter::Twin() const {
    return std::make_unique<MeterConverter>(*this);
}

}  // namespace meters
