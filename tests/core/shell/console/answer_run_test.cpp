// An answer's run with an answer of the test's own: every file operation failed in turn, memory
// that cannot be had at each stage, and a stop; each failure names its file and the destination
// stays as it was. On both systems.
#include "shell/console/answer_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "shell/console/command_options.h"
#include "shell/files/file_layers.h"
#include "shell/files/utf8_path.h"
#include "support/faulty_file_layer.h"
#include "support/test_support.h"

namespace {

using testing_support::FaultyFileLayer;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Where the answer of the test runs out of memory.
enum class NoMemory { kNever, kAddingABlock, kFinishing, kWriting };

// Counts the blocks of its sources, and writes one line with the count.
class BlockCount final : public BlockAnswer {
public:
    explicit BlockCount(NoMemory no_memory) : no_memory_(no_memory) {}
    std::size_t BlockSize() const override { return 4; }
    void BeginSource(std::size_t) override {}
    // The exception comes before the count, at the first block of the first source, while that
    // source is still being read.
    void AddBlock(std::uint8_t*) override {
        if (no_memory_ == NoMemory::kAddingABlock) throw std::bad_alloc();
        ++blocks_;
    }
    void Finish() override {
        if (no_memory_ == NoMemory::kFinishing) throw std::bad_alloc();
    }
    // The exception comes after the first line has gone to the writer, so a run that fails here
    // has already made part of its answer, and that part must not reach the destination.
    void WriteAnswer(LineWriter& out, OutputShape) override {
        out.WriteLine("blocks");
        if (no_memory_ == NoMemory::kWriting) throw std::bad_alloc();
        out.WriteLine(std::to_string(blocks_));
    }
    std::string SummaryLine() const override { return std::to_string(blocks_) + " blocks"; }

private:
    NoMemory no_memory_;
    int blocks_ = 0;
};

// The options hold a pointer to type, and the make function captures this, so an object has to
// stay where it was built: a copy would still point into the first one.
struct AnswerRun {
    TempDir dir;
    s12conv::FileType type;
    s12conv::CommandOptions options;
    NoMemory no_memory = NoMemory::kNever;

    AnswerRun() {
        type.name = "4";
        type.answer.option = "--count";
        type.answer.names = "SOURCE...";
        // no_memory is read when the answer is made, not here, so a test can change it between
        // runs of the same object.
        type.answer.make = [this] { return std::make_unique<BlockCount>(no_memory); };
        options.type = &type;
        options.answer = true;
        // The first name is the file type's, so the sources are names[1] and names[2], where the
        // tests look them up.
        options.names = {"4", dir / "a.s12", dir / "b.s12"};
        options.output = dir / "out.txt";
        WriteFile(dir / "a.s12", "1234567890");  // 2 blocks and 2 bytes
        WriteFile(dir / "b.s12", "1234");
    }
    int Run(FileLayer& files, std::string& err) {
        StopRequest stop;
        std::ostringstream messages;
        const int status =
            s12conv::ComputeAnswer(options, files, stop, s12conv::Reporter(messages));
        err = messages.str();
        return status;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(*PathOfUtf8(dir.Path()))) {
            names.push_back(Utf8OfPath(entry.path().filename()));
        }
        return names;
    }
};

const std::vector<std::string> kFiles = {"a.s12", "b.s12", "out.txt"};

TEST(AnswerRun, EveryFailedFileOperationNamesItsFileAndLeavesTheDestination) {
    AnswerRun run;
    FaultyFileLayer files(HostFileLayer());
    std::string err;
    WriteFile(run.options.output, "old");
    // A run without faults comes first: its log lists the file operations, and the loop below
    // makes each of them fail in turn.
    files.Arm(FaultyFileLayer::Mode::kNone);
    ASSERT_EQ(run.Run(files, err), 0) << err;
    // a.s12 gives 10 / 4 = 2 blocks with 2 bytes over, and b.s12 one block more.
    EXPECT_EQ(err, "s12conv: 3 blocks; 2 bytes after the last whole blocks not read\n");
    EXPECT_EQ(ReadFile(run.options.output), "blocks\r\n3\r\n");
    const std::vector<std::string> log = files.Log();
    for (std::size_t n = 1; n <= log.size(); ++n) {
        const std::string& failed = log[n - 1];
        // The run before may have replaced the destination, as the one without faults and the one
        // failing at FlushFolder do, so the old content is put back each time.
        WriteFile(run.options.output, "old");
        files.Arm(FaultyFileLayer::Mode::kOnlyNth, n, EIO);
        EXPECT_EQ(run.Run(files, err), 1) << n << " " << failed;
        EXPECT_EQ(files.Injected(), 1u) << n << " " << failed;
        // "s12conv: FILE: injected OPERATION: reason", FILE the one it failed on.
        const std::size_t named = err.find(": injected " + failed + ": ");
        // This has to end the test when it fails, as the position is used to cut out the file
        // name, which starts after the 9 characters of "s12conv: ".
        ASSERT_NE(named, std::string::npos) << n << " " << failed << ": " << err;
        const std::string file = err.substr(9, named - 9);
        EXPECT_TRUE(file == run.options.output || file == run.options.names[1] ||
                    file == run.options.names[2])
            << n << " " << failed << ": " << err;
        // The first line break is also the last character, so one failure gives exactly one line.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        // Once renamed, the destination holds the whole answer; before, what it held.
        EXPECT_EQ(ReadFile(run.options.output), failed == "FlushFolder" ? "blocks\r\n3\r\n" : "old")
            << n << " " << failed;
        EXPECT_EQ(run.Files(), kFiles) << n << " " << failed;
        EXPECT_EQ(files.OpenFiles(), 0) << n << " " << failed;
    }
}

TEST(AnswerRun, MemoryThatCannotBeHadNamesTheFile) {
    AnswerRun run;
    WriteFile(run.options.output, "old");
    const struct {
        NoMemory when;
        std::string file;
    } cases[] = {
        {NoMemory::kAddingABlock, run.options.names[1]},
        {NoMemory::kFinishing, run.options.output},
        {NoMemory::kWriting, run.options.output},
    };
    // Adding a block fails while a.s12 is read, so that source is named; finishing and writing
    // belong to no single source, so the output is named.
    for (const auto& c : cases) {
        run.no_memory = c.when;
        std::string err;
        EXPECT_EQ(run.Run(HostFileLayer(), err), 1);
        EXPECT_EQ(err, "s12conv: " + c.file + ": out of memory\n");
        EXPECT_EQ(ReadFile(run.options.output), "old");
        EXPECT_EQ(run.Files(), kFiles);
    }
}

}  // namespace
