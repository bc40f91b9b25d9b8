// One source into one destination, in process, with a type of the test's own: the destination
// given or derived with the form's extension, the success and summary lines (none with -q), the
// destination refused before anything is written, a source that does not exist, a stop asked
// before the run begins.
#include "shell/console/single_conversion.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "shell/console/command_options.h"
#include "shell/files/utf8_path.h"
#include "shell/run/run_outcome.h"
#include "support/test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Blocks of 4 bytes, one line each: the block itself as a table, "N,block" as the CSV's rows.
class FourBytes final : public BlockConverter {
public:
    explicit FourBytes(OutputShape shape) : csv_(shape == OutputShape::kCsvRows) {}
    std::size_t BlockSize() const override { return 4; }
    bool OpeningLinesAfterBlockCount() const override { return true; }
    void WriteOpeningLines(LineWriter& out, LayoutChoice&) override {
        out.WriteLine(csv_ ? "n,block" : "head");
    }
    void BeginChunk(std::uint64_t first_block) override { blocks_ = first_block; }
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override {
        const std::string text(reinterpret_cast<const char*>(block), 4);
        out.WriteLine(csv_ ? std::to_string(++blocks_) + "," + text : text);
    }
    std::string_view ClosingLine() const override { return csv_ ? "" : "end"; }

private:
    bool csv_;
    std::uint64_t blocks_ = 0;
};

std::vector<s12conv::FileType> Types() {
    s12conv::FileType type;
    type.name = "4";
    type.description = "four bytes a block";
    type.conversion.records_per_block = 1;
    type.conversion.record_one = "quad";
    type.conversion.record_many = "quads";
    type.conversion.make = [](OutputShape shape) {
        return s12conv::ConverterForRun{std::make_unique<FourBytes>(shape), {}};
    };
    return {type};
}

TEST(SingleConversion, EachWayOfGivingTheDestinationAndEachEnding) {
    const std::vector<s12conv::FileType> types = Types();
    const std::string done = std::string("s12conv: ") + run_text::kDone + "\n";
    const std::string summary =
        "s12conv: converted 2 blocks, 2 quads; 1 byte after the last whole block not read\n";
    const struct {
        const char* what;
        std::vector<std::string> arguments;  // after the type; names in the test's folder
        int stop_signal;                     // asked before the run; 0: none
        int status;
        const char* dest;  // the file that holds the output, in the test's folder; "": none
        std::string output;
        std::string err;  // "DIR/" stands for the test's folder and a slash
    } cases[] = {
        {"given", {"a.dat", "out.txt"}, 0, 0, "out.txt", "head\r\nabcd\r\nefgh\r\nend",
         done + summary},
        {"derived", {"a.dat"}, 0, 0, "a.txt", "head\r\nabcd\r\nefgh\r\nend", done + summary},
        {"derived in the form's extension",
         {"--csv", "a.dat"},
         0,
         0,
         "a.csv",
         "n,block\r\n1,abcd\r\n2,efgh\r\n",
         done + summary},
        {"quiet", {"-q", "a.dat", "out.txt"}, 0, 0, "out.txt", "head\r\nabcd\r\nefgh\r\nend", ""},
        {"the source under another name",
         {"a.dat", "./a.dat"},
         0,
         2,
         "",
         "",
         "s12conv: DIR/a.dat would be converted into DIR/a.dat, which is that source itself\n"
         "Try 's12conv --help' for more information.\n"},
        {"no such source",
         {"none.dat", "out.txt"},
         0,
         1,
         "",
         "",
         std::string("s12conv: ") + run_text::kSourceNameWrong + "\ns12conv: DIR/none.dat: no such file\n"},
        {"a stop before the run",
         {"a.dat", "out.txt"},
         SIGTERM,
         128 + SIGTERM,
         "out.txt",
         "head\r\n",
         "s12conv: interrupted: DIR/out.txt holds 0 of 2 blocks\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(dir / "a.dat", "abcdefghi");  // 2 blocks and 1 byte
        std::vector<std::string> arguments = {"4"};
        for (const std::string& argument : c.arguments) {
            arguments.push_back(argument[0] == '-' ? argument : dir / argument);
        }
        s12conv::CommandOptions options;
        std::string error;
        ASSERT_TRUE(s12conv::ParseCommandLine(types, arguments, options, error)) << error;
        StopRequest stop;
        if (c.stop_signal != 0) stop.Request(c.stop_signal);
        std::ostringstream err;
        EXPECT_EQ(s12conv::ConvertOne(options, stop, s12conv::Reporter(err), {}), c.status);
        std::string said = c.err;
        for (std::size_t at; (at = said.find("DIR/")) != std::string::npos;) {
            said.replace(at, 4, dir / "");
        }
        EXPECT_EQ(err.str(), said);
        if (*c.dest != '\0') {
            EXPECT_EQ(ReadFile(dir / c.dest), c.output);
        }
        EXPECT_EQ(ReadFile(dir / "a.dat"), "abcdefghi");
    }
}

}  // namespace
