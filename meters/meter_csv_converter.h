// The meter entries as CSV for spreadsheets and databases (RFC 4180, UTF-8, CR LF): a header
// row, then one row for every meter entry, with the block and the entry counted from 1 in the
// file and the 7 characters of the number and the 8 of the counter as the listing shows them.
// A character that the listing writes as 0x00 appears as "?", and the vertical line as the
// UTF-8 "│", so that no 0x00 and no 8-bit character reaches the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "common/block_converter.h"

namespace meters {

// block,entry,number,counter
std::string_view MeterCsvHeader();

// The CSV text of one character of the listing: "?" for 0x00, "│" in UTF-8 for the vertical
// line, the character itself otherwise. None is a comma, a double quote or a line end, so no
// field is quoted.
std::string_view CsvTextOf(char listed);

// Whether an entry, as the listing shows its 16 characters, is an empty slot: none of them is
// a character (all are 0x00).
bool IsEmptySlot(const char* listed);

class MeterCsvConverter final : public BlockConverter {
public:
    // What becomes of the entries that are empty slots: a row each, or none (counted).
    enum class EmptySlots { kListed, kLeftOut };

    // Makes sure that CharTable is ready.
    explicit MeterCsvConverter(EmptySlots empty_slots = EmptySlots::kListed);
    std::size_t BlockSize() const override;
    bool OpeningLinesAfterBlockCount() const override { return true; }
    // The header row; the layout plays no part.
    void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) override;
    // The blocks that follow are numbered from first_block + 1.
    void BeginChunk(std::uint64_t first_block) override { blocks_ = first_block; }
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override;
    // Nothing: the last row ends with its line end.
    std::string_view ClosingLine() const override { return ""; }
    std::unique_ptr<BlockConverter> Twin() const override;
    // `twin` is a MeterCsvConverter made by Twin.
    void AddCounts(const BlockConverter& twin) override;

    // Empty slots left out since the opening lines (none when they are listed).
    std::uint64_t EmptySlotsLeftOut() const { return empty_slots_left_out_; }

private:
    EmptySlots empty_slots_;
    std::uint64_t blocks_ = 0;
    std::uint64_t empty_slots_left_out_ = 0;
};

}  // namespace meters
