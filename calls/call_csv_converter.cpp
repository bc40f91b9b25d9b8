/*
 * Writes call records as comma-separated rows under one header line, leaving filler records out
 * but counting them. ConvertBlock decodes a block in place, has AppendCallCsvRow write each kept
 * record, and sends the block's rows to the writer in one piece. Rows are numbered from a running
 * block count, so a converter must be given its blocks in file order.
 */
#include "calls/call_csv_converter.h"

#include <charconv>
#include <cstring>
#include <string>

#include "calls/call_converter.h"
#include "calls/call_table.h"
#include "calls/digit_table.h"

namespace calls {

namespace {

// A cell's text without the blanks at its ends.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

char* AppendText(std::string_view text, char* out) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* AppendNumber(std::uint64_t n, char* out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so the conversion cannot fail
    // as long as the caller leaves that much room.
    return std::to_chars(out, out + 20, n).ptr;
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

char* AppendCallCsvRow(std::uint64_t block, std::uint64_t record, const std::uint8_t* decoded,
                       char* out) {
    out = AppendNumber(block, out);
    *out++ = ',';
    out = AppendNumber(record, out);
    const char* cell = reinterpret_cast<const char*>(decoded);
    for (std::size_t c = 0; c < kDecodedColumns; ++c) {
        *out++ = ',';
        out = AppendText({cell, static_cast<std::size_t>(kColumns[c].width)}, out);
        cell += kColumns[c].width;
    }
    *out++ = ',';
    // The temporary from PairText lives until the statement ends, so its text is copied in time; a
    // view kept for a later line could dangle.
    out = AppendText(Trimmed(PairText(decoded[55], decoded[56]).View()), out);
    *out++ = ',';
    out = AppendText(Trimmed(PairText(decoded[57], decoded[58]).View()), out);
    *out++ = ',';
    return AppendText(DigitTable[decoded[59]].View(), out);
}

CallCsvConverter::CallCsvConverter() {
    // AppendCallCsvRow reads DigitTable, which has to be filled before the first row.
    InitCallConverter();
}

std::size_t CallCsvConverter::BlockSize() const {
    return kBlockSize;
}

void CallCsvConverter::WriteOpeningLines(LineWriter& out, LayoutChoice&) {
    blocks_ = 0;  // each run numbers its blocks from 1
    filler_records_ = 0;
    out.WriteLine(CallCsvHeader());
}

std::unique_ptr<BlockConverter> CallCsvConverter::Twin() const {
    return std::make_unique<CallCsvConverter>();
}

void CallCsvConverter::AddCounts(const BlockConverter& twin) {
    filler_records_ += static_cast<const CallCsvConverter&>(twin).filler_records_;
}

void CallCsvConverter::ConvertBlock(std::uint8_t* block, LineWriter& out) {
    // The rows gather here, each with its line end, and go to the writer together.
    char text[kRecordsPerBlock * (kMaxCsvRowLength + 2)];
    char* end = text;
    ++blocks_;
    DecodeCallRecords(block + kBlockHeader, kRecordsPerBlock);
    const std::uint8_t* record = block + kBlockHeader;
    for (std::size_t n = 0; n < kRecordsPerBlock; ++n, record += kRecordSize) {
        if (IsFillerRecord(record)) {
            ++filler_records_;
            continue;
        }
        // Fillers use up their numbers: block 2 starts at (2 - 1) * 34 + 0 + 1 = 35, and if that
        // record is a filler, the block's first row is numbered 36 or higher.
        end = AppendCallCsvRow(blocks_, (blocks_ - 1) * kRecordsPerBlock + n + 1, record, end);
        *end++ = '\r';
        *end++ = '\n';
    }
    out.WriteLines(std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace calls
