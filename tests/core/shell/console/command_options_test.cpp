// s12conv's command line: every option, flag or not, given at most once, and what a usage error
// shows of the arguments quoted as names are, whatever bytes they hold.
#include "shell/console/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/run/quoted_name.h"

namespace {

using s12conv::CommandOptions;
using s12conv::FileType;
using s12conv::ParseCommandLine;

// Two made-up types that differ in each thing the parser asks of a type: 800 has --totals, dates
// and statements but no table layout, while 803 has a table layout and --diff but neither dates
// nor statements. The expected texts below follow from these differences, so a field changed here
// changes which command lines are refused and with what words.
std::vector<FileType> Types() {
    FileType calls;
    calls.name = "800";
    // Makes --table a usage error for 800; the message then names the one type that has a table
    // layout, 803.
    calls.conversion.has_table_layout = false;
    calls.answer.option = "--totals";
    calls.answer.names = "SOURCE...";
    // The A-number 37004815 used with --statement below has these eight digits.
    calls.choice.number_width = 8;
    // Type 803 leaves this unset, and so --dates is refused for it with the reason that its
    // records have no date.
    calls.choice.has_dates = true;
    // The tests here parse and make no statement, so the function may return null. What counts is
    // that one is set: 803 has none, and --statement is refused for it.
    calls.statement.make = [](const std::string&, const std::vector<std::string>&,
                              const RecordChoice&, OutputShape) { return nullptr; };
    FileType meters;
    meters.name = "803";
    // The number 1234567 given with 803 below has this width, so its refusal comes from the
    // missing statement and not from the length of the number.
    meters.choice.number_width = 7;
    meters.conversion.has_table_layout = true;
    meters.answer.option = "--diff";
    // Shown as it stands in the usage errors: "--diff needs OLD NEW".
    meters.answer.names = "OLD NEW";
    // An exact count: one name after --diff is too few and three are too many, whereas --totals of
    // 800, which leaves this at its default, is given three sources below.
    meters.answer.sources = 2;
    // The order matters: the errors list "known types: 800, 803".
    return {calls, meters};
}

// Parses a command line that must be refused and returns its usage error. It uses EXPECT_FALSE
// because the ASSERT macros of GoogleTest return without a value and cannot stand in a function
// that returns a string; a line wrongly accepted is reported here and the caller's comparison
// still runs.
std::string ErrorOf(const std::vector<std::string>& arguments) {
    CommandOptions options;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(Types(), arguments, options, error)) << arguments[0];
    return error;
}

// The repeats are spread over the places where one could slip through: both before the type, one
// on each side of it, a short name with a long one, two letters in one argument (-qq), and a value
// joined by "=" with one given apart. The error names the long form: -o x with --output=y is
// reported as '--output'.
TEST(CommandOptions, EveryOptionMayBeGivenOnlyOnce) {
    const struct {
        std::vector<std::string> arguments;
        const char* option;
    } cases[] = {
        {{"--csv", "--csv", "800", "a.s12"}, "--csv"},
        {{"--xlsx", "800", "--xlsx", "a.s12"}, "--xlsx"},
        {{"-q", "--quiet", "800", "a.s12"}, "--quiet"},
        {{"-qq", "800", "a.s12"}, "--quiet"},
        {{"--table", "803", "--table", "m.s12"}, "--table"},
        {{"800", "--each", "--each", "a.s12"}, "--each"},
        {{"800", "--totals", "--totals", "a.s12"}, "--totals"},
        {{"803", "--diff", "a", "b", "--diff"}, "--diff"},
        {{"--html", "800", "--totals", "--html", "a"}, "--html"},
        {{"--statement", "800", "--statement", "37004815", "a"}, "--statement"},
        {{"--help", "-h"}, "--help"},
        {{"--version", "--version"}, "--version"},
        {{"-o", "x", "800", "--totals", "a", "--output=y"}, "--output"},
        {{"-j2", "--jobs", "3", "800", "--each", "a"}, "--jobs"},
        {{"-u", "800", "--update", "--each", "a"}, "--update"},
        {{"800", "--db", "s", "--db=t", "a"}, "--db"},
        {{"800", "--any-type", "--db", "s", "--any-type", "a"}, "--any-type"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.arguments);
        // Position 0 means that the error begins with this text; what follows it is left open.
        EXPECT_EQ(error.find(std::string("option '") + c.option + "' may be given only once"), 0u)
            << error;
    }
    // Given once, each is taken.
    CommandOptions options;
    std::string error;
    // The counterpart of the refusals: flags before the type and after it, each given once, are
    // accepted together.
    EXPECT_TRUE(
        ParseCommandLine(Types(), {"-q", "--csv", "800", "--each", "a", "b"}, options, error))
        << error;
}

// A value after a flag, or any argument that CLI11 quotes in its own message, is shown as names
// are: printable UTF-8 as it is, anything else in the shell's quoting.
TEST(CommandOptions, ValuesInUsageErrorsAreQuotedWhateverTheirBytes) {
    // The literal is in two pieces because a hex escape takes every hex digit that follows: in one
    // piece the 2 would join \x9b. The byte FF cannot occur in UTF-8, while C2 9B is well-formed
    // UTF-8 for a control character, so both reasons for quoting are met in one value.
    const std::string terminal_codes =
        "\xff\xc2\x9b"
        "2J";
    // Expected texts with odd bytes are built with QuotedName, so they check that the quoting is
    // applied and not how it looks. Plain values such as 'yes' are spelled out.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--each=" + terminal_codes, "800", "a"},
         "option '--each' takes no value, not " + QuotedName(terminal_codes)},
        {{"--csv=yes", "800", "a"}, "option '--csv' takes no value, not 'yes'"},
        {{"--update=1", "800", "--each", "a"}, "option '--update' takes no value, not '1'"},
        {{"800", "--any-type=no", "--db", "s", "a"},
         "option '--any-type' takes no value, not 'no'"},
        {{"800", "--totals=\x1b[31m", "a"},
         "option '--totals' takes no value, not " + QuotedName("\x1b[31m")},
        {{"--jobs=\xc2\x9b", "800", "--each", "a"},
         "--jobs: " + QuotedName("\xc2\x9b") + " is not a number of 1 or more"},
        {{"800", "a", "\xff.s12"},
         "DEST " + QuotedName("\xff.s12") +
             " has the extension of a charging file; to convert 'a' and " + QuotedName("\xff.s12") +
             " each into its own table, give --each or -t DIR"},
        {{"-\x9b", "800", "a"}, "unknown option " + QuotedName("-\x9b")},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.arguments);
        EXPECT_EQ(error, c.error);
        // QuotedName leaves printable text as it is, so a message that comes back unchanged holds
        // no raw byte in any part, not just in the value the case is about.
        EXPECT_EQ(QuotedName(error), error) << "a byte shown unquoted: " << error;
    }
}

// The form is read once from its table: the flag of a form or the name of a boxed table's
// encoding chooses it; two forms, --table or --encoding with a form that is no boxed table, and a
// form of answers for a conversion are refused.
TEST(CommandOptions, TheFormIsOneRowOfItsTable) {
    // In each row one of form and error is null, and that decides which half of the loop checks
    // it. With no option the form is CP866; the name of an encoding is matched whatever its case,
    // as utf-8 gives the row "UTF-8". The errors of --html name the answers the type has: --totals
    // and --statement for 800, --diff for 803.
    const struct {
        std::vector<std::string> arguments;
        const char* form;   // the row's option, when the arguments hold together
        const char* error;  // else the usage error
    } cases[] = {
        {{"800", "a"}, "CP866", nullptr},
        {{"--encoding=utf-8", "800", "a"}, "UTF-8", nullptr},
        {{"--encoding", "CP866", "803", "--table", "m"}, "CP866", nullptr},
        {{"--csv", "800", "a"}, "--csv", nullptr},
        {{"800", "--xlsx", "a"}, "--xlsx", nullptr},
        {{"--html", "800", "--totals", "a"}, "--html", nullptr},
        {{"--encoding=UTF-8", "803", "--diff", "a", "b"}, "UTF-8", nullptr},
        {{"--csv", "--xlsx", "800", "a"}, nullptr, "--csv and --xlsx cannot be given together"},
        {{"--xlsx", "--html", "800", "--totals", "a"},
         nullptr,
         "--xlsx and --html cannot be given together"},
        {{"--table", "--csv", "803", "m"}, nullptr, "--table and --csv cannot be given together"},
        {{"--table", "803", "--xlsx", "m"}, nullptr, "--table and --xlsx cannot be given together"},
        {{"--html", "--table", "803", "--diff", "a", "b"},
         nullptr,
         "--table and --html cannot be given together"},
        {{"--encoding=UTF-8", "--csv", "800", "a"},
         nullptr,
         "--encoding applies to the boxed table only (--csv is always UTF-8)"},
        {{"--xlsx", "--encoding=CP866", "800", "a"},
         nullptr,
         "--encoding applies to the boxed table only (--xlsx is always UTF-8)"},
        {{"--encoding=latin1", "800", "a"},
         nullptr,
         "--encoding: 'latin1' is not an encoding (UTF-8 or CP866)"},
        {{"--encoding"}, nullptr, "option '--encoding' needs a name (UTF-8 or CP866)"},
        {{"--html", "800", "a", "b.txt"},
         nullptr,
         "--html is a form of --totals and --statement only"},
        {{"--html", "803", "--each", "a"}, nullptr, "--html is a form of --diff only"},
    };
    for (const auto& c : cases) {
        // Adds the arguments to the message of any check that fails in this round, since the
        // checks themselves do not name their case.
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        CommandOptions options;
        std::string error;
        const bool read = ParseCommandLine(Types(), c.arguments, options, error);
        if (c.error != nullptr) {
            EXPECT_FALSE(read);
            EXPECT_EQ(error, c.error);
            // After a refusal the form is not looked at; only the refusal and its text are
            // checked.
            continue;
        }
        // An ASSERT ends the whole test, so later rows do not run. It is needed here because the
        // next lines use what a successful parse has set.
        ASSERT_TRUE(read) << error;
        ASSERT_NE(options.form, nullptr);
        // Both sides are C strings, so this compares their characters; EXPECT_EQ would compare the
        // pointers.
        EXPECT_STREQ(options.form->option, c.form);
    }
}

// Command lines that hold together, read in process: what each kind of run is given.
TEST(CommandOptions, EachKindOfRunIsReadWithItsNames) {
    // Kept in a variable for the whole test: options.type is a pointer read after the call, and it
    // must not reach into a list that ended with the call.
    const std::vector<FileType> types = Types();
    const struct {
        std::vector<std::string> arguments;
        const char* type;
        std::vector<std::string> names;  // after the type
        // The rows give these five in this order. Both --each and -t make a batch, and --totals
        // and --diff both count as an answer, whereas --statement has a flag of its own.
        bool batch, answer, statement, table, quiet;
        // Stays "-" unless -o is given. A destination named after the source, such as m.txt,
        // remains among the names.
        std::string output;
        // 0 stands for no --jobs given. It cannot come from the user, because "-j 0" is a usage
        // error.
        unsigned jobs;
    } cases[] = {
        {{"800", "a.s12"}, "800", {"a.s12"}, false, false, false, false, false, "-", 0},
        {{"-q", "803", "--table", "m.s12", "m.txt"},
         "803",
         {"m.s12", "m.txt"},
         false,
         false,
         false,
         true,
         true,
         "-",
         0},
        {{"800", "-", "-"}, "800", {"-", "-"}, false, false, false, false, false, "-", 0},
        {{"800", "-j", "3", "--each", "a", "b"},
         "800",
         {"a", "b"},
         true,
         false,
         false,
         false,
         false,
         "-",
         3},
        {{"803", "-tout", "a"}, "803", {"a"}, true, false, false, false, false, "-", 0},
        {{"800", "--totals", "a", "b", "-", "-o", "t.csv"},
         "800",
         {"a", "b", "-"},
         false,
         true,
         false,
         false,
         false,
         "t.csv",
         0},
        {{"803", "--diff", "old", "new"},
         "803",
         {"old", "new"},
         false,
         true,
         false,
         false,
         false,
         "-",
         0},
        {{"800", "--statement", "37004815", "a", "b"},
         "800",
         {"37004815", "a", "b"},
         false,
         false,
         true,
         false,
         false,
         "-",
         0},
        // After "--" every argument is a name.
        {{"800", "--", "-q.s12", "--csv"},
         "800",
         {"-q.s12", "--csv"},
         false,
         false,
         false,
         false,
         false,
         "-",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        CommandOptions options;
        std::string error;
        ASSERT_TRUE(ParseCommandLine(types, c.arguments, options, error)) << error;
        // Checked before the pointer is followed in the next line.
        ASSERT_NE(options.type, nullptr);
        EXPECT_EQ(options.type->name, c.type);
        // The first name is the file type itself, so it is skipped: "800 a.s12" leaves {"a.s12"}
        // to compare. The A-number of --statement is not taken out and stays in front of its
        // sources.
        EXPECT_EQ(std::vector<std::string>(options.names.begin() + 1, options.names.end()),
                  c.names);
        // A method and not a field: it tells whether the options read make the run a batch.
        EXPECT_EQ(options.Batch(), c.batch);
        EXPECT_EQ(options.answer, c.answer);
        EXPECT_EQ(options.statement, c.statement);
        EXPECT_EQ(options.table, c.table);
        EXPECT_EQ(options.quiet, c.quiet);
        EXPECT_EQ(options.output, c.output);
        EXPECT_EQ(options.jobs, c.jobs);
    }
}

// The usage errors of the names and the options that go with them, in process, each with its
// text.
TEST(CommandOptions, NamesThatDoNotHoldTogetherAreUsageErrors) {
    // Each row breaks one rule, from an empty command line to an option nobody knows. Two rows
    // show less obvious limits: the extension of a charging file is recognised in capitals too
    // (b.S12), and "-" may be one of the sources of --totals but not two of them.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{}, "missing file type (known types: 800, 803)"},
        {{"801", "a"}, "unknown file type '801' (known types: 800, 803)"},
        {{"800"}, "missing SOURCE"},
        {{"800", "a", "b", "c"},
         "too many arguments (many sources need --each or --target-directory)"},
        {{"800", "a.s12", "b.S12"},
         "DEST 'b.S12' has the extension of a charging file; to convert 'a.s12' and 'b.S12' each "
         "into its own table, give --each or -t DIR"},
        {{"800", "-"},
         "missing DEST: standard input has no name to derive one from (give a file or "
         "'-')"},
        {{"800", "--each", "a", "-"},
         "standard input ('-') cannot be a source of --each or --target-directory"},
        {{"800", "-o", "x", "a"}, "-o is an option of --totals, --diff and --statement only"},
        {{"800", "--table", "a"}, "--table is an option of type 803 only"},
        // The store: these types have none, and --any-type names it beside the answers.
        {{"800", "--db", "s.sqlite", "a"}, "--db does not apply to type 800"},
        {{"--any-type", "800", "a"},
         "--any-type is an option of --totals, --diff, --statement and --db only"},
        {{"800", "--diff", "a", "b"}, "--diff does not apply to type 800"},
        {{"803", "--totals", "a"}, "--totals does not apply to type 803"},
        {{"800", "--totals", "--diff", "a"}, "--totals and --diff cannot be given together"},
        {{"800", "--each", "-t", "out", "a"},
         "--each and --target-directory cannot be given together"},
        {{"800", "--target-directory=", "a"}, "option '--target-directory' needs a folder"},
        {{"800", "-j", "0", "--each", "a"}, "--jobs: '0' is not a number of 1 or more"},
        {{"803", "--diff", "a"}, "--diff needs OLD NEW"},
        {{"803", "--diff", "a", "b", "c"},
         "too many arguments: --diff takes OLD NEW (the destination is given with -o)"},
        {{"800", "--totals", "-", "a", "-"}, "standard input ('-') can be only one of the sources"},
        {{"800", "--totals", "--each", "a"},
         "--totals takes none of --table, --each, --target-directory and --jobs"},
        {{"800", "--totals", "-o", "", "a"}, "-o: the file name is empty"},
        {{"800", "--statement", "37004815"}, "--statement needs NUMBER SOURCE..."},
        {{"800", "--statement", "3700*", "a"},
         "--statement: '3700*' is not an A-number: a statement is made for one whole number, "
         "without '*'"},
        {{"800", "--statement", "--totals", "37004815", "a"},
         "--totals and --statement cannot be given together"},
        {{"803", "--statement", "1234567", "a"}, "--statement does not apply to type 803"},
        {{"803", "--dates", "0301-0331", "m"},
         "--dates does not apply to type 803 (its records have no date)"},
        {{"800", "--frobnicate", "a"}, "unknown option '--frobnicate'"},
    };
    for (const auto& c : cases) {
        // The whole text is compared, not just its beginning, so a change of wording in the parser
        // needs the same change in the row.
        EXPECT_EQ(ErrorOf(c.arguments), c.error) << testing::PrintToString(c.arguments);
    }
}

}  // namespace
