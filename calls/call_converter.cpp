/*
 * Turns blocks of 34 call records into rows of a boxed table, between the opening lines and a
 * closing border. The constructor readies the shared tables before any block is converted. Filler
 * records are counted in each converter, and AddCounts brings a twin's count into this one.
 */
#include "calls/call_converter.h"

#include "calls/call_table.h"
#include "calls/digit_table.h"
#include "calls/wide_rows.h"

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
    // The 34 lines are written in place in the writer's room and go out together.
    constexpr std::size_t kMaxBlockText = kRecordsPerBlock * (kMaxRowLength + 2);
    // The build fails if a full block of the longest rows, with 2 characters more for each, could
    // outgrow the writer's room.
    static_assert(kMaxBlockText <= LineWriter::kMaxRoom);
    char* const room = out.LinesRoom(kMaxBlockText);
    std::uint8_t* const records = block + kBlockHeader;
#if defined(ORVANE_WIDE_VECTORS)
    if (wide_vectors::Available()) {
        out.CommitLines(AppendCallRowsWide(records, kRecordsPerBlock, room, filler_records_));
        return;
    }
#endif
    out.CommitLines(AppendCallRows(records, kRecordsPerBlock, room, filler_records_));
}

std::string_view CallConverter::ClosingLine() const {
    return BottomBorder;
}

std::unique_ptr<BlockConverter> CallConverter::Twin() const {
    return std::make_unique<CallConverter>();
}

void CallConverter::AddCounts(const BlockConverter& twin) {
    // The cast is unchecked, so the twin must be a CallConverter, as Twin makes. Adding the same
    // twin twice counts its fillers twice.
    filler_records_ += static_cast<const CallConverter&>(twin).filler_records_;
}

}  // namespace calls
