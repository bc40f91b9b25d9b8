// s12conv 803 --diff --html: two meter readings compared, as a report to look at and to print.
// Its head tells both readings, the numbers compared, the sum of the differences and the count
// of each note; its charts show how the differences spread (in ranges of tenfold, so that a
// meter that jumped stands out) and the 20 largest; then the rows with a note, to be checked
// by hand, and every row. The rows are MeterDiff's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "answers/meter_diff.h"
#include "common/block_answer.h"
#include "common/record_choice.h"
#include "meters/meter_choice.h"
#include "reports/bar_chart.h"
#include "reports/report_head.h"

namespace reports {

class DiffReport final : public BlockAnswer {
public:
    // `sources`: OLD and NEW as messages show them; `choice`: the numbers chosen (none: all).
    DiffReport(std::vector<std::string> sources, const RecordChoice& choice);

    std::size_t BlockSize() const override;
    void BeginSource(std::size_t index) override;
    void AddBlock(std::uint8_t* block) override;
    void EndSource(std::size_t index, std::uint64_t bytes_after_last_block) override;
    // The HTML page, whatever `csv` says.
    void WriteAnswer(LineWriter& out, OutputShape shape) override;
    std::string SummaryLine() const override;
    const char* WhySwapped() const override { return diff_.WhySwapped(); }

    // The differences in ranges: 0, 1–9, 10–99, ... up to 10000000–99999999.
    static std::vector<Bar> Spread(const std::vector<answers::DiffRow>& rows);
    // The 20 largest differences, largest first (of two as large, the lower number first).
    static std::vector<Bar> Largest(const std::vector<answers::DiffRow>& rows);

private:
    RecordChoice record_choice_;
    meters::MeterChoice choice_;
    answers::MeterDiff diff_;
    SourceList sources_;
    std::uint64_t not_chosen_ = 0;
};

}  // namespace reports
