// s12conv 800 --statement NUMBER SOURCE...: every call of one A-number over all the sources,
// in the order of date and time (the calls of one moment in the order of the sources, and
// within a source in the order of their cells), with its totals and period. A call whose DURAT. or
// PULSES is no number is listed but stays out of both sums, as in --totals. With a period of days
// (--dates) only the calls of those days, the days after the year's end of a period such as
// 1225-0105 last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calls/call_choice.h"
#include "common/block_answer.h"
#include "common/record_choice.h"

namespace answers {

// One call as the table shows its cells.
struct StatementCall {
    std::string date;      // mmdd
    std::string time;      // hhmmss
    std::string b_number;  // 15 characters
    std::string duration;  // hhmmss
    std::string pulses;    // 6 characters
    std::string tariff;    // TC, 2 characters
    bool summed = false;   // counted in the sums
    std::uint64_t seconds = 0;
    std::uint64_t pulse_count = 0;
    int year = 0;  // 1 for a day after the year's end of the period
    std::size_t source = 0;
};

class CallStatement final : public BlockAnswer {
public:
    // `number`: the A-number's cell, whole; `dates`: the period chosen, if any (its numbers
    // play no part).
    CallStatement(std::string number, const RecordChoice& dates);
    std::size_t BlockSize() const override;
    void BeginSource(std::size_t index) override;
    void AddBlock(std::uint8_t* block) override;
    // The calls of some blocks on a second thread: their order is of their cells alone.
    std::unique_ptr<BlockAnswer> Twin() const override;
    // Sorts the calls.
    void Finish() override;
    // The twin's calls among this one's, in order.
    void AddTwin(std::unique_ptr<BlockAnswer> twin) override;
    // The table or CSV of the calls: date,time,b-number,duration,pulses,tc.
    void WriteAnswer(LineWriter& out, OutputShape shape) override;
    // "37004815: 12 calls from 0301 081500 to 0331 190211, 4000 seconds (1:06:40), 120 pulses;
    // 1 record left out of the sums; 2 sources, 68 call records"
    std::string SummaryLine() const override;
    // The A-number, the period and the sums, as a workbook's summary sheet lists them.
    std::vector<SummaryItem> SummaryItems() const override;

    const std::string& Number() const { return number_; }
    // The calls in order, once Finish was called.
    const std::vector<StatementCall>& Calls() const { return calls_; }
    std::uint64_t Seconds() const { return seconds_; }
    std::uint64_t Pulses() const { return pulses_; }
    // Calls listed but left out of the sums.
    std::uint64_t LeftOut() const { return left_out_; }
    // Call records of every number read, filler records not counted.
    std::uint64_t CallRecords() const { return records_; }

private:
    std::string number_;
    RecordChoice dates_;
    calls::CallChoice choice_;
    std::vector<StatementCall> calls_;
    std::uint64_t sources_ = 0;
    std::size_t source_ = 0;
    std::uint64_t records_ = 0;
    std::uint64_t seconds_ = 0;
    std::uint64_t pulses_ = 0;
    std::uint64_t left_out_ = 0;
};

}  // namespace answers
