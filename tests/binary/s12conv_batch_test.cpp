// s12conv with many sources: --each and -t DIR, N at a time, each output byte for byte that of
// a single run, a bad file among them, name clashes refused before anything is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/run/run_outcome.h"
#include "support/child_process.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;

// Runs the real s12conv and s12gen programs on files in a temporary folder and judges a batch from
// outside: exit status, error text and the files left behind. A test makes its sources with
// Generate, runs the batch in that folder, and where contents matter compares an output with what
// SingleRun gets for the same source and options. In these tests exit status 0 means nothing
// failed, 1 that a run failed, and 2 a usage error found before any conversion. Messages are
// mostly searched for with Contains, since several workers may finish in any order; whole error
// texts are compared where nothing else may be printed.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Makes a charging file of the given type; the same blocks and seed are used again where two files
// should be alike. The three extra bytes leave a tail after the last whole block, which the batch
// totals count. ASSERT_EQ leaves only this function when it fails, so the calling test goes on and
// shows further failures after it.
void Generate(const std::string& type, const std::string& name, int blocks, int seed) {
    const ProgramResult made =
        RunProgram(S12GEN_PATH, {type, name, "--blocks", std::to_string(blocks), "--extra", "3",
                                 "--seed", std::to_string(seed)});
    ASSERT_EQ(made.exit_status, 0) << made.err;
}

// What a single run writes for `source` with `options`.
std::string SingleRun(const std::vector<std::string>& options, const std::string& source,
                      const std::string& dest) {
    // The options go before the two names, and the result is read back from the file, not from
    // standard output. EXPECT_EQ is used because ASSERT_EQ cannot stand in a function that returns
    // a value; after a failed run whatever ReadFile gives is still returned.
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {source, dest});
    const ProgramResult single = RunProgram(S12CONV_PATH, arguments);
    EXPECT_EQ(single.exit_status, 0) << single.err;
    return ReadFile(dest);
}

TEST(S12convBatch, EveryOutputIsThatOfASingleRunAndABadFileStopsNoOther) {
    TempDir dir;
    // The names cover a lower-case extension, none, and an upper-case one, which must all lead to
    // the same kind of output name.
    const std::vector<std::string> names = {"A0001.s12", "A0002.s12", "A0003", "A0004.S12",
                                            "A0005.s12"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Block counts are 1, 41, 81, 121 and 161, 405 in all, so the files take unequal time and
        // the workers can finish out of order. The seed differs too, so that outputs swapped
        // between sources would show.
        Generate("800", dir / names[i], static_cast<int>(40 * i + 1), static_cast<int>(i));
    }
    // The reference tables get a folder of their own, as they have the same names as the batch's
    // outputs.
    ASSERT_EQ(::mkdir((dir / "single").c_str(), 0755), 0);
    struct Case {
        std::vector<std::string> options;
        const char* extension;
    };
    const Case cases[] = {{{"800"}, ".txt"}, {{"--csv", "800"}, ".csv"}};
    for (const Case& c : cases) {
        // One worker, fewer workers than the six sources, and more workers than sources.
        for (const char* jobs : {"1", "3", "8"}) {
            const std::string out = dir / (std::string("out-") + jobs + c.extension);
            ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
            std::vector<std::string> arguments = {"-j", jobs};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            // The missing source stands third, so that good files come both before and after it in
            // the list.
            arguments.insert(arguments.end(), {"-t", out, "A0001.s12", "A0002.s12", "missing.s12",
                                               "A0003", "A0004.S12", "A0005.s12"});
            const ProgramResult result = RunProgram(S12CONV_PATH, arguments, dir.Path());
            const std::string where = std::string("-j ") + jobs + " " + c.extension;
            // One failure is enough for status 1, though the other five sources are converted.
            EXPECT_EQ(result.exit_status, 1) << where << ": " << result.err;
            for (const std::string& name : names) {
                // For A0003 find gives npos, and substr then keeps the whole name: the stem is
                // A0003, as it is A0004 for A0004.S12.
                const std::string stem = name.substr(0, name.find('.'));
                EXPECT_TRUE(
                    Contains(result.err, "s12conv: " + name + ": " + run_text::kDone + "\n"))
                    << where << ": " << result.err;
                EXPECT_EQ(ReadFile(out + "/" + stem + c.extension),
                          SingleRun(c.options, dir / name, dir / ("single/" + stem + c.extension)))
                    << where << ", " << name;
            }
            EXPECT_TRUE(Contains(result.err, std::string("s12conv: missing.s12: ") +
                                                 run_text::kSourceNameWrong +
                                                 "\ns12conv: missing.s12: no such file\n"))
                << where << ": " << result.err;
            // One outcome line a file, two for the failed one, and the total at the end.
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 5 + 2 + 1) << where;
            // 405 blocks of 34 records make 13770 call records; the missing file adds nothing to
            // either number.
            const std::string total =
                std::string("s12conv: 5 files converted, 1 failed; 405 blocks, ") +
                "13770 call records (";
            EXPECT_TRUE(Contains(result.err, total)) << where << ": " << result.err;
            // Five converted files with three extra bytes each make 15.
            EXPECT_TRUE(Contains(result.err, "15 bytes after the last whole blocks not read\n"))
                << where << ": " << result.err;
            // A source that cannot be opened leaves no empty output behind.
            EXPECT_FALSE(std::filesystem::exists(out + "/missing" + c.extension));
        }
    }
}

TEST(S12convBatch, EachWritesBesideTheSources) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    // One source lies in the working folder and one below it, so an output put in the working
    // folder instead of beside its source would be missed at sub/M2.txt.
    Generate("803", dir / "M1.s12", 3, 1);
    Generate("803", dir / "sub/M2.s12", 4, 2);
    const ProgramResult result = RunProgram(
        S12CONV_PATH, {"-q", "803", "--table", "--each", "M1.s12", "sub/M2.s12"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // With -q a batch without failures prints nothing at all, not even the total.
    EXPECT_EQ(result.err, "");
    // The reference goes to 1.txt, not M1.txt: the two arguments may be evaluated in either order,
    // and a reference written over M1.txt would be compared with itself.
    EXPECT_EQ(ReadFile(dir / "M1.txt"),
              SingleRun({"803", "--table"}, dir / "M1.s12", dir / "1.txt"));
    EXPECT_EQ(ReadFile(dir / "sub/M2.txt"),
              SingleRun({"803", "--table"}, dir / "sub/M2.s12", dir / "2.txt"));
}

// A folder as a source stands for its charging files (any case of ".s12"), in name order, not
// those of its subfolders; a folder without one is a usage error that names it.
TEST(S12convBatch, AFolderStandsForTheChargingFilesInIt) {
    TempDir dir;
    // mkdir makes no parents, so "in" has to come before "in/deeper". The folder "empty" later
    // gets a text file: it is empty of charging files only.
    for (const char* folder : {"in", "in/deeper", "empty", "out"}) {
        ASSERT_EQ(::mkdir((dir / folder).c_str(), 0755), 0) << folder;
    }
    // B is made before A, so that name order differs from the order of creation.
    Generate("800", dir / "in/B.s12", 2, 1);
    Generate("800", dir / "in/A.S12", 1, 2);
    Generate("800", dir / "in/deeper/C.s12", 1, 3);
    WriteFile(dir / "in/notes.txt", "not a charging file");
    WriteFile(dir / "empty/notes.txt", "not a charging file");
    Generate("800", dir / "single.s12", 1, 4);
    const ProgramResult result =
        RunProgram(S12CONV_PATH, {"-j1", "800", "-t", "out", "in", "single.s12"}, dir.Path());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // One worker takes the sources in order: the folder's files by name, then the next source.
    const std::size_t a = result.err.find("s12conv: in/A.S12: ");
    const std::size_t b = result.err.find("s12conv: in/B.s12: ");
    const std::size_t single = result.err.find("s12conv: single.s12: ");
    // find gives npos, the largest value, for a missing line. A missing first or second line fails
    // one of the comparisons by itself, but a missing third would pass "b < single", hence the
    // last test.
    EXPECT_TRUE(a < b && b < single && single != std::string::npos) << result.err;
    EXPECT_TRUE(Contains(result.err, "3 files converted")) << result.err;
    for (const char* name : {"A", "B"}) {
        const std::string source =
            dir / (std::string("in/") + name + (name[0] == 'A' ? ".S12" : ".s12"));
        EXPECT_EQ(ReadFile(dir / (std::string("out/") + name + ".txt")),
                  SingleRun({"800"}, source, dir / "single.txt"))
            << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out/C.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out/notes.txt"));

    // Here the folder is written with a slash at its end, and --each puts the tables inside it,
    // beside the files it stands for.
    const ProgramResult each = RunProgram(S12CONV_PATH, {"-q", "800", "--each", "in/"}, dir.Path());
    EXPECT_EQ(each.exit_status, 0) << each.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "in/A.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "in/B.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "in/deeper/C.txt"));

    // The message repeats the folder as it was typed, with or without the slash. The good source
    // single.s12 in the same command does not save the run from the usage error.
    for (const char* folder : {"empty", "empty/"}) {
        const ProgramResult none =
            RunProgram(S12CONV_PATH, {"800", "-t", "out", folder, "single.s12"}, dir.Path());
        EXPECT_EQ(none.exit_status, 2) << none.err;
        EXPECT_EQ(none.err, std::string("s12conv: ") + folder +
                                ": the folder holds no charging file (*.s12)\n"
                                "Try 's12conv --help' for more information.\n");
    }
}

TEST(S12convBatch, NameClashesAreRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "a").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "b").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
    // Every file, y.txt and z.csv too, holds the same valid charging data. The last two can
    // therefore serve as sources, and an overwritten y.txt can be told from an untouched one at
    // the end of the test.
    for (const char* name : {"a/x.s12", "b/x.s12", "y.s12", "y.txt", "z.s12", "z.csv"}) {
        Generate("800", dir / name, 1, 1);
    }
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    // The clashes come first. a/x.s12 and b/x.s12 would both become out/x.txt; ./y.s12 is y.s12
    // spelled another way, so comparing names as typed would not find it; y.s12 would become
    // y.txt, itself a source. The rest are wrong options: a value that is missing, empty, zero or
    // no number, and an option given twice, even when once short and once long. The last case has
    // two sources without --each or -t, so the second name would be read as DEST.
    const Case cases[] = {
        {{"-t", "out", "a/x.s12", "y.s12", "b/x.s12"}, "would both be converted into"},
        {{"--each", "y.s12", "./y.s12"}, "would both be converted into"},
        {{"--each", "a/x.s12", "y.s12", "y.txt"}, "which is the source y.txt"},
        {{"--csv", "--each", "z.s12", "z.csv"}, "which is the source z.csv"},
        {{"--each", "-", "y.s12"}, "standard input"},
        {{"--each", "-t", "out", "y.s12"}, "cannot be given together"},
        {{"--csv", "--each", "y.s12", "--table"}, "--table"},
        {{"-j", "0", "--each", "y.s12"}, "--jobs: '0' is not a number of 1 or more"},
        {{"--jobs=x", "--each", "y.s12"}, "--jobs: 'x' is not a number of 1 or more"},
        {{"-t", "out"}, "missing SOURCE"},
        {{"-t"}, "option '-t' needs a folder"},
        {{"-t", "out", "-t", "out", "y.s12"}, "option '-t' may be given only once"},
        {{"--target-directory=", "y.s12"}, "option '--target-directory' needs a folder"},
        {{"--jobs=", "--each", "y.s12"}, "option '--jobs' needs a number of 1 or more"},
        {{"--each", "y.s12", "-j"}, "option '-j' needs a number of 1 or more"},
        {{"-j", "1", "--jobs=2", "--each", "y.s12"}, "option '--jobs' may be given only once"},
        {{"y.s12", "z.s12"},
         "DEST 'z.s12' has the extension of a charging file; to convert 'y.s12' and 'z.s12' "
         "each into its own table, give --each or -t DIR"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"800"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult result = RunProgram(S12CONV_PATH, arguments, dir.Path());
        EXPECT_EQ(result.exit_status, 2) << c.reason << ": " << result.err;
        EXPECT_TRUE(Contains(result.err, c.reason)) << result.err;
        EXPECT_TRUE(Contains(result.err, "Try 's12conv --help'")) << result.err;
        // The folder is shared by all cases, so it must still be empty after each one.
        EXPECT_TRUE(std::filesystem::is_empty(dir / "out")) << c.reason;
        // y.txt.txt is the name that source would get if .txt were added to its whole name.
        EXPECT_FALSE(std::filesystem::exists(dir / "y.txt.txt")) << c.reason;
    }
    // y.s12 and y.txt were made alike, so they stay equal only if no case wrote a table over
    // y.txt.
    EXPECT_EQ(ReadFile(dir / "y.txt"), ReadFile(dir / "y.s12"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a/x.txt"));
}

TEST(S12convBatch, OneProgressBarOnATerminalClearedBeforeEachFilesLines) {
    TempDir dir;
    // Files of 2000 blocks keep the two workers busy for a while, so the bar has time to be drawn
    // between the outcome lines.
    for (const char* name : {"a.s12", "b.s12", "c.s12"}) Generate("800", dir / name, 2000, 3);
    testing_support::ChildSettings settings;
    settings.working_dir = dir.Path();
    settings.error_terminal = true;
    testing_support::ChildProcess child(
        S12CONV_PATH, {"800", "-j", "2", "--each", "a.s12", "b.s12", "c.s12"}, settings);
    const ProgramResult result = child.Wait();
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // rfind from position 0 can match only at the start, so this asks whether the output begins
    // with the bar.
    EXPECT_EQ(result.err.rfind("\rs12conv: [", 0), 0u) << result.err;  // at once, at 0%
    // A return to the line's start, 56 spaces over the old bar, and another return, so that the
    // next text starts in the first column.
    const std::string cleared = "\r" + std::string(56, ' ') + "\r";
    for (const char* name : {"a.s12", "b.s12", "c.s12"}) {
        const std::string line = std::string("s12conv: ") + name + ": " + run_text::kDone + "\n";
        const std::size_t at = result.err.find(line);
        ASSERT_NE(at, std::string::npos) << result.err;
        // An outcome line follows either the clearing text or the end of another line, as two may
        // come with no bar drawn between them. The size test has to come first: without it the
        // subtraction would wrap round for a line near the start.
        EXPECT_TRUE((at >= cleared.size() &&
                     result.err.compare(at - cleared.size(), cleared.size(), cleared) == 0) ||
                    (at > 0 && result.err[at - 1] == '\n'))
            << result.err;
    }
    EXPECT_NE(result.err.find("s12conv: 3 files converted, 0 failed"), std::string::npos);
}

// Said once, as a usage error, however many sources there are, and with --quiet too.
TEST(S12convBatch, AMissingTargetFolderIsOneUsageError) {
    TempDir dir;
    Generate("800", dir / "x.s12", 1, 1);
    Generate("800", dir / "y.s12", 1, 2);
    // --csv stands for a run that is not quiet; the expected text is the same for both.
    for (const char* quiet : {"-q", "--csv"}) {
        const ProgramResult result =
            RunProgram(S12CONV_PATH, {quiet, "800", "-t", "nowhere", "x.s12", "y.s12"}, dir.Path());
        EXPECT_EQ(result.exit_status, 2);
        // The whole text is compared, so a message repeated for the second source would fail here.
        EXPECT_EQ(result.err,
                  "s12conv: target folder nowhere: no such folder\n"
                  "Try 's12conv --help' for more information.\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

// A failed write, whether behind the run or at once, fails only that file's run: no file may
// grow past 1.5 MB, which x's table (300 blocks) stays under and y's (1000 blocks) passes.
TEST(S12convBatch, ADestinationThatCannotBeWrittenFailsOnlyItsOwnRun) {
    TempDir dir;
    Generate("800", dir / "x.s12", 300, 1);  // more than one buffer of the table
    Generate("800", dir / "y.s12", 1000, 2);
    // Once with both files on a single worker, where x's run comes before y's failing one, and
    // once with two workers.
    for (const char* jobs : {"1", "2"}) {
        const ProgramResult result = testing_support::RunWithFileSizeLimit(
            S12CONV_PATH, {"800", "-j", jobs, "--each", "x.s12", "y.s12"}, dir.Path(), 1500000);
        EXPECT_EQ(result.exit_status, 1) << jobs;
        EXPECT_TRUE(Contains(result.err, std::string("s12conv: x.s12: ") + run_text::kDone))
            << jobs << ": " << result.err;
        // The second line names the destination by its full path, although the source was given as
        // a relative name; "File too large" is the system's text for EFBIG.
        EXPECT_TRUE(Contains(result.err, std::string("s12conv: y.s12: ") + run_text::kFailed +
                                             "\ns12conv: " + (dir / "y.txt") +
                                             ": write: File too large\n"))
            << jobs << ": " << result.err;
        EXPECT_TRUE(Contains(result.err, "1 file converted, 1 failed")) << result.err;
        // The reference run is made without the size limit.
        EXPECT_EQ(ReadFile(dir / "x.txt"), SingleRun({"800"}, dir / "x.s12", dir / "single.txt"))
            << jobs;
    }
}

// Run where the current folder has gone, a batch whose names need it fails before any run,
// whether the destinations need it too or not.
TEST(S12convBatch, NoCurrentFolderFailsBeforeAnyRun) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string named;  // the name that needed the current folder
    };
    // With an absolute target folder the first source is the name that fails; with a relative one
    // it is the destination out/a.txt. None of the sources exists, which must not be what is
    // reported.
    const Case cases[] = {
        {{"800", "-t", dir / "out", "a.s12", "b.s12"}, "a.s12"},
        {{"800", "-t", "out", "a.s12"}, "out/a.txt"},
        {{"800", "--each", "a.s12"}, "a.s12"},
    };
    for (const Case& c : cases) {
        // Made afresh for each case, because the child's settings have it removed; mkdir would
        // fail if it were still there.
        ASSERT_EQ(::mkdir((dir / "gone").c_str(), 0755), 0);
        testing_support::ChildSettings settings;
        settings.working_dir = dir / "gone";
        settings.working_dir_removed = true;
        testing_support::ChildProcess child(S12CONV_PATH, c.arguments, settings);
        const ProgramResult result = child.Wait();
        // Status 1, not 2: the command itself is well formed.
        EXPECT_EQ(result.exit_status, 1) << c.named << ": " << result.err;
        // One line is the whole output, also for the case with two sources, and no total follows
        // it.
        EXPECT_EQ(result.err, "s12conv: " + c.named +
                                  ": find the current folder for: No such file or directory\n");
        EXPECT_TRUE(std::filesystem::is_empty(dir / "out")) << c.named;
    }
}

// -u: a source whose destination is there and not older than it is skipped, as cp -u skips it,
// and counted; a newer source or a missing destination is converted.
TEST(S12convBatch, UpdateSkipsTheSourcesWhoseDestinationsAreNotOlder) {
    TempDir dir;
    Generate("800", dir / "A0001.s12", 3, 1);
    Generate("800", dir / "A0002.s12", 4, 2);
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
    // Both runs use this same command, so only the files' times can make the second behave
    // differently.
    const std::vector<std::string> batch = {"-u", "800", "-t", "out", "A0001.s12", "A0002.s12"};
    const ProgramResult first = RunProgram(S12CONV_PATH, batch, dir.Path());
    EXPECT_EQ(first.exit_status, 0) << first.err;
    // With -u the total has a third number, for skipped files, which is there even when it is 0.
    EXPECT_TRUE(
        Contains(first.err, "s12conv: 2 files converted, 0 skipped (up to date), 0 failed;"))
        << first.err;
    // Kept to compare with the table made again by the second run.
    const std::string table = ReadFile(dir / "out/A0002.txt");
    // A0002.s12 made newer than its table; A0001.txt made older than nothing else changes.
    const auto later =
        std::filesystem::last_write_time(dir / "out/A0002.txt") + std::chrono::hours(1);
    std::filesystem::last_write_time(dir / "A0002.s12", later);
    // The content is replaced so that a new conversion can be seen, but writing also renews the
    // file's time, so the time has to be set after it and not before.
    WriteFile(dir / "out/A0002.txt", "old");
    // One second older than the source, yet still nearly an hour ahead of the clock: only the
    // comparison between the two files can decide.
    std::filesystem::last_write_time(dir / "out/A0002.txt", later - std::chrono::seconds(1));
    const ProgramResult again = RunProgram(S12CONV_PATH, batch, dir.Path());
    EXPECT_EQ(again.exit_status, 0) << again.err;
    EXPECT_TRUE(Contains(again.err, "s12conv: A0001.s12: skipped: up to date\n")) << again.err;
    // Only the 4 blocks of A0002.s12 are counted; the 3 of the skipped A0001.s12 are not.
    EXPECT_TRUE(Contains(again.err,
                         "s12conv: 1 file converted, 1 skipped (up to date), 0 failed; "
                         "4 blocks,"))
        << again.err;
    EXPECT_EQ(ReadFile(dir / "out/A0002.txt"), table);
    // --each the same way, and quiet: nothing printed for a skipped file.
    EXPECT_EQ(RunProgram(S12CONV_PATH, {"-q", "-u", "800", "--each", "A0001.s12"}, dir.Path()).err,
              "");
    // The run just before made A0001.txt, as it was missing. The new content is written after the
    // source, so the file is not older, and it survives only if the next run skips the source.
    WriteFile(dir / "A0001.txt", "kept");
    const ProgramResult each =
        RunProgram(S12CONV_PATH, {"-q", "-u", "800", "--each", "A0001.s12"}, dir.Path());
    EXPECT_EQ(each.exit_status, 0);
    EXPECT_EQ(each.err, "");
    EXPECT_EQ(ReadFile(dir / "A0001.txt"), "kept");
}

}  // namespace
