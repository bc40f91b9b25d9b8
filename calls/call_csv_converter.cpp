#include "calls/call_csv_converter.h"

#include <cstring>
#include <string>
#include <utility>

#include "calls/call_converter.h"
#include "calls/call_table.h"
#include "calls/digit_table.h"
#include "calls/wide_rows.h"
#include "common/byte_vectors.h"

namespace calls {

namespace {

// A heading without the blanks at its ends.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Fields 1 to 12, each followed by a comma: the decoded characters column by column, every
// copy of a width known when compiling.
template <std::size_t... C>
char* AppendDecodedFields(const std::uint8_t* decoded, char* out, std::index_sequence<C...>) {
    ((std::memcpy(out, decoded, kColumns[C].width), out += kColumns[C].width,
      decoded += kColumns[C].width, *out++ = ','),
     ...);
    return out;
}

}  // namespace

std::string_view CallCsvHeader() {
    static const std::string header = [] {
        std::string text = "block,record";
        for (const Column& column : kColumns) text.append(",").append(Trimmed(column.heading1));
        return text;
    }();
    return header;
}

char* AppendCallCsvRows(std::uint8_t* first, std::size_t count, const DecimalCounter& block,
                        DecimalCounter& record, char* out, std::uint64_t& fillers) {
#if defined(ORVANE_BYTE_VECTORS)
    byte_vectors::ClearUpperHalves();
#endif
    DecodeCallRecords(first, count);
    std::uint64_t filler_count = 0;  // a local: a store through `out` may alias the counter
    const std::uint8_t* decoded = first;
    for (std::size_t n = 0; n < count; ++n, decoded += kRecordSize) {
        record.Increment();
        if (IsFillerRecord(decoded)) {
            ++filler_count;
            continue;
        }
        out = record.Append(block.Append(out));
        out = AppendDecodedFields(decoded, out, std::make_index_sequence<kDecodedColumns>{});
        out = AppendCsvRowTail(decoded, out);
    }
    fillers += filler_count;
    return out;
}

CallCsvConverter::CallCsvConverter() {
    // AppendCallCsvRow reads DigitTable, which has to be filled before the first row.
    InitCallConverter();
}

std::size_t CallCsvConverter::BlockSize() const {
    return kBlockSize;
}

void CallCsvConverter::WriteOpeningLines(LineWriter& out, LayoutChoice&) {
    filler_records_ = 0;
    BeginChunk(0);  // each run numbers its blocks from 1
    out.WriteLine(CallCsvHeader());
}

void CallCsvConverter::BeginChunk(std::uint64_t first_block) {
    block_.Set(first_block);
    record_.Set(first_block * kRecordsPerBlock);
    chunk_filler_records_ = filler_records_;
}

std::unique_ptr<BlockConverter> CallCsvConverter::Twin() const {
    return std::make_unique<CallCsvConverter>();
}

void CallCsvConverter::AddCounts(const BlockConverter& twin) {
    filler_records_ += static_cast<const CallCsvConverter&>(twin).filler_records_;
}

void CallCsvConverter::ConvertBlock(std::uint8_t* block, LineWriter& out) {
    block_.Increment();
    // The rows go in place into the writer's room: all 34 at once, or in two halves when the
    // numbers are so long that 34 rows could overrun it.
    const std::size_t longest_row = block_.Length() + record_.Length() + 1 + kCsvRowBesideNumbers;
    const std::size_t per_room =
        kRecordsPerBlock * longest_row + kCsvRowSlack <= LineWriter::kMaxRoom
            ? kRecordsPerBlock
            : kRecordsPerBlock / 2;
    static_assert((kRecordsPerBlock / 2) * (2 * 22 + kCsvRowBesideNumbers) + kCsvRowSlack <=
                  LineWriter::kMaxRoom);
    std::uint8_t* records = block + kBlockHeader;
    for (std::size_t done = 0; done < kRecordsPerBlock; done += per_room) {
        char* const room = out.LinesRoom(LineWriter::kMaxRoom);
        std::uint8_t* const from = records + kRecordSize * done;
#if defined(ORVANE_WIDE_VECTORS)
        if (wide_vectors::Available()) {
            out.CommitLines(
                AppendCallCsvRowsWide(from, per_room, block_, record_, room, filler_records_));
            continue;
        }
#endif
        out.CommitLines(AppendCallCsvRows(from, per_room, block_, record_, room, filler_records_));
    }
}

}  // namespace calls
