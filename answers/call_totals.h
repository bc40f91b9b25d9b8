// s12conv 800 --totals SOURCE...: the calls, seconds and pulses of every A-number over all the
// sources together. Filler records are left out; a record whose DURAT. (hhmmss) or PULSES is
// no number counts as a call but stays out of both sums.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
    // Sums apart, whatever the order of the blocks: the twin's table is kept beside this one's
    // and the two are read together in the order of the keys.
    std::unique_ptr<BlockAnswer> Twin() const override;
    // Sorts the keys.
    void Finish() override;
    void AddTwin(std::unique_ptr<BlockAnswer> twin) override;
    // Once every block was added.
    void WriteAnswer(LineWriter& out, bool csv) override;
    // "2 sources, 68 call records, 5 A-numbers: 68 calls, 4000 seconds (1:06:40), 120 pulses;
    // 1 record left out of the sums"
    std::string SummaryLine() const override;
    // "Call records", "A-numbers", "Calls", "Seconds", "Time" (the seconds as hh:mm:ss),
    // "Pulses", "Records left out of the sums".
    std::vector<SummaryItem> SummaryItems() const override;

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
    // A stretch of the A-numbers in order: places in the order of this table's keys and of
    // the twin's (an empty stretch of this table's when there is no twin).
    struct RowRange {
        std::size_t first, last, twin_first, twin_last;
    };
    // Every A-number of `range` in order with its sums over this table and the twin's.
    template <typename Visit>
    void ForEachInOrder(const RowRange& range, Visit visit) {
        TotalsTable& twin = twin_ ? twin_->table_ : table_;
        TotalsTable::Merge(TotalsTable::OrderedReader(table_, range.first, range.last),
                           TotalsTable::OrderedReader(twin, range.twin_first, range.twin_last),
                           visit);
    }
    template <typename Visit>
    void ForEachInOrder(Visit visit) {
        ForEachInOrder(WholeRange(), visit);
    }
    RowRange WholeRange();
    // The A-numbers cut into stretches of `rows` of this table's keys each (the last one
    // shorter), with the twin's keys that lie among them.
    std::vector<RowRange> RowRanges(std::size_t rows);
    // The CSV's rows (no A-number needs quotes): made stretch by stretch on two threads.
    void WriteCsvRows(LineWriter& out);
    void MakeCsvRows(const RowRange& range, std::vector<char>& text);

    std::array<std::uint8_t, 256> rank_{};
    std::array<char, kBase> characters_{};
    mutable TotalsTable table_;  // counted by SummaryLine, which adds the calls kept back
    std::unique_ptr<CallTotals> twin_;
    std::uint64_t sources_ = 0;
    std::uint64_t records_ = 0;
    std::uint64_t left_out_ = 0;
    std::uint64_t seconds_ = 0;
    std::uint64_t pulses_ = 0;
};

}  // namespace answers
