#include "calls/call_converter.h"

#include "calls/call_table.h"
#include "calls/digit_table.h"

namespace calls {

void InitCallConverter() {
    InitDigitTable();
    BuildCallFrameLines();
}

void CallConverter::WriteOpeningLines(LineWriter& out, RunHost&) {
    out.WriteLine(TopBorder);
    out.WriteLine(HeadingLine1);
    out.WriteLine(HeadingLine2);
    out.WriteLine(SeparatorLine);
}

void CallConverter::ConvertBlock(std::uint8_t* block, LineWriter& out) {
    std::uint8_t* record = block + kBlockHeader;
    for (std::size_t n = 0; n < kRecordsPerBlock; ++n, record += kRecordSize) {
        DecodeCallRecord(record);
        if (IsFillerRecord(record)) {
            ++filler_records_;
            out.WriteLine(FillerRow);
        } else {
            out.WriteLine(CallRowText(record).View());
        }
    }
}

std::string_view CallConverter::ClosingLine() const {
    return BottomBorder;
}

}  // namespace calls
