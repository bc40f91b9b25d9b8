// s12conv's help: the synopsis of every kind of run names every form of the table (the boxed
// table by --encoding); each form chosen by a flag has its lines among the options; every line
// fits a console of 80 columns; and the words the usage errors share.
#include "shell/console/usage_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/console/output_forms.h"

namespace {

using s12conv::FileType;

// The two types differ on purpose: only 800 has a statement and dates, only 803 a table layout,
// and both have an answer. A text expected for one type alone thus shows which setting brought it
// in.
std::vector<FileType> Types() {
    std::vector<FileType> types(2);
    types[0].name = "800";
    types[0].description = "calls into a table";
    types[0].answer.option = "--totals";
    types[0].answer.names = "SOURCE...";
    types[0].answer.help = "the sums";
    // It returns nullptr because no test here runs a statement; that it is set at all marks 800 as
    // having one.
    types[0].statement.make = [](const std::string&, const std::vector<std::string>&,
                                 const RecordChoice&, OutputShape) { return nullptr; };
    types[0].choice.has_dates = true;
    types[1].name = "803";
    types[1].description = "meters into a listing";
    types[1].conversion.has_table_layout = true;
    types[1].answer.option = "--diff";
    types[1].answer.names = "OLD NEW";
    types[1].answer.help = "two readings";
    return types;
}

TEST(UsageText, TheSynopsisNamesEveryFormAndEveryLineFits) {
    const std::string help = s12conv::UsageText(Types());
    // The cut rests on the wording: if "Converts " is not found, substr takes the whole help as
    // the synopsis.
    const std::string synopsis = help.substr(0, help.find("Converts "));
    // rfind from position 0 can match only at the very start, so this is a starts-with check.
    EXPECT_EQ(synopsis.rfind("Usage: s12conv [--quiet] [FORM] 800 SOURCE [DEST]\n", 0), 0u) << help;
    for (const char* line : {"s12conv [--quiet] [FORM] 803 [--table] SOURCE [DEST]\n",
                             "s12conv [--quiet] [FORM] [-j N] [-u] TYPE --each SOURCE...\n",
                             "s12conv [--quiet] [-j N] [--any-type] TYPE --db DB SOURCE...\n",
                             "s12conv [--quiet] [FORM] 803 --diff OLD NEW [-o DEST]\n",
                             "s12conv [--quiet] [FORM] 800 --statement NUMBER SOURCE...\n"}) {
        EXPECT_NE(synopsis.find(line), std::string::npos) << line;
    }
    for (const s12conv::OutputForm& form : s12conv::OutputForms()) {
        // Forms without a flag of their own share the one --encoding=NAME entry and need no option
        // line below.
        const std::string named = s12conv::ChosenByFlag(form) ? form.option : "--encoding=NAME";
        EXPECT_NE(synopsis.find(named), std::string::npos) << named << " not in\n" << synopsis;
        if (s12conv::ChosenByFlag(form)) {
            // The space after the name keeps a longer option with the same beginning from
            // matching.
            EXPECT_NE(help.find("\n  " + named + " "), std::string::npos) << named;
        }
    }
    // The padding counts: 2 + 6 + 12 characters put the help text at column 20.
    EXPECT_NE(help.find("  --diff            type 803: two readings\n"), std::string::npos);
    EXPECT_NE(help.find("--dates=MMDD-MMDD only the records of these days (type 800)\n"),
              std::string::npos);
    for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
        end = help.find('\n', start);
        // A last line without a newline is measured too; start then becomes size + 1 and ends the
        // loop.
        if (end == std::string::npos) end = help.size();
        EXPECT_LE(end - start, s12conv::kHelpWidth) << help.substr(start, end - start);
    }
}

TEST(UsageText, TheSharedWords) {
    const std::vector<FileType> types = Types();
    EXPECT_EQ(s12conv::TypeNames(types), "800, 803");
    EXPECT_EQ(s12conv::TypeNames(types, true), "803");
    EXPECT_EQ(s12conv::AnswerOptions(types), "--totals and --diff");
    // The statement option follows the answers of all types, although it belongs to the first
    // type.
    EXPECT_EQ(s12conv::AnswerOptions(types, true), "--totals, --diff and --statement");
    EXPECT_EQ(s12conv::AnswerOptions(types, true, "--db"),
              "--totals, --diff, --statement and --db");
    EXPECT_EQ(s12conv::Listed({"a"}, " or "), "a");
    EXPECT_EQ(s12conv::Listed({"a", "b", "c"}, " or "), "a, b or c");
    // The width is inclusive: "aaa bbb" is exactly 7 characters and stays on one line.
    EXPECT_EQ(s12conv::Wrapped("aaa bbb ccc", 7), "aaa bbb\nccc\n");
    // A word longer than the width, here 16 against 4, is left whole on its own line.
    EXPECT_EQ(s12conv::Wrapped("a-very-long-word b", 4), "a-very-long-word\nb\n");
}

}  // namespace
