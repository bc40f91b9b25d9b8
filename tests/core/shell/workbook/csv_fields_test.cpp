// The fields of a CSV line as the workbook writer reads them.
#include "shell/workbook/csv_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each line is split and the whole vector compared, so the number of fields counts as well as
// their text: an empty line still gives one empty field.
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
    };
    // Shared by the cases and filled with more fields than any of them has, so entries left over
    // from an earlier call would show.
    std::vector<std::string> fields = {"left", "over", "from", "before", "and", "more"};
    for (const auto& c : cases) {
        SplitCsvLine(c.line, fields);
        EXPECT_EQ(fields, c.fields) << c.line;
    }
}

}  // namespace
