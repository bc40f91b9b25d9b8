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
    // Whether a record whose A-number begins with the byte may be chosen: most are told by it.
    std::array<bool, 256> may_be_chosen_{};
};

}  // namespace calls
