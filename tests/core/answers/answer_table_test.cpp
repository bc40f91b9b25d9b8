/*
 * Checks that CsvField leaves plain digits bare, quotes commas and quotes, and doubles inner
 * quotes.
 */
#include "answers/answer_table.h"

#include <gtest/gtest.h>

namespace {

TEST(AnswerTable, CsvQuotesAFieldOnlyWhenItMustBe) {
    EXPECT_EQ(answers::CsvField("1000001"), "1000001");
    EXPECT_EQ(answers::CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(answers::CsvField("say \"x\""), "\"say \"\"x\"\"\"");
}

}  // namespace
