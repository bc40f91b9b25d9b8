// s12conv 800 --statement --html NUMBER: a subscriber's statement of calls as a page to hand
// over and to print: the A-number, the period from the first call to the last and the totals
// at its head, the sources, then every call in the order of date and time (date, time,
// B-number, duration, pulses, tariff class). The calls are CallStatement's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "answers/call_statement.h"
#include "common/block_answer.h"
#include "common/record_choice.h"
#include "reports/report_head.h"

namespace reports {

class StatementReport final : public BlockAnswer {
public:
    // `number`: the A-number, whole; `sources` as messages show them; `dates`: the period
    // chosen, if any.
    StatementReport(std::string number, std::vector<std::string> sources,
                    const RecordChoice& dates);

    std::size_t BlockSize() const override;
    void BeginSource(std::size_t index) override;
    void AddBlock(std::uint8_t* block) override;
    void EndSource(std::size_t index, std::uint64_t bytes_after_last_block) override;
    std::unique_ptr<BlockAnswer> Twin() const override;
    void Finish() override;
    void AddTwin(std::unique_ptr<BlockAnswer> twin) override;
    // The HTML page, whatever `csv` says.
    void WriteAnswer(LineWriter& out, OutputShape shape) override;
    std::string SummaryLine() const override;

private:
    std::vector<std::string> names_;
    RecordChoice dates_;
    std::unique_ptr<answers::CallStatement> statement_;
    SourceList sources_;
};

}  // namespace reports
