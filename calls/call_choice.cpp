#include "calls/call_choice.h"

#include <utility>

#include "calls/call_converter.h"
#include "calls/digit_table.h"

namespace calls {

namespace {

constexpr std::size_t kANumberAt = 4;
constexpr std::size_t kDateAt = 27;
constexpr std::size_t kDateLength = 4;

// The first characters of the DigitTable entries of `count` bytes: the cell as decoded.
template <std::size_t count>
void Decoded(const std::uint8_t* bytes, char (&cell)[count]) {
    for (std::size_t i = 0; i < count; ++i) cell[i] = DigitTable[bytes[i]].chars[0];
}

}  // namespace

CallChoice::CallChoice(RecordChoice choice) : choice_(std::move(choice)) {
    InitCallConverter();
    for (std::size_t b = 0; b < may_be_chosen_.size(); ++b) {
        may_be_chosen_[b] = choice_.MayBeginWith(DigitTable[b].chars[0]);
    }
}

std::size_t CallChoice::RecordsPerBlock() const {
    return kRecordsPerBlock;
}

bool CallChoice::Chosen(const std::uint8_t* record) const {
    if (DigitTable[record[0]].chars[0] == 'F' || !may_be_chosen_[record[kANumberAt]]) return false;
    char number[kANumberLength];
    Decoded(record + kANumberAt, number);
    if (!choice_.NumberChosen({number, kANumberLength})) return false;
    char date[kDateLength];
    Decoded(record + kDateAt, date);
    return choice_.DateChosen({date, kDateLength});
}

void CallChoice::Mark(const std::uint8_t* block, RecordMark* marks) const {
    const std::uint8_t* record = block + kBlockHeader;
    for (std::size_t n = 0; n < kRecordsPerBlock; ++n, record += kRecordSize) {
        marks[n] = DigitTable[record[0]].chars[0] == 'F' ? RecordMark::kBlank
                   : Chosen(record)                      ? RecordMark::kChosen
                                                         : RecordMark::kNotChosen;
    }
}

void CallChoice::Blank(std::uint8_t* block, std::size_t record) const {
    block[kBlockHeader + record * kRecordSize] = 0xC6;
}

}  // namespace calls
