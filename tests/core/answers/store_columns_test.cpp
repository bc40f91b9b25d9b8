// The store's typed columns by the answers' rules: a DURAT. field as seconds only when it is six
// digits with minutes and seconds below 60, a field of digits only at its full length.
#include "answers/store_columns.h"

#include <gtest/gtest.h>

namespace answers {
namespace {

TEST(StoreColumns, DurationsAndDigitsAsTheAnswersCountThem) {
    const struct {
        const char* field;
        std::optional<std::int64_t> seconds;
    } durations[] = {
        {"000217", 137},      {"012345", 5025},       {"995959", 99 * 3600 + 3599},
        {"000000", 0},        {"006000", std::nullopt}, {"000060", std::nullopt},
        {"00021", std::nullopt}, {"0002170", std::nullopt}, {"00 217", std::nullopt},
        {"0002F7", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& d : durations) EXPECT_EQ(DurationSeconds(d.field), d.seconds) << d.field;
    EXPECT_EQ(DigitsValue("000012", 6), 12);
    EXPECT_EQ(DigitsValue("99999999", 8), 99999999);
    EXPECT_EQ(DigitsValue("0000A012", 8), std::nullopt);
    EXPECT_EQ(DigitsValue("1234567", 8), std::nullopt);
    EXPECT_EQ(DigitsValue("123456789", 8), std::nullopt);
    EXPECT_EQ(DigitsValue("00\\xE2\\x94\\x8201", 8), std::nullopt);
}

}  // namespace
}  // namespace answers
