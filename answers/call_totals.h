// s12conv 800 --totals SOURCE...: the calls, seconds and pulses of every A-number over all the
// sources together. Filler records are left out; a record whose DURAT. (hhmmss) or PULSES is
// no number counts as a call but stays out of both sums.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "answers/totals_table.h"
#include "common/block_answer.h"

namespace answers {

struct TotalsRow {
    std::string a_number;  // the 8-character cell as the table shows it
    std::uint64_t calls = 0;
    std::uint64_t seconds = 0;
    std::uint64_t pulses = 0;
};

// "h:mm:ss" of a number of seconds, the hours as many as they are.
std::string ClockTime(std::uint64_t seconds);

class CallTotals final : public BlockAnswer {
public:
    // Makes sure that the table is ready.
    CallTotals();
    std::size_t BlockSize() const override;
    void BeginSource(std::size_t index) override;
    void AddBlock(std::uint8_t* block) override;
    // Once every block was added.
    void WriteAnswer(LineWriter& out, bool csv) override;
    // "2 sources, 68 call records, 5 A-numbers: 68 calls, 4000 seconds (1:06:40), 120 pulses;
    // 1 record left out of the sums"
    std::string SummaryLine() const override;

    // The rows in the order of the A-numbers as text, once every block was added.
    std::vector<TotalsRow> Rows();
    // Records counted as calls but left out of the sums.
    std::uint64_t RecordsLeftOut() const { return left_out_; }

private:
    // A decoded cell has one of at most kBase characters (the first characters of
    // DigitTable); its key is the cell as a number of base kBase, each character as its rank
    // in byte order, so that the keys are in the order of the texts.
    static constexpr std::uint64_t kBase = 18;
    std::uint64_t KeyOf(const std::uint8_t* cell) const;
    void TextOf(std::uint64_t key, char* cell) const;

    std::array<std::uint8_t, 256> rank_{};
    std::array<char, kBase> characters_{};
    mutable TotalsTable table_;  // counted by SummaryLine, which adds the calls kept back
    std::uint64_t sources_ = 0;
    std::uint64_t records_ = 0;
    std::uint64_t left_out_ = 0;
    std::uint64_t seconds_ = 0;
    std::uint64_t pulses_ = 0;
};

}  // namespace answers
