// How calls spread: the days from the first to the last with those between, the hours, the
// ranges of durations at their edges, what has no day, time or duration, the period (through
// the year's end too) and a twin's share added.
#include "reports/call_spread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using reports::CallSpread;
using testing_support::kExampleCall;

// Turns each character into one EBCDIC byte, so the length stays the same. Digits become 0xF0 to
// 0xF9; 'A' becomes 0xC1, which lets a test put a byte that is no decimal digit into a field.
// Other characters have no mapping here.
std::string Ebcdic(const std::string& text) {
    std::string bytes;
    for (const char c : text)
        bytes.push_back(c == 'A' ? '\xC1' : static_cast<char>(0xF0 + (c - '0')));
    return bytes;
}

// MMDD, HHMMSS and HHMMSS. The texts must be exactly 4, 6 and 6 characters long, because they
// overwrite fixed fields of a record.
struct Call {
    std::string date, time, duration;
};

std::vector<std::uint8_t> Block(const std::vector<Call>& calls) {
    // 2048 bytes are 8 in front and 34 records of 60, so at most 34 calls fit; nothing here checks
    // that.
    std::vector<std::uint8_t> block(2048, 0xC6);  // filler records
    for (std::size_t n = 0; n < calls.size(); ++n) {
        std::string record = kExampleCall;
        // The three fields adjoin: 27 + 4 = 31 and 31 + 6 = 37. A text of another length would
        // shift everything behind it.
        record.replace(27, 4, Ebcdic(calls[n].date));
        record.replace(31, 6, Ebcdic(calls[n].time));
        record.replace(37, 6, Ebcdic(calls[n].duration));
        std::copy(record.begin(), record.end(), block.begin() + 8 + 60 * n);
    }
    return block;
}

std::vector<std::pair<std::string, std::uint64_t>> Shown(const std::vector<reports::Bar>& bars) {
    std::vector<std::pair<std::string, std::uint64_t>> shown;
    for (const reports::Bar& bar : bars) {
        // Empty hours and ranges are dropped to keep the expected lists short. Keys of four
        // characters stay even at zero, so that a day without calls, such as 0229, can be checked;
        // this holds for the range keys 1800 and 3600 too.
        if (bar.value != 0 || bar.key.size() == 4) shown.emplace_back(bar.key, bar.value);
    }
    return shown;
}

TEST(CallSpread, DaysHoursAndDurations) {
    CallSpread spread{RecordChoice()};
    // Each call tests its fields separately: the one at 240000 has no valid time but still counts
    // for its day 0301 and its duration of one hour.
    const std::vector<std::uint8_t> block = Block({{"0228", "235959", "000009"},
                                                   {"0302", "000000", "000010"},
                                                   {"0302", "120000", "005959"},
                                                   {"0301", "240000", "010000"},
                                                   {"03A2", "12A000", "0000A0"},
                                                   {"1332", "126000", "000060"}});
    spread.AddBlock(block.data());
    // Calls without a day, time or duration are counted here too; the 28 filler records are not.
    EXPECT_EQ(spread.Calls(), 6u);
    // 0228 to 0302 with 0229 and 0301 between, without the calls that have no day.
    EXPECT_EQ(Shown(spread.Days()), (std::vector<std::pair<std::string, std::uint64_t>>{
                                        {"0228", 1}, {"0229", 0}, {"0301", 1}, {"0302", 2}}));
    EXPECT_EQ(spread.Days()[0].label, "28.02");
    EXPECT_EQ(Shown(spread.Hours()), (std::vector<std::pair<std::string, std::uint64_t>>{
                                         {"00", 1}, {"12", 1}, {"23", 1}}));
    // 9 s, 10 s, 59 min 59 s, 1 h; 0000A0 and 000060 are no durations.
    EXPECT_EQ(Shown(spread.Durations()), (std::vector<std::pair<std::string, std::uint64_t>>{
                                             {"0", 1}, {"10", 1}, {"1800", 1}, {"3600", 1}}));
    EXPECT_EQ(spread.WithoutDay(), 2u);
    // 240000, 12A000 and 126000: hour 24, a letter, and minute 60.
    EXPECT_EQ(spread.WithoutTime(), 3u);
    EXPECT_EQ(spread.WithoutDuration(), 2u);
    EXPECT_EQ(spread.First(), "0228 235959");
    EXPECT_EQ(spread.Last(), "0302 120000");
}

TEST(CallSpread, APeriodThroughTheYearsEndAndATwin) {
    RecordChoice dates;
    // The period starts later in the year than it ends, so December has to sort before January.
    dates.SetDates("1230", "0102");
    CallSpread spread(dates), twin(dates);
    const std::vector<std::uint8_t> block = Block({{"0101", "100000", "000100"}});
    const std::vector<std::uint8_t> other =
        Block({{"1231", "090000", "000100"}, {"0102", "090000", "000100"}});
    spread.AddBlock(block.data());
    twin.AddBlock(other.data());
    // The twin holds the calls on both sides of 0101, so adding it must move the first call back
    // as well as the last one forward.
    spread.Add(twin);
    EXPECT_EQ(spread.Calls(), 3u);
    EXPECT_EQ(spread.First(), "1231 090000");
    EXPECT_EQ(spread.Last(), "0102 090000");
    // The days start at 1231, the first call, and not at 1230, where the period starts.
    EXPECT_EQ(Shown(spread.Days()), (std::vector<std::pair<std::string, std::uint64_t>>{
                                        {"1231", 1}, {"0101", 1}, {"0102", 1}}));
}

}  // namespace
