#include "meters/meter_converter.h"

#include "meters/char_table.h"
#include "shell/run_host.h"

namespace meters {

void InitMeterConverter() {
    InitCharTable();
}

void MeterConverter::WriteOpeningLines(LineWriter& out, RunHost& host) {
    layout_ = host.TableLayoutChosen() ? MeterLayout::kTable : MeterLayout::kColumn;
    BuildFrameLines(layout_ == MeterLayout::kTable ? 99 : 0);
    out.WriteLine(TopBorder);
    out.WriteLine(HeadingLine);
    out.WriteLine(SeparatorLine);
}

void MeterConverter::ConvertBlock(std::uint8_t* block, LineWriter& out) {
    WriteMeterBlock(block, layout_, out);
}

std::string_view MeterConverter::ClosingLine() const {
    return BottomBorder;
}

}  // namespace meters
