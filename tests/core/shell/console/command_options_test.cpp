// s12conv's command line: every option, flag or not, given at most once, and what a usage error
// shows of the arguments quoted as names are, whatever bytes they hold.
#include "shell/console/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/run/quoted_name.h"

namespace {

using s12conv::CommandOptions;
using s12conv::ConverterType;
using s12conv::ParseCommandLine;

std::vector<ConverterType> Types() {
    ConverterType calls;
    calls.name = "800";
    calls.has_table_layout = false;
    calls.answer_option = "--totals";
    calls.answer_names = "SOURCE...";
    ConverterType meters;
    meters.name = "803";
    meters.has_table_layout = true;
    meters.answer_option = "--diff";
    meters.answer_names = "OLD NEW";
    meters.answer_sources = 2;
    return {calls, meters};
}

std::string ErrorOf(const std::vector<std::string>& arguments) {
    CommandOptions options;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(Types(), arguments, options, error)) << arguments[0];
    return error;
}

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
        EXPECT_EQ(error.find(std::string("option '") + c.option + "' may be given only once"), 0u)
            << error;
    }
    // Given once, each is taken.
    CommandOptions options;
    std::string error;
    EXPECT_TRUE(
        ParseCommandLine(Types(), {"-q", "--csv", "800", "--each", "a", "b"}, options, error))
        << error;
}

// A value after a flag, or any argument that CLI11 quotes in its own message, is shown as names
// are: printable UTF-8 as it is, anything else in the shell's quoting.
TEST(CommandOptions, ValuesInUsageErrorsAreQuotedWhateverTheirBytes) {
    const std::string terminal_codes =
        "\xff\xc2\x9b"
        "2J";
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
        EXPECT_EQ(QuotedName(error), error) << "a byte shown unquoted: " << error;
    }
}

}  // namespace
