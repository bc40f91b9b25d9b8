// The fields of a CSV line as the workbook writer reads them: views into the line.
#include "shell/workbook/csv_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Fields(const std::string& line, std::size_t most = 16) {
    std::vector<CsvField> fields(most);
    const std::size_t count = SplitCsvLine(line, fields.data(), most);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) texts.push_back(fields[i].Unquoted());
    return texts;
}

TEST(CsvFields, PlainAndQuotedFieldsAsRfc4180WritesThem) {
    const struct {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"1,2,,0315", {"1", "2", "", "0315"}},
        {",", {"", ""}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"\"\",\"\"", {"", ""}},
        {"x,\"2E25\"", {"x", "2E25"}},
        {"\"\"\"\"", {"\""}},
        // Text after a closing quote: the field as it stands.
        {"\"a\"b,c", {"\"a\"b", "c"}},
        // An unclosed quote takes the rest of the line.
        {"\"a,b", {"a,b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Fields(c.line), c.fields) << c.line;
}

TEST(CsvFields, TheLastFieldGivenTakesTheRestOfTheLine) {
    EXPECT_EQ(Fields("a,b,c,d", 2), (std::vector<std::string>{"a", "b,c,d"}));
    EXPECT_EQ(Fields("a,b", 1), (std::vector<std::string>{"a,b"}));
    EXPECT_EQ(Fields("a,b", 0), (std::vector<std::string>{}));
}

TEST(CsvFields, AQuotedFieldKeepsItsDoubledQuotesInItsView) {
    CsvField fields[2];
    ASSERT_EQ(SplitCsvLine("\"a\"\"b\",c", fields, 2), 2u);
    EXPECT_TRUE(fields[0].quoted);
    EXPECT_EQ(fields[0].text, "a\"\"b");
    EXPECT_FALSE(fields[1].quoted);
    EXPECT_EQ(fields[1].text, "c");
}

}  // namespace
