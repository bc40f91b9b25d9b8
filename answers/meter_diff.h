// s12conv 803 --diff OLD NEW: two readings of the meters compared subscriber by subscriber.
// An entry whose 16 bytes have no character in CharTable is an empty slot and left out; an
// entry's number and counter are its 7- and 8-character fields as the meter CSV shows them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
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

class MeterDiff final : public BlockAnswer {
public:
    // Makes sure that CharTable is ready.
    MeterDiff();
    std::size_t BlockSize() const override;
    // Source 0 is OLD, source 1 NEW.
    void BeginSource(std::size_t index) override;
    void AddBlock(std::uint8_t* block) override;
    void WriteAnswer(LineWriter& out, bool csv) override;
    // "5 numbers compared, differences 1234 in all; 1 wrapped, 1 new, 0 gone, 0 not a
    // number, 1 repeated"
    std::string SummaryLine() const override;
    // "Numbers compared", "Differences in all", then the rows of each note ("Wrapped", ...).
    std::vector<SummaryItem> SummaryItems() const override;

    // The rows in the order of the numbers as text (worked out once after the last block).
    const std::vector<DiffRow>& Rows() const;

private:
    // What the summary counts: the numbers, the differences added up, the rows of each note.
    struct Counted {
        std::uint64_t numbers = 0;
        std::uint64_t sum = 0;
        std::array<std::pair<const char*, std::uint64_t>, 5> notes{};
    };
    Counted Count() const;

    // What one reading says of a number: its first counter, and whether it came again.
    struct Listing {
        bool present = false;
        bool repeated = false;
        std::string counter;
    };
    std::map<std::string, std::array<Listing, 2>> numbers_;
    std::size_t reading_ = 0;
    mutable std::optional<std::vector<DiffRow>> rows_;
};

// True for a counter of 8 digits.
bool IsReadableCounter(const std::string& counter);

}  // namespace answers
