#include "calls/call_converter.h"

#include <cstring>

#include "calls/call_table.h"
#include "calls/digit_table.h"
#include "common/byte_vectors.h"

namespace calls {

void InitCallConverter() {
    // Once in the life of the program, whoever asks first and from whichever thread.
    static const bool done = [] {
        InitDigitTable();
        BuildCallFrameLines();
        return true;
    }();
    (void)done;
}

CallConverter::CallConverter() {
    InitCallConverter();
}

void CallConverter::WriteOpeningLines(LineWriter& out, LayoutChoice&) {
    out.WriteLine(TopBorder);
    out.WriteLine(HeadingLine1);
    out.WriteLine(HeadingLine2);
    out.WriteLine(SeparatorLine);
}

void CallConverter::ConvertBlock(std::uint8_t* block, LineWriter& out) {
#if defined(ORVANE_BYTE_VECTORS)
    byte_vectors::ClearUpperHalves();
#endif
    // The 34 lines gather here and go to the writer together.
    char text[kRecordsPerBlock * (kMaxRowLength + 2)];
    char* end = text;
    DecodeCallRecords(block + kBlockHeader, kRecordsPerBlock);
    const std::uint8_t* record = block + kBlockHeader;
    for (std::size_t n = 0; n < kRecordsPerBlock; ++n, record += kRecordSize) {
        if (IsFillerRecord(record)) {
            ++filler_records_;
            std::memcpy(end, FillerRow.data(), kFrameLength);
            end += kFrameLength;
        } else {
            end = AppendCallRow(record, end);
        }
        *end++ = '\r';
        *end++ = '\n';
    }
    out.WriteLines(std::string_view(text, static_cast<std::size_t>(end - text)));
}

std::string_view CallConverter::ClosingLine() const {
    return BottomBorder;
}

}  // namespace calls
