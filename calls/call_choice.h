// The call records that a RecordChoice keeps: by the A-number cell and the DATE cell, decoded
// as the table shows them. Filler records are blank.
#pragma once

#include <array>

#include "common/block_choice.h"
#include "common/record_choice.h"

namespace calls {

// The characters of the A-number cell, which --number is matched against.
inline constexpr std::size_t kANumberLength = 8;

class CallChoice final : public BlockChoice {
public:
    // Makes sure that the table is ready.
    explicit CallChoice(RecordChoice choice);
    std::size_t RecordsPerBlock() const override;
    void Mark(const std::uint8_t* block, RecordMark* marks) const override;
    // Makes it a filler record: its first byte the EBCDIC "F".
    void Blank(std::uint8_t* block, std::size_t record) const override;

    // Whether the record (60 bytes as read) is chosen; false for a filler record.
    bool Chosen(const std::uint8_t* record) const;

private:
    RecordChoice choice_;
    // Whether a record whose A-number holds the byte at a place may be chosen, 1 or 0: most
    // records are told by their A-number's bytes alone, without decoding a cell.
    std::array<std::array<std::uint8_t, 256>, kANumberLength> may_hold_{};
    std::array<bool, 256> filler_{};  // a record that begins with the byte is a filler record
};

}  // namespace calls
