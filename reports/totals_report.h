// s12conv 800 --totals --html: the totals of every A-number as a report to look at and to
// print. Its head tells the sources, the period from the first call to the last and the
// totals; its charts show the calls per day and per hour of the day, the 20 A-numbers with the
// most pulses and the spread of the durations; then the table of every A-number as --totals
// gives it. The sums are CallTotals' own; the report counts the spread beside it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "answers/call_totals.h"
#include "calls/call_choice.h"
#include "common/block_answer.h"
#include "common/record_choice.h"
#include "reports/call_spread.h"
#include "reports/report_head.h"

namespace reports {

class TotalsReport final : public BlockAnswer {
public:
    // `sources`: the names as messages show them; `choice`: the records chosen (none: all).
    TotalsReport(std::vector<std::string> sources, const RecordChoice& choice);

    std::size_t BlockSize() const override;
    void BeginSource(std::size_t index) override;
    void AddBlock(std::uint8_t* block) override;
    void EndSource(std::size_t index, std::uint64_t bytes_after_last_block) override;
    std::unique_ptr<BlockAnswer> Twin() const override;
    void Finish() override;
    void AddTwin(std::unique_ptr<BlockAnswer> twin) override;
    // The HTML page, whatever `csv` says.
    void WriteAnswer(LineWriter& out, OutputShape shape) override;
    // --totals' line, and the records not chosen when a choice was given.
    std::string SummaryLine() const override;

    // The 20 A-numbers with the most pulses, most first (of two with as many, the lower
    // A-number first).
    static std::vector<Bar> MostPulses(const std::vector<answers::TotalsRow>& rows);

private:
    // Rows not worth sharing among threads for the figures over all of them.
    static constexpr std::size_t kOverviewStretch = std::size_t{1} << 14;
    // A twin's: its sums go into `totals`, the twin of the other report's.
    TotalsReport(std::vector<std::string> sources, const RecordChoice& choice,
                 std::unique_ptr<answers::CallTotals> totals);

    std::vector<std::string> names_;
    RecordChoice record_choice_;
    calls::CallChoice choice_;
    std::unique_ptr<answers::CallTotals> totals_;
    CallSpread spread_;
    SourceList sources_;
    std::uint64_t not_chosen_ = 0;
};

}  // namespace reports
