/*
 * Builds the fixed lines of the boxed call table and turns batches of raw records into its rows.
 * BuildCallFrameLines must run first, because AppendCallRows copies kFrameLength bytes straight
 * out of FillerRow. A batch is decoded in place, then each record becomes either a copy of
 * FillerRow or a row made of its decoded cells and the tail from AppendRowTail. CallRowText gives
 * the same row for a single record that is already decoded.
 */
#include "calls/call_table.h"

#include <cstring>
#include <utility>

#include "calls/digit_table.h"
#include "common/box_chars.h"
#include "common/byte_vectors.h"

namespace calls {

std::string TopBorder;
std::string HeadingLine1;
std::string HeadingLine2;
std::string SeparatorLine;
std::string BottomBorder;
std::string FillerRow;

namespace {

constexpr std::size_t FrameLength() {
    std::size_t length = 1;
    for (const Column& column : kColumns) length += static_cast<std::size_t>(column.width) + 1;
    return length;
}
// 1 for the left edge, 64 for the widths and 15 for the character after each column make 80.
static_assert(FrameLength() == kFrameLength);

enum class Content { kRule, kHeading1, kHeading2, kFiller };

// Heading and filler texts are appended up to their terminating zero, so one shorter than its
// column would shorten the line; the assertion above adds up widths only.
std::string FrameLine(char left, char junction, char right, Content content) {
    std::string line(1, left);
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const Column& column = kColumns[c];
        switch (content) {
            case Content::kRule:
                line.append(column.width, box::kHorizontal);
                break;
            case Content::kHeading1:
                line.append(column.heading1);
                break;
            case Content::kHeading2:
                line.append(column.heading2);
                break;
            case Content::kFiller:
                line.append(column.filler);
                break;
        }
        line.push_back(c + 1 < kColumns.size() ? junction : right);
    }
    return line;
}

}  // namespace

void BuildCallFrameLines() {
    TopBorder = FrameLine(box::kTopLeft, box::kTopTee, box::kTopRight, Content::kRule);
    HeadingLine1 = FrameLine(box::kVertical, box::kVertical, box::kVertical, Content::kHeading1);
    HeadingLine2 = FrameLine(box::kVertical, box::kVertical, box::kVertical, Content::kHeading2);
    SeparatorLine = FrameLine(box::kLeftTee, box::kCross, box::kRightTee, Content::kRule);
    BottomBorder = FrameLine(box::kBottomLeft, box::kBottomTee, box::kBottomRight, Content::kRule);
    FillerRow = FrameLine(box::kVertical, box::kVertical, box::kVertical, Content::kFiller);
}

namespace {

// Cells 1 to 12, each followed by │: the decoded characters column by column, every copy of a
// width known when compiling.
template <std::size_t... C>
char* AppendDecodedCells(const std::uint8_t* decoded, char* out, std::index_sequence<C...>) {
    ((std::memcpy(out, decoded, kColumns[C].width), out += kColumns[C].width,
      decoded += kColumns[C].width, *out++ = box::kVertical),
     ...);
    return out;
}

}  // namespace

char* AppendCallRow(const std::uint8_t* record, char* out) {
    *out++ = box::kVertical;
    // The pointer is passed by value, so `record` still marks offset 0 when the tail reads offsets
    // 55 to 59, which decoding leaves raw.
    out = AppendDecodedCells(record, out, std::make_index_sequence<kDecodedColumns>{});
    return AppendRowTail(record, out);
}

char* AppendCallRows(std::uint8_t* first, std::size_t count, char* out, std::uint64_t& fillers) {
#if defined(ORVANE_BYTE_VECTORS)
    byte_vectors::ClearUpperHalves();
#endif
    // Must come before the filler test, which looks for a decoded "F": raw 0xC6 becomes "F". It
    // must also run once only: 0xF5 becomes "5" (0x35), which a second pass would turn into "3".
    DecodeCallRecords(first, count);
    // Held in locals: a store through `out` may alias any global or the counter.
    const char* const filler_row = FillerRow.data();
    std::uint64_t filler_count = 0;
    const std::uint8_t* record = first;
    for (std::size_t n = 0; n < count; ++n, record += kRecordSize) {
        if (IsFillerRecord(record)) {
            ++filler_count;
            std::memcpy(out, filler_row, kFrameLength);
            out += kFrameLength;
        } else {
            out = AppendCallRow(record, out);
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    fillers += filler_count;
    return out;
}

CallRow CallRowText(const std::uint8_t* record) {
    CallRow row;
    // At most 81, so the length fits in a byte; no terminating zero is written.
    row.length = static_cast<std::uint8_t>(AppendCallRow(record, row.chars) - row.chars);
    return row;
}

}  // namespace calls
