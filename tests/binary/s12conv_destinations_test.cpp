// Every output's destination by the real s12conv: the answers and the workbooks, replaced at
// commit, and the tables and the CSV, written in place, held against each other; refused for
// the streams and the files they are made of; stopped and killed while they are made; what a
// replaced destination keeps; and every file flushed to the disk before its success is said
// (seen, and failed, through strace).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "binary/generated_source.h"
#include "printed_messages.h"
#include "support/child_process.h"
#include "support/held_files.h"
#include "support/program_runner.h"
#include "support/test_support.h"

namespace {

using testing_support::ChildProcess;
using testing_support::ChildSettings;
using testing_support::HeldByChild;
using testing_support::HeldProgram;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WriteFile;
using namespace std::chrono_literals;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The own names in a folder, in order.
std::vector<std::string> NamesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Unfinished(const std::string& dir) {
    const std::vector<std::string> names = NamesIn(dir);
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return Contains(name, ".orvane-unfinished");
    });
}

// A descriptor closed at the end of the scope.
struct Descriptor {
    int fd;
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Call-record files made by s12gen (as the answers take them: of their type): calls.s12 of 3
// blocks, big.s12 of 300 (for a bar to be drawn) and, for a --totals that takes a moment,
// many.s12 of 4096 blocks with an A-number nearly for each call; meters.s12 of 2 blocks.
struct Sources {
    TempDir dir;
    std::string calls;
    Sources() {
        calls = ReadFile(GeneratedSource(dir, "calls.s12", "800", 3, 7));
        GeneratedSource(dir, "big.s12", "800", 300, 7, 2);
        GeneratedSource(dir, "meters.s12", "803", 2, 7);
    }
    void MakeMany() const {
        const ProgramResult made =
            RunProgram(S12GEN_PATH, {"800", dir / "many.s12", "--blocks", "4096"});
        ASSERT_EQ(made.exit_status, 0) << made.err;
    }
    // The answer's CSV of calls.s12.
    std::string TotalsCsv() const {
        const ProgramResult totals =
            RunProgram(S12CONV_PATH, {"-q", "--csv", "800", "--totals", dir / "calls.s12"});
        EXPECT_EQ(totals.exit_status, 0) << totals.err;
        return totals.out;
    }
    ProgramResult Run(const std::vector<std::string>& arguments) const {
        return RunProgram(S12CONV_PATH, arguments, dir.Path(), 30s);
    }
};

// A run that writes a destination holds it against every other run onto it, whatever the
// kinds: a conversion into a workbook (held at its first progress bar) against an answer and a
// second conversion, an answer (held reading its standard input) against a conversion.
TEST(S12convDestinations, AnAnswerAndAConversionHoldTheirDestinationAgainstEachOther) {
    const Sources s;
    {
        HeldProgram first(S12CONV_PATH, {"--xlsx", "800", "big.s12", "same.xlsx"}, s.dir.Path());
        ASSERT_TRUE(HeldByChild(s.dir / "same.xlsx.orvane-unfinished"));
        const ProgramResult answer =
            s.Run({"-q", "--xlsx", "800", "--totals", "calls.s12", "-o", "same.xlsx"});
        EXPECT_EQ(answer.exit_status, 1) << answer.err;
        EXPECT_EQ(answer.err,
                  "s12conv: " + (s.dir / "same.xlsx") + ": create: in use by another conversion\n");
        const ProgramResult second = s.Run({"-q", "--xlsx", "800", "calls.s12", "same.xlsx"});
        EXPECT_EQ(second.exit_status, 1) << second.err;
        EXPECT_TRUE(Contains(second.err, "create: in use by another conversion")) << second.err;
        EXPECT_TRUE(first.Running());
        const ProgramResult done = first.Release();
        EXPECT_EQ(done.exit_status, 0) << done.err;
        EXPECT_EQ(ReadFile(s.dir / "same.xlsx").substr(0, 2), "PK");
    }
    {
        ChildSettings settings;
        settings.working_dir = s.dir.Path();
        settings.input_pipe = true;
        ChildProcess answer(S12CONV_PATH, {"-q", "--csv", "800", "--totals", "-", "-o", "same.csv"},
                            settings);
        answer.Write(s.calls);
        ASSERT_TRUE(answer.WaitUntilInputTaken(20s));
        const ProgramResult conversion = s.Run({"-q", "--csv", "800", "calls.s12", "same.csv"});
        EXPECT_EQ(conversion.exit_status, 1) << conversion.err;
        EXPECT_TRUE(Contains(conversion.err, "same.csv: create: in use by another conversion"))
            << conversion.err;
        answer.CloseInput();
        const ProgramResult done = answer.Wait(20s);
        EXPECT_EQ(done.exit_status, 0) << done.err;
        EXPECT_EQ(ReadFile(s.dir / "same.csv"), s.TotalsCsv());
    }
    EXPECT_FALSE(Unfinished(s.dir.Path()));
}

// "-" is the file behind its stream: standard input that is the destination, standard output
// that is a source, are refused before anything is written.
TEST(S12convDestinations, AStandardStreamIsTheFileBehindIt) {
    const Sources s;
    WriteFile(s.dir / "M0301", s.calls);
    WriteFile(s.dir / "A0001", s.calls);
    const struct {
        std::vector<std::string> arguments;
        std::string input;   // standard input: this file
        std::string output;  // standard output: appended to this file
        std::string said;
    } cases[] = {
        {{"--csv", "800", "--totals", "-", "-o", "A0001"},
         "A0001",
         "",
         "s12conv: standard input would be converted into " + (s.dir / "A0001") +
             ", which is the file on standard input\n"},
        {{"--csv", "803", "--diff", "-", "meters.s12", "-o", "M0301"},
         "M0301",
         "",
         "which is the file on standard input\n"},
        {{"--csv", "800", "--totals", "calls.s12"},
         "",
         "calls.s12",
         "s12conv: calls.s12 would be converted into standard output, which is that source "
         "itself\n"},
        {{"800", "calls.s12", "-"}, "", "calls.s12", "which is that source itself\n"},
    };
    for (const auto& c : cases) {
        ChildSettings settings;
        settings.working_dir = s.dir.Path();
        if (!c.input.empty()) settings.input_file = s.dir / c.input;
        const Descriptor appended(
            c.output.empty() ? -1 : ::open((s.dir / c.output).c_str(), O_WRONLY | O_APPEND));
        settings.output_descriptor = appended.fd;
        ChildProcess child(S12CONV_PATH, c.arguments, settings);
        const ProgramResult result = child.Wait(20s);
        EXPECT_EQ(result.exit_status, 2) << result.err;
        EXPECT_TRUE(Contains(result.err, c.said)) << result.err;
        EXPECT_EQ(ReadFile(s.dir / "M0301"), s.calls);
        EXPECT_EQ(ReadFile(s.dir / "A0001"), s.calls);
        EXPECT_EQ(ReadFile(s.dir / "calls.s12"), s.calls);
    }
}

// The first stop signal ends an answer at any point, the destination left as it was and
// nothing left beside it: while it reads, while it finishes and writes (its input ended a
// moment before), in a workbook too, and while its reader takes nothing. A second one still
// leaves nothing; a kill leaves the unfinished file, which the next run takes over.
TEST(S12convDestinations, AStopAtAnyPointLeavesTheDestinationAsItWas) {
    const Sources s;
    s.MakeMany();
    const std::string many = ReadFile(s.dir / "many.s12");
    const std::string dest = s.dir / "out.csv";
    const auto answer = [&](const std::vector<std::string>& form) {
        std::vector<std::string> arguments = form;
        arguments.insert(arguments.end(), {"800", "--totals", "-", "-o", "out.csv"});
        ChildSettings settings;
        settings.working_dir = s.dir.Path();
        settings.input_pipe = true;
        return std::make_unique<ChildProcess>(S12CONV_PATH, arguments, settings);
    };
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        WriteFile(dest, "old");
        auto reading = answer({"--csv"});
        reading->Write(many.substr(0, 2048 * 10));
        ASSERT_TRUE(reading->WaitUntilInputTaken(20s));
        reading->Signal(signal);
        EXPECT_TRUE(reading->WaitForError("interrupted", 20s)) << signal;
        const ProgramResult result = reading->Wait(20s);
        EXPECT_EQ(result.exit_status, 128 + signal) << result.err;
        EXPECT_EQ(result.err,
                  "s12conv: interrupted while reading standard input; nothing written\n");
        EXPECT_EQ(ReadFile(dest), "old") << signal;
        EXPECT_FALSE(Unfinished(s.dir.Path())) << signal;
    }
    for (const char* form : {"--csv", "--xlsx"}) {
        WriteFile(dest, "old");
        auto finishing = answer({form});
        finishing->Write(many);
        ASSERT_TRUE(finishing->WaitUntilInputTaken(20s));
        finishing->CloseInput();  // the reading ends, and the answer is finished and written
        finishing->Signal(SIGTERM);
        const ProgramResult result = finishing->Wait(20s);
        EXPECT_EQ(result.exit_status, 143) << form << ": " << result.err;
        EXPECT_TRUE(Contains(result.err, "s12conv: interrupted")) << result.err;
        EXPECT_EQ(ReadFile(dest), "old") << form;
        EXPECT_FALSE(Unfinished(s.dir.Path())) << form;
    }
    {
        // Standard output a pipe that the test holds and never reads.
        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        const Descriptor reader(pipe_ends[0]), writer(pipe_ends[1]);
        ChildSettings settings;
        settings.working_dir = s.dir.Path();
        settings.output_descriptor = writer.fd;
        ChildProcess blocked(S12CONV_PATH, {"--csv", "800", "--totals", "many.s12"}, settings);
        // Once the pipe holds bytes that do not grow for a while, the answer waits for its
        // reader.
        int held = 0, steady = 0;
        for (int waited = 0; waited < 2000 && steady < 20; ++waited) {
            std::this_thread::sleep_for(10ms);
            int now = 0;
            ASSERT_EQ(::ioctl(reader.fd, FIONREAD, &now), 0);
            steady = now > 0 && now == held ? steady + 1 : 0;
            held = now;
        }
        ASSERT_EQ(steady, 20) << "the pipe was not filled";
        blocked.Signal(SIGTERM);
        const ProgramResult result = blocked.Wait(10s);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_status, 143) << result.err;
        EXPECT_EQ(result.err,
                  "s12conv: interrupted while writing standard output; the answer is not whole\n");
    }
    {
        // Two signals a moment apart once the reading has ended: the first ends the answer, or
        // the second the program; either way nothing is left.
        WriteFile(dest, "old");
        auto twice = answer({"--csv"});
        twice->Write(many);
        ASSERT_TRUE(twice->WaitUntilInputTaken(20s));
        twice->CloseInput();
        twice->Signal(SIGTERM);
        std::this_thread::sleep_for(20ms);
        twice->Signal(SIGTERM);
        const ProgramResult result = twice->Wait(20s);
        EXPECT_TRUE(result.exit_status == 143 || twice->TermSignal() == SIGTERM)
            << result.exit_status << " " << result.err;
        EXPECT_EQ(ReadFile(dest), "old");
        EXPECT_FALSE(Unfinished(s.dir.Path()));
    }
    {
        // A kill leaves the unfinished file, which says what it is.
        WriteFile(dest, "old");
        auto killed = answer({"--csv"});
        killed->Write(s.calls);
        ASSERT_TRUE(killed->WaitUntilInputTaken(20s));
        killed->Signal(SIGKILL);
        killed->Wait(20s);
        EXPECT_EQ(killed->TermSignal(), SIGKILL);
        EXPECT_EQ(ReadFile(dest), "old");
        EXPECT_EQ(NamesIn(s.dir.Path()).back(), "out.csv.orvane-unfinished");
    }
    const ProgramResult next = s.Run({"-q", "--csv", "800", "--totals", "calls.s12", "-o", dest});
    EXPECT_EQ(next.exit_status, 0) << next.err;
    EXPECT_EQ(ReadFile(dest), s.TotalsCsv());
    EXPECT_FALSE(Unfinished(s.dir.Path()));
}

// A workbook of a conversion is replaced at commit too: a kill leaves the destination as it was.
TEST(S12convDestinations, AKilledWorkbookConversionLeavesTheDestination) {
    const Sources s;
    WriteFile(s.dir / "big.xlsx", "old");
    HeldProgram run(S12CONV_PATH, {"--xlsx", "800", "big.s12"}, s.dir.Path());
    ASSERT_TRUE(HeldByChild(s.dir / "big.xlsx"));
    run.Signal(SIGKILL);
    run.Release();
    EXPECT_EQ(ReadFile(s.dir / "big.xlsx"), "old");
    EXPECT_TRUE(std::filesystem::exists(s.dir / "big.xlsx.orvane-unfinished"));
}

// A replaced destination keeps its mode and, for root, its owner; one with other hard links is
// refused (each name keeps the old content), as is one that the user may not write, even where
// the folder would let it be replaced.
TEST(S12convDestinations, AReplacedDestinationKeepsWhatItWasOrIsRefused) {
    const Sources s;
    const std::string dest = s.dir / "t.csv";
    WriteFile(dest, "old");
    ASSERT_EQ(::chmod(dest.c_str(), 0600), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(dest.c_str(), 65534, 65534), 0);
    }
    ProgramResult result = s.Run({"-q", "--csv", "800", "--totals", "calls.s12", "-o", "t.csv"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    struct stat info {};
    ASSERT_EQ(::stat(dest.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
    EXPECT_EQ(ReadFile(dest), s.TotalsCsv());

    WriteFile(dest, "old");
    ASSERT_EQ(::link(dest.c_str(), (s.dir / "other.csv").c_str()), 0);
    result = s.Run({"-q", "--xlsx", "800", "--totals", "calls.s12", "-o", "t.csv"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "s12conv: " + dest +
                              ": create: has 2 hard links; replacing it would leave the others "
                              "with the old content\n");
    EXPECT_EQ(ReadFile(dest), "old");
    EXPECT_EQ(ReadFile(s.dir / "other.csv"), "old");

    // As a user without root rights: a read-only destination in a folder the user may write.
    TempDir open_dir;
    const std::string program = testing_support::CopyForEveryone(S12CONV_PATH, open_dir);
    ASSERT_EQ(::chmod(open_dir.Path().c_str(), 0777), 0);
    WriteFile(open_dir / "calls.s12", s.calls);
    WriteFile(open_dir / "read-only.csv", "old");
    ASSERT_EQ(::chmod((open_dir / "read-only.csv").c_str(), 0444), 0);
    const auto unprivileged = testing_support::RunUnprivileged(
        program, {"-q", "--csv", "800", "--totals", open_dir / "calls.s12", "-o",
                  open_dir / "read-only.csv"});
    if (!unprivileged) GTEST_SKIP() << "running as root and cannot become the user nobody";
    EXPECT_EQ(unprivileged->exit_status, 1);
    EXPECT_EQ(unprivileged->err,
              "s12conv: " + (open_dir / "read-only.csv") + ": create: Permission denied\n");
    EXPECT_EQ(ReadFile(open_dir / "read-only.csv"), "old");
}

// The smaller rules: one file given twice as a source; a destination whose name is near the
// longest a name may be; a destination that is standard output by another name; the bytes
// after the last whole block of the answers' sources.
TEST(S12convDestinations, NamesSpelledTwiceLongOrByLinksAndBytesNotRead) {
    const Sources s;
    // Whole blocks, and 800 bytes more.
    WriteFile(s.dir / "cut.s12", s.calls.substr(0, 3 * 2048) + std::string(800, '\x40'));
    const std::string meters = ReadFile(s.dir / "meters.s12").substr(0, 2 * 1600);
    WriteFile(s.dir / "old.s12", meters);
    WriteFile(s.dir / "new.s12", meters + std::string(800, '\x40'));
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } twice[] = {
        {{"800", "--totals", "calls.s12", "./calls.s12"},
         "s12conv: calls.s12 and ./calls.s12 are one file: a source may be given only once\n"},
        {{"803", "--diff", "meters.s12", s.dir / "meters.s12"}, "are one file"},
    };
    for (const auto& c : twice) {
        const ProgramResult result = s.Run(c.arguments);
        EXPECT_EQ(result.exit_status, 2) << result.err;
        EXPECT_TRUE(Contains(result.err, c.said)) << result.err;
        EXPECT_EQ(result.out, "");
    }

    const std::string long_name(250, 'x');
    ProgramResult result = s.Run({"-q", "--csv", "800", "--totals", "calls.s12", "-o", long_name});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(ReadFile(s.dir / long_name), s.TotalsCsv());
    EXPECT_FALSE(Unfinished(s.dir.Path()));

    ChildSettings settings;
    settings.working_dir = s.dir.Path();
    settings.output_pipe = true;
    ChildProcess to_pipe(S12CONV_PATH,
                         {"-q", "--csv", "800", "--totals", "calls.s12", "-o", "/dev/stdout"},
                         settings);
    result = to_pipe.Wait(20s);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, s.TotalsCsv());

    result = s.Run({"--csv", "800", "--totals", "cut.s12"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_TRUE(Contains(result.err, "; 800 bytes after the last whole block not read\n"))
        << result.err;
    result = s.Run({"--csv", "803", "--diff", "old.s12", "new.s12"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_TRUE(Contains(result.err, "; 800 bytes after the last whole blocks not read\n"))
        << result.err;
}

// Through strace: every calls made to flush a file to the disk, and the same calls made to fail.
class S12convFlushes : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
    }

    // s12conv run under strace, its calls of `calls` logged (with the files of descriptors), or
    // each of `failing` made to fail with EIO.
    ProgramResult Traced(const std::vector<std::string>& arguments, const std::string& failing = "",
                         const std::string& output = "") {
        std::vector<std::string> traced = {"-f", "-qq", "-y", "-o", s.dir / "trace"};
        traced.insert(traced.end(),
                      {"-e", "trace=fdatasync,fsync,rename,renameat,renameat2,write"});
        if (!failing.empty()) {
            traced.insert(traced.end(), {"-e", "inject=" + failing + ":error=EIO"});
        }
        // A sanitized build's leak check cannot run under ptrace.
        const char* asan = std::getenv("ASAN_OPTIONS");
        traced.insert(traced.end(),
                      {"-E", std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0"});
        traced.push_back(S12CONV_PATH);
        traced.insert(traced.end(), arguments.begin(), arguments.end());
        ChildSettings settings;
        settings.working_dir = s.dir.Path();
        settings.output_file = output;
        ChildProcess child("/usr/bin/strace", traced, settings);
        return child.Wait(60s);
    }
    // The place in the trace of the first line that matches `pattern`; npos when none does.
    std::size_t Where(const std::string& pattern) {
        const std::string trace = ReadFile(s.dir / "trace");
        std::smatch found;
        return std::regex_search(trace, found, std::regex(pattern)) ? found.position(0)
                                                                    : std::string::npos;
    }

    Sources s;
};

// `text` as a pattern that matches it alone.
std::string Literal(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

TEST_F(S12convFlushes, EveryFileIsFlushedBeforeItsSuccessIsSaid) {
    const std::string dir = Literal(s.dir.Path());
    // In place, a new file: its data, then its folder; an existing one: its data.
    for (const bool made : {true, false}) {
        ASSERT_EQ(Traced({"800", "calls.s12", "out.txt"}).exit_status, 0);
        const std::size_t data = Where("fdatasync\\(\\d+<" + dir + "/out.txt>");
        const std::size_t folder = Where("fsync\\(\\d+<" + dir + ">");
        // "Ура", written after "s12conv: ".
        const std::size_t said = Where("write\\(2<[^>]*>, \"\\\\320\\\\243\\\\321\\\\200");
        ASSERT_NE(data, std::string::npos) << made;
        ASSERT_NE(said, std::string::npos) << made;
        EXPECT_LT(data, said) << made;
        if (made) {
            ASSERT_NE(folder, std::string::npos);
            EXPECT_LT(data, folder);
            EXPECT_LT(folder, said);
        } else {
            EXPECT_EQ(folder, std::string::npos);
        }
    }
    // Replaced at commit: the new file's data, the rename, the folder; then the summary.
    ASSERT_EQ(Traced({"--csv", "800", "--totals", "calls.s12", "-o", "t.csv"}).exit_status, 0);
    const std::size_t data = Where("fdatasync\\(\\d+<" + dir + "/t.csv.orvane-unfinished>");
    const std::size_t renamed =
        Where("rename\\(\"" + dir + "/t.csv.orvane-unfinished\", \"" + dir + "/t.csv\"");
    const std::size_t folder = Where("fsync\\(\\d+<" + dir + ">");
    const std::size_t said = Where("write\\(2<[^>]*>, \"s12conv: ");
    ASSERT_NE(data, std::string::npos);
    ASSERT_NE(renamed, std::string::npos);
    ASSERT_NE(folder, std::string::npos);
    EXPECT_LT(data, renamed);
    EXPECT_LT(renamed, folder);
    EXPECT_LT(folder, said);
    // A batch: each file before its line.
    ASSERT_EQ(::mkdir((s.dir / "out").c_str(), 0755), 0);
    WriteFile(s.dir / "b.s12", s.calls);
    ASSERT_EQ(Traced({"-j", "2", "800", "-t", "out", "calls.s12", "b.s12"}).exit_status, 0);
    for (const char* name : {"calls", "b"}) {
        const std::size_t flushed =
            Where(std::string("fdatasync\\(\\d+<") + dir + "/out/" + name + ".txt>");
        const std::size_t line =
            Where(std::string("write\\(2<[^>]*>, \"s12conv: ") + name + ".s12: ");
        ASSERT_NE(flushed, std::string::npos) << name;
        ASSERT_NE(line, std::string::npos) << name;
        EXPECT_LT(flushed, line) << name;
    }
    // Standard output that is a file.
    ASSERT_EQ(Traced({"800", "calls.s12", "-"}, "", s.dir / "stdout.txt").exit_status, 0);
    EXPECT_NE(Where("fdatasync\\(1<" + dir + "/stdout.txt>"), std::string::npos);
}

// A flush, a rename or a folder's flush that fails is the destination's failure: a table in place
// fails its run; a replaced destination keeps what it held, but for the folder's flush, which
// comes when the new file is in place.
TEST_F(S12convFlushes, AFailedFlushOrRenameIsTheDestinationsFailure) {
    const std::string out = s.dir / "out.txt";
    ProgramResult result = Traced({"800", "calls.s12", "out.txt"}, "fdatasync");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, printed::kFailed + "s12conv: " + out + ": flush: Input/output error\n");
    result = Traced({"800", "calls.s12", "new.txt"}, "fsync");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, printed::kFailed + "s12conv: " + (s.dir / "new.txt") +
                              ": flush its folder: Input/output error\n");
    const std::string dest = s.dir / "t.csv";
    const struct {
        const char* failing;
        std::string said;
        bool replaced;
    } cases[] = {
        {"fdatasync", "flush: Input/output error", false},
        {"rename", "replace: Input/output error", false},
        {"fsync", "flush its folder: Input/output error", true},
    };
    for (const auto& c : cases) {
        WriteFile(dest, "old");
        result = Traced({"--csv", "800", "--totals", "calls.s12", "-o", "t.csv"}, c.failing);
        EXPECT_EQ(result.exit_status, 1) << c.failing;
        EXPECT_EQ(result.err, "s12conv: " + dest + ": " + c.said + "\n") << c.failing;
        EXPECT_EQ(ReadFile(dest), c.replaced ? s.TotalsCsv() : "old") << c.failing;
        EXPECT_FALSE(Unfinished(s.dir.Path())) << c.failing;
    }
}

}  // namespace
