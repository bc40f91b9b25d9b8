/*
 * Picks call records by A-number and date from the raw, undecoded bytes of a block. The
 * constructor turns the choice into per-byte tables, which let Mark reject records without
 * decoding; those that pass go to Chosen, which decodes both cells and asks the choice. Blank
 * makes a record one that Mark reports as blank.
 */
#include "calls/call_choice.h"

#include <utility>

#include "calls/call_converter.h"
#include "calls/digit_table.h"

namespace calls {

namespace {

constexpr std::size_t kANumberAt = 4;
// The widths of the columns before DATE: 1 + 3 + 8 + 15 = 27.
constexpr std::size_t kDateAt = 27;
constexpr std::size_t kDateLength = 4;

// The first characters of the DigitTable entries of `count` bytes: the cell as decoded.
template <std::size_t count>
void Decoded(const std::uint8_t* bytes, char (&cell)[count]) {
    for (std::size_t i = 0; i < count; ++i) cell[i] = DigitTable[bytes[i]].chars[0];
}

}  // namespace

CallChoice::CallChoice(RecordChoice choice) : choice_(std::move(choice)) {
    // Must precede the loop, which reads DigitTable.
    InitCallConverter();
    for (std::size_t b = 0; b < filler_.size(); ++b) {
        const char c = DigitTable[b].chars[0];
        // True for 0xC6 and for 0xFA to 0xFF, whose hexadecimal text begins with F.
        filler_[b] = c == 'F';
        for (std::size_t place = 0; place < kANumberLength; ++place) {
            may_hold_[place][b] = choice_.MayHold(place, c) ? 1 : 0;
        }
    }
}

std::size_t CallChoice::RecordsPerBlock() const {
    return kRecordsPerBlock;
}

bool CallChoice::Chosen(const std::uint8_t* record) const {
    if (filler_[record[0]] || !may_hold_[0][record[kANumberAt]]) return false;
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
        std::uint8_t may = 1;
        for (std::size_t place = 0; place < kANumberLength; ++place) {
            // A single 0 clears may for good, and Chosen is then skipped.
            may &= may_hold_[place][record[kANumberAt + place]];
        }
        marks[n] = filler_[record[0]]           ? RecordMark::kBlank
                   : may != 0 && Chosen(record) ? RecordMark::kChosen
                                                : RecordMark::kNotChosen;
    }
}

void CallChoice::Blank(std::uint8_t* block, std::size_t record) const {
    // Record 33 starts at 8 + 33 * 60 = 1988; its other 59 bytes stay unchanged.
    block[kBlockHeader + record * kRecordSize] = 0xC6;
}

}  // namespace calls
