// The call records as CSV for spreadsheets and databases (RFC 4180, UTF-8, CR LF): a header
// row, then one row for every call record that is no filler record, with the block and the
// record counted from 1 in the file and the fifteen cells of the table's row, blanks at their
// ends removed. Filler records carry no call: they are left out and counted.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "common/block_converter.h"

namespace calls {

// block,record,T,CAT,A-NUMBER,B-NUMBER,DATE,TIME,DURAT.,PULSES,TC,RC,R,M,INC,OUTG,B
std::string_view CallCsvHeader();

// Writes the CSV row of one decoded, non-filler call record at `out`, which has room for
// kMaxCsvRowLength characters, without a line end, and returns the end of the row. No cell can
// hold a comma, a double quote or a line end, so no field is quoted.
inline constexpr std::size_t kMaxCsvRowLength = 2 * 20 + 16 + 55 + 4 + 4 + 2;
char* AppendCallCsvRow(std::uint64_t block, std::uint64_t record, const std::uint8_t* decoded,
                       char* out);

class CallCsvConverter final : public BlockConverter {
public:
    // Makes sure that the table is ready.
    CallCsvConverter();
    std::size_t BlockSize() const override;
    bool OpeningLinesAfterBlockCount() const override { return false; }
    // The header row.
    void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) override;
    // The blocks that follow are numbered from first_block + 1.
    void BeginChunk(std::uint64_t first_block) override {
        blocks_ = first_block;
        chunk_filler_records_ = filler_records_;
    }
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
    std::uint64_t blocks_ = 0;
    std::uint64_t filler_records_ = 0;
    std::uint64_t chunk_filler_records_ = 0;  // before the chunk begun last
};

}  // namespace calls
