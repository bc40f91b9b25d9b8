// Which records of a block a RecordChoice keeps, for one type of block: what the conversions,
// the answers and the reports ask before a block's records are written or counted. Looks at
// the block as read, before any converter decodes it.
#pragma once

#include <cstddef>
#include <cstdint>

enum class RecordMark : std::uint8_t {
    kBlank,      // no record of a call or a subscriber: a filler record, an empty slot
    kChosen,     // a record that the choice keeps
    kNotChosen,  // a record that the choice leaves out
};

class BlockChoice {
public:
    virtual ~BlockChoice() = default;
    virtual std::size_t RecordsPerBlock() const = 0;
    // marks[i] for record i of `block` (RecordsPerBlock of them).
    virtual void Mark(const std::uint8_t* block, RecordMark* marks) const = 0;
    // Makes record i of `block` a blank one, which the converters show as such and the answers
    // leave out.
    virtual void Blank(std::uint8_t* block, std::size_t record) const = 0;
};

// The most records that a block of any type holds.
inline constexpr std::size_t kMaxRecordsPerBlock = 100;

// Blanks the records of `block` that `choice` leaves out; their count.
inline std::uint64_t BlankNotChosen(const BlockChoice& choice, std::uint8_t* block) {
    RecordMark marks[kMaxRecordsPerBlock];
    choice.Mark(block, marks);
    std::uint64_t left_out = 0;
    for (std::size_t i = 0; i < choice.RecordsPerBlock(); ++i) {
        if (marks[i] != RecordMark::kNotChosen) continue;
        choice.Blank(block, i);
        ++left_out;
    }
    return left_out;
}
