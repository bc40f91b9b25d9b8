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
    // The 34 lines are written in place in the writer's room and go out together.
    constexpr std::size_t kMaxBlockText = kRecordsPerBlock * (kMaxRowLength + 2);
    static_assert(kMaxBlockText <= LineWriter::kMaxRoom);
    char* end = out.LinesRoom(kMaxBlockText);
    DecodeCallRecords(block + kBlockHeader, kRecordsPerBlock);
    // Held in locals: a store through `end` may alias any member or global.
    const char* const filler_row = FillerRow.data();
    std::uint64_t fillers = 0;
    const std::uint8_t* record = block + kBlockHeader;
    for (std::size_t n = 0; n < kRecordsPerBlock; ++n, record += kRecordSize) {
        if (IsFillerRecord(record)) {
            ++fillers;
            std::memcpy(end, filler_row, kFrameLength);
            end += kFrameLength;
        } else {
            end = AppendCallRow(record, end);
        }
        *end++ = '\r';
        *end++ = '\n';
    }
    filler_records_ += fillers;
    out.CommitLines(end);
}

std::string_view CallConverter::ClosingLine() const {
    return BottomBorder;
}

}  // namespace calls
