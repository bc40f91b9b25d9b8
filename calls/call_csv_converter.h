// The call records as CSV for spreadsheets and databases (RFC 4180, UTF-8, CR LF): a header
// row, then one row for every call record that is no filler record, with the block and the
// record counted from 1 in the file and the fifteen cells of the table's row, blanks at their
// ends removed. Filler records carry no call: they are left out and counted.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "calls/call_table.h"
#include "common/block_converter.h"
#include "common/decimal_counter.h"

namespace calls {

// block,record,T,CAT,A-NUMBER,B-NUMBER,DATE,TIME,DURAT.,PULSES,TC,RC,R,M,INC,OUTG,B
std::string_view CallCsvHeader();

// The bytes of one row with its line end beside the digits of its block and record numbers;
// writing a row touches up to kCsvRowSlack bytes beyond its end.
inline constexpr std::size_t kCsvRowBesideNumbers = 83;
inline constexpr std::size_t kCsvRowSlack = DecimalCounter::kCopied;

// Writes at `out` the CSV rows, each followed by CR LF, of the `count` call records from
// `first`, leaving out the filler records (added to `fillers`), and returns the end. `block`
// is the number that every row shows; `record` holds the number of the record before the first
// and is counted up for each record, filler records too. Decodes the records in place
// (DecodeCallRecords). No cell can hold a comma, a double quote or a line end, so no field is
// quoted.
char* AppendCallCsvRows(std::uint8_t* first, std::size_t count, const DecimalCounter& block,
                        DecimalCounter& record, char* out, std::uint64_t& fillers);

// Appends the text of two bytes as a field: nothing for 0x00 0x00 (the table's four blanks),
// else both DigitTable entries, which hold no blank.
inline char* AppendCsvPair(std::uint8_t first, std::uint8_t second, char* out) {
    if ((first | second) == 0) return out;
    return AppendEntry(second, AppendEntry(first, out));
}

// Appends the rest of a row after the decoded fields and their commas: the fields of the bytes
// at offsets 55..59 (INC, OUTG and B), and CR LF.
inline char* AppendCsvRowTail(const std::uint8_t* record, char* out) {
    out = AppendCsvPair(record[55], record[56], out);
    *out++ = ',';
    out = AppendCsvPair(record[57], record[58], out);
    *out++ = ',';
    out = AppendEntry(record[59], out);
    out[0] = '\r';
    out[1] = '\n';
    return out + 2;
}

class CallCsvConverter final : public BlockConverter {
public:
    // Makes sure that the table is ready.
    CallCsvConverter();
    std::size_t BlockSize() const override;
    bool OpeningLinesAfterBlockCount() const override { return false; }
    // The header row.
    void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) override;
    // The blocks that follow are numbered from first_block + 1.
    void BeginChunk(std::uint64_t first_block) override;
    void DropChunk() override { filler_records_ = chunk_filler_records_; }
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override;
    // Nothing: the last row ends with its line end.
    std::string_view ClosingLine() const override { return ""; }
    std::unique_ptr<BlockConverter> Twin() const override;
    // `twin` is a CallCsvConverter made by Twin.
    void AddCounts(const BlockConverter& twin) override;

    // Filler records left out since the converter was made (less those of chunks dropped).
    std::uint64_t FillerRecords() const { return filler_records_; }

private:
    DecimalCounter block_;   // the number of the last block converted
    DecimalCounter record_;  // and of its last record
    std::uint64_t filler_records_ = 0;
    std::uint64_t chunk_filler_records_ = 0;  // before the chunk begun last
};

}  // namespace calls
