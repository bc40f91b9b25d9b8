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
#include "common/decimal_counter.h"

namespace meters {

// block,entry,number,counter
std::string_view MeterCsvHeader();

// The CSV text of one character of the listing: "?" for 0x00, "│" in UTF-8 for the vertical
// line, the character itself otherwise. None is a comma, a double quote or a line end, so no
// field is quoted.
std::string_view CsvTextOf(char listed);

// Which entries of a block hold the vertical line in their number or counter: bit k % 64 of
// word k / 64 for entry k.
struct VerticalLines {
    std::uint64_t words[2] = {0, 0};
    bool In(int entry) const { return (words[entry / 64] >> (entry % 64)) & 1; }
};

// The fields of each entry of a meter block as 16 bytes at texts + 16·k: the 7 characters of
// the number, a comma, the 8 of the counter, each as the listing shows it, but "?" for the
// listing's 0x00; the vertical line stays its one byte of the listing (0xB3), whose CSV text
// takes three. Returns the entries that hold one.
VerticalLines CsvEntryTexts(const std::uint8_t* block, char* texts);

// The most that a row of 16 bytes with its line end takes beside the digits of its block and
// entry numbers, and the most that each vertical line adds; writing a row touches up to
// kCsvRowSlack bytes beyond its end.
inline constexpr std::size_t kCsvRowBesideNumbers = 2 + 16 + 2;
inline constexpr std::size_t kCsvVerticalLineExtra = 2;
inline constexpr std::size_t kCsvRowSlack = DecimalCounter::kCopied;

// Writes at `out` the rows of entries [from, to) of the texts of CsvEntryTexts, each followed by
// CR LF, and returns the end: an entry without a vertical line copied as it is, one with it
// character by character. `block` is the number that every row shows; `entry` holds the number
// of the entry before `from` and is counted up for each.
char* AppendMeterCsvRows(const char* texts, VerticalLines lines, int from, int to,
                         const DecimalCounter& block, DecimalCounter& entry, char* out);

// Whether the 16 bytes of an entry of a block are an empty slot: none of them is a character of
// the listing.
bool IsEmptySlot(const std::uint8_t* entry);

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
    void BeginChunk(std::uint64_t first_block) override;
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
    std::uint64_t empty_slots_left_out_ = 0;
    DecimalCounter block_;  // the number of the last block converted
    DecimalCounter entry_;  // and of its last entry
};

}  // namespace meters
