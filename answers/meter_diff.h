// s12conv 803 --diff OLD NEW: two readings of the meters compared subscriber by subscriber.
// An entry whose 16 bytes have no character in CharTable is an empty slot and left out; an
// entry's number and counter are its 7- and 8-character fields as the meter CSV shows them.
//
// A number of seven digits is kept as its value: each reading marks the numbers it lists in a
// bitmap of the 10^7 numbers and keeps each one's first counter (its value when its 8
// characters are digits) in the order it came; the counters are put in the order of the
// numbers by the numbers' ranks in the bitmap once the reading has ended. The rare number that
// holds another character is kept aside with its code (its characters as a number in the order
// of their CSV texts) in a small table of its own, and the two are merged in order when the
// rows are written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/block_answer.h"

namespace answers {

// The notes of a row, in the order they are joined ("wrapped; repeated").
inline constexpr const char* kNoteWrapped = "wrapped";
inline constexpr const char* kNoteNew = "new";
inline constexpr const char* kNoteGone = "gone";
inline constexpr const char* kNoteNotANumber = "not a number";
inline constexpr const char* kNoteRepeated = "repeated";
inline constexpr const char* kNoteSeparator = "; ";

// A counter goes round after 99999999.
inline constexpr std::uint64_t kCounterModulus = 100000000;

struct DiffRow {
    std::string number;       // as the CSV shows it (UTF-8)
    std::string old_counter;  // empty when the number is not in OLD
    std::string new_counter;  // empty when the number is not in NEW
    std::optional<std::uint64_t> difference;
    std::vector<const char*> notes;
    std::string Note() const;
};

// What a comparison found: its rows by what they hold.
struct DiffCounts {
    std::uint64_t numbers = 0;      // rows
    std::uint64_t differences = 0;  // the sum of their differences
    std::uint64_t plain = 0;        // both counters readable, the new one not below the old one
    std::uint64_t wrapped = 0;      // both readable, the new one below: gone round
    std::uint64_t new_numbers = 0;  // in NEW only
    std::uint64_t gone = 0;         // in OLD only
    std::uint64_t not_a_number = 0;
    std::uint64_t repeated = 0;
};

class MeterDiff final : public BlockAnswer {
public:
    // Makes sure that CharTable is ready.
    MeterDiff();
    ~MeterDiff() override;
    MeterDiff(MeterDiff&&) noexcept;
    MeterDiff& operator=(MeterDiff&&) noexcept;
    std::size_t BlockSize() const override;
    // Source 0 is OLD, source 1 NEW; the sources come in that order.
    void BeginSource(std::size_t index) override;
    void AddBlock(std::uint8_t* block) override;
    // Puts both readings' counters in order.
    void Finish() override;
    void WriteAnswer(LineWriter& out, OutputShape shape) override;
    // "5 numbers compared, differences 1234 in all; 1 wrapped, 1 new, 0 gone, 0 not a
    // number, 1 repeated"
    std::string SummaryLine() const override;
    // "Numbers compared", "Differences in all", then the rows of each note ("Wrapped", ...).
    std::vector<SummaryItem> SummaryItems() const override;
    // "most counters went down" when more rows of two readable counters are wrapped than not:
    // NEW older than OLD, as a counter seldom goes round.
    const char* WhySwapped() const override;

    // The counts of the rows, once every block was added.
    const DiffCounts& Counts() const;
    // The rows in the order of the numbers as text, made when first asked for once every
    // block was added.
    const std::vector<DiffRow>& Rows() const;

private:
    struct State;
    std::unique_ptr<State> state_;  // changed by the const members, which settle it first
};

}  // namespace answers
