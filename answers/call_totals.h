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
    // Sums into the same table on another thread, whatever the order of the blocks.
    std::unique_ptr<BlockAnswer> Twin() const override;
    // Adds the calls kept back.
    void Finish() override;
    // A twin of Twin() shares the table; the sums of any other CallTotals are added in.
    void AddTwin(std::unique_ptr<BlockAnswer> twin) override;
    // Once every block was added (and the twin, if any, handed back).
    void WriteAnswer(LineWriter& out, OutputShape shape) override;
    // "2 sources, 68 call records, 5 A-numbers: 68 calls, 4000 seconds (1:06:40), 120 pulses;
    // 1 record left out of the sums"
    std::string SummaryLine() const override;
    // "Call records", "A-numbers", "Calls", "Seconds", "Time" (the seconds as hh:mm:ss),
    // "Pulses", "Records left out of the sums".
    std::vector<SummaryItem> SummaryItems() const override;

    // The rows in the order of the A-numbers as text, once every block was added.
    std::vector<TotalsRow> Rows();
    // How many rows there are, once every block was added; puts them in order for RowsAt.
    std::size_t RowCount();
    // Rows `first` to before `last` of Rows() into `rows` (its strings' memory used again),
    // once RowCount was asked; several threads may ask at once.
    void RowsAt(std::size_t first, std::size_t last, std::vector<TotalsRow>& rows) const;
    // `visit(place, sums)` for the rows `first` to before `last` in order, their sums alone
    // (the places are in the order of the A-numbers); as RowsAt.
    template <typename Visit>
    void VisitSums(std::size_t first, std::size_t last, Visit visit) const {
        std::size_t place = first;
        for (TotalsTable::OrderedReader in_order(*table_, first, last); !in_order.Done();
             in_order.Next(), ++place) {
            visit(place, in_order.Value());
        }
    }
    // Records counted as calls but left out of the sums.
    std::uint64_t RecordsLeftOut() const { return left_out_; }

private:
    // A twin: the same table, calls of its own.
    explicit CallTotals(std::shared_ptr<TotalsTable> table);
    // A decoded cell has one of at most kBase characters (the first characters of
    // DigitTable); its key is the cell as a number of base kBase, each character as its rank
    // in byte order, so that the keys are in the order of the texts.
    static constexpr std::uint64_t kBase = 18;
    void TextOf(std::uint64_t key, char* cell) const;
    // The table with every call added and its keys in order.
    TotalsTable& Sorted() const;
    // The rows of the places from `first` to before `last`, made in stretches of kStretch on
    // several threads: the CSV's (no A-number needs quotes), or the table's in columns of
    // `widths`.
    static constexpr std::size_t kStretch = std::size_t{1} << 14;
    void MakeCsvRows(std::size_t first, std::size_t last, std::vector<char>& text) const;
    void MakeTableRows(std::size_t first, std::size_t last,
                       const std::array<std::size_t, 5>& widths, std::vector<char>& text) const;

    // The texts of two characters of a cell, by the two ranks as a number of base kBase.
    std::array<std::array<char, 2>, kBase * kBase> pairs_{};
    std::shared_ptr<TotalsTable> table_;
    mutable TotalsTable::Adder adder_;
    std::uint64_t sources_ = 0;
    std::uint64_t records_ = 0;
    std::uint64_t left_out_ = 0;
    std::uint64_t seconds_ = 0;
    std::uint64_t pulses_ = 0;
};

}  // namespace answers
