// The meter entries that a RecordChoice keeps: by the number, its 7 characters as the listing
// shows them. An entry none of whose 16 bytes has a character is an empty slot, blank.
#pragma once

#include "common/block_choice.h"
#include "common/record_choice.h"

namespace meters {

// The characters of an entry's number, which --number is matched against.
inline constexpr std::size_t kNumberLength = 7;

class MeterChoice final : public BlockChoice {
public:
    // Makes sure that CharTable is ready.
    explicit MeterChoice(RecordChoice choice);
    std::size_t RecordsPerBlock() const override;
    void Mark(const std::uint8_t* block, RecordMark* marks) const override;
    // Makes it an empty slot: 16 bytes 0x00.
    void Blank(std::uint8_t* block, std::size_t record) const override;

private:
    RecordChoice choice_;
};

}  // namespace meters
