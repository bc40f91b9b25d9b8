/*
 * Runs whole conversions of real files in a temporary folder and checks what each leaves behind:
 * the outcome, the messages and gauge calls kept by a recording host, and the bytes of the
 * destination. The sources are mostly blocks of 0xFF, which turn all 34 records of a 2048-byte
 * block into filler rows, so the expected output can be built from a few constants. Failures come
 * in three kinds: refused before any gauge call, thrown out of the run, or met midway with partial
 * output kept. Callbacks on the gauge position change the source while a run is under way.
 */
#include "shell/run/conversion_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "calls/call_converter.h"
#include "calls/call_table.h"
#include "shell/files/file_layers.h"
#include "shell/run/file_layer.h"
#include "support/faulty_file_layer.h"
#include "support/test_support.h"
#include "support/throwing_converter.h"

namespace {

using testing_support::Events;
using testing_support::FaultyFileLayer;
using testing_support::kDestWrong;
using testing_support::kDone;
using testing_support::kFailed;
using testing_support::kFolderWrong;
using testing_support::kSourceWrong;
using testing_support::ReadFile;
using testing_support::RecordingHost;
using testing_support::TempDir;
using testing_support::WriteFile;

// The four lines ahead of the first row, each with its line end: 328 bytes, which is the 408 of
// the frame less the 80 of the bottom border.
std::string Opening() {
    return calls::TopBorder + "\r\n" + calls::HeadingLine1 + "\r\n" + calls::HeadingLine2 + "\r\n" +
           calls::SeparatorLine + "\r\n";
}

// GoogleTest builds a new fixture for each test, so folder, host and converter start fresh there.
// Within one test they carry over from run to run, which is why loops that compare events or
// messages assign a new host first.
class ConversionRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { calls::InitCallConverter(); }

    RunOutcome Run() { return Button1Click(host, converter, HostFileLayer()); }

    TempDir dir;
    RecordingHost host;
    calls::CallConverter converter;
};

TEST_F(ConversionRunTest, SuccessfulRunWithGaugeMessagesAndBatchClose) {
    struct Case {
        int arguments;
        bool closes;
    };
    // The window closes by itself as soon as there is at least one argument; with none it stays
    // open after the same run.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, true}}) {
        host = RecordingHost();
        host.source = dir / "in.s12";
        host.dest = dir / "out.txt";
        host.argument_count = c.arguments;
        // Two whole blocks and a tail of 5 bytes. The tail is neither counted nor converted: the
        // gauge maximum is 2 and the output has 2 * 34 = 68 rows.
        WriteFile(host.source, std::string(2 * 2048 + 5, '\xFF'));

        EXPECT_EQ(Run(), RunOutcome::kSucceeded);
        // The order matters as much as the calls: the maximum is set before the first position,
        // and it goes back to 0 only after the final message.
        Events expected = {"pending cleared",  "gauge max 2", "gauge position 1",
                           "gauge position 2", kDone,         "gauge max 0"};
        if (c.closes) expected.push_back("close");
        EXPECT_EQ(host.events, expected) << c.arguments << " arguments";
        EXPECT_EQ(host.gauge_position, 0u);
        std::string rows;
        for (int i = 0; i < 68; ++i) rows += calls::FillerRow + "\r\n";
        EXPECT_EQ(ReadFile(host.dest), Opening() + rows + calls::BottomBorder);
    }
}

TEST_F(ConversionRunTest, OutputLengthFollowsTheWholeBlocks) {
    struct Case {
        std::size_t source_bytes;
        std::size_t rows;
    };
    // 408 bytes of frame; each record adds an 80-character filler row and its line end.
    for (const Case& c : {Case{0, 0}, Case{2047, 0}, Case{2048, 34}, Case{4100, 68}}) {
        // One byte short of a block gives no row, and 4100 bytes are two blocks with 4 left over:
        // 408 + 82 * 68 = 5984 bytes out.
        host.source = dir / "in.s12";
        host.dest = dir / "out.txt";
        WriteFile(host.source, std::string(c.source_bytes, '\xFF'));
        EXPECT_EQ(Run(), RunOutcome::kSucceeded);
        const std::string out = ReadFile(host.dest);
        EXPECT_EQ(out.size(), 408 + 82 * c.rows) << c.source_bytes;
        // The bottom border has no line end after it, so it is exactly the last 80 bytes.
        EXPECT_EQ(out.substr(out.size() - 80), calls::BottomBorder);
    }
}

TEST_F(ConversionRunTest, EarlyFailuresLeaveTheWindowOpenAndTheGaugeAlone) {
    const std::string source = dir / "in.s12";
    WriteFile(source, std::string(2048, '\xFF'));
    std::filesystem::create_directory(dir / "folder");
    const std::string derived = dir / "in.txt";
    struct Case {
        const char* name;
        std::string source;
        std::string dest;
        RunOutcome outcome;
        std::string message;
        std::string dest_after;
    };
    // A wrong destination folder also replaces the destination name with one derived from the
    // source, in.s12 becoming in.txt beside it. The other failures leave the name as it was
    // entered.
    const Case cases[] = {
        {"empty source name", "", dir / "out.txt", RunOutcome::kSourceNameWrong, kSourceWrong,
         dir / "out.txt"},
        {"missing source", dir / "none.s12", dir / "out.txt", RunOutcome::kSourceNameWrong,
         kSourceWrong, dir / "out.txt"},
        {"directory as source", dir / "folder", dir / "out.txt", RunOutcome::kSourceNameWrong,
         kSourceWrong, dir / "out.txt"},
        {"bare destination name", source, "out.txt", RunOutcome::kDestFolderWrong, kFolderWrong,
         derived},
        {"empty destination name", source, "", RunOutcome::kDestFolderWrong, kFolderWrong, derived},
        {"destination in a missing folder", source, dir / "missing/out.txt",
         RunOutcome::kDestFolderWrong, kFolderWrong, derived},
        {"destination is a directory", source, dir / "folder", RunOutcome::kDestNotCreated,
         kDestWrong, dir / "folder"},
        {"destination is the source", source, source, RunOutcome::kDestNotCreated, kDestWrong,
         source},
    };
    for (const Case& c : cases) {
        host = RecordingHost();
        host.source = c.source;
        host.dest = c.dest;
        // With one argument a successful run would close the window, so the missing "close" below
        // is due to the failure.
        host.argument_count = 1;
        EXPECT_EQ(Run(), c.outcome) << c.name;
        EXPECT_EQ(host.Messages(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(host.dest, c.dest_after) << c.name;
        EXPECT_EQ(host.gauge_max, 100u) << c.name;
        for (const std::string& event : host.events) EXPECT_NE(event, "close") << c.name;
        EXPECT_FALSE(HostFileLayer().FileExists(dir / "out.txt")) << c.name;
    }
    // One case names the source as its own destination; had it been opened for writing, these
    // bytes would be gone.
    EXPECT_EQ(ReadFile(source), std::string(2048, '\xFF'));
}

#if !defined(_WIN32)  // POSIX links and modes; the Windows file layer's tests have their own
// Every layer knows the source by its identity, also through a layer that wraps it.
TEST_F(ConversionRunTest, DestinationThatIsTheSourceUnderAnyNameIsRefused) {
    const std::string source = dir / "in.s12";
    const std::string content(3 * 2048, '\xF1');
    WriteFile(source, content);
    ::mkdir((dir / "sub").c_str(), 0755);
    // A hard link has a path of its own that resolves to no other name, so comparing resolved
    // paths would not find it; only the identity of the file does.
    ASSERT_EQ(::link(source.c_str(), (dir / "hard.s12").c_str()), 0);
    ASSERT_EQ(::symlink(source.c_str(), (dir / "soft.s12").c_str()), 0);
    FaultyFileLayer wrapped(HostFileLayer());
    FaultyFileLayer wrapped_ahead(HostFileLayerReadingAhead());
    const std::pair<const char*, FileLayer*> layers[] = {
        {"one block a read", &HostFileLayer()},
        {"reading ahead", &HostFileLayerReadingAhead()},
        {"wrapped", &wrapped},
        {"wrapped, reading ahead", &wrapped_ahead},
    };
    for (const auto& [layer_name, layer] : layers) {
        // The same file spelled five ways. The spelling through "sub/.." needs the folder made
        // above, since POSIX looks up each part of a path.
        for (const std::string& dest : {source, dir / "./in.s12", dir / "sub/../in.s12",
                                        dir / "hard.s12", dir / "soft.s12"}) {
            host = RecordingHost();
            host.source = source;
            host.dest = dest;
            EXPECT_EQ(Button1Click(host, converter, *layer), RunOutcome::kDestNotCreated)
                << layer_name << ": " << dest;
            EXPECT_EQ(host.Messages(), std::vector<std::string>{kDestWrong})
                << layer_name << ": " << dest;
            EXPECT_EQ(ReadFile(source), content) << layer_name << ": " << dest;
        }
    }
}

#endif

TEST_F(ConversionRunTest, ReadOnlySourceIsConvertedAndStaysReadOnly) {
    const std::string source = dir / "in.s12";
    WriteFile(source, std::string(2048, '\xFF'));
    ASSERT_EQ(::chmod(source.c_str(), 0444), 0);
    host.source = source;
    host.dest = dir / "out.txt";
    EXPECT_EQ(Run(), RunOutcome::kSucceeded);
    struct stat info {};
    ASSERT_EQ(::stat(source.c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

TEST_F(ConversionRunTest, ExistingDestinationIsOverwritten) {
    host.source = dir / "in.s12";
    host.dest = dir / "out.txt";
    WriteFile(host.source, "");
    // Far longer than the 408 bytes an empty source gives, so old content left behind the new
    // would show.
    WriteFile(host.dest, std::string(100000, 'x'));
    EXPECT_EQ(Run(), RunOutcome::kSucceeded);
    EXPECT_EQ(ReadFile(host.dest), Opening() + calls::BottomBorder);
}

#if !defined(_WIN32)
TEST_F(ConversionRunTest, SourceThatCannotBeOpenedEscapesTheRun) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may read every file";
    host.source = dir / "in.s12";
    host.dest = dir / "out.txt";
    WriteFile(host.source, std::string(2048, '\xFF'));
    ASSERT_EQ(::chmod(host.source.c_str(), 0), 0);
    // The name passes the check because the file exists; the failure comes on opening it, and
    // leaves as an exception with no message shown and no destination left.
    EXPECT_THROW(Run(), IoError);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{});
    EXPECT_FALSE(HostFileLayer().FileExists(host.dest));
}

#endif

TEST_F(ConversionRunTest, ShortBlockIsAFailureAfterWhichTheGaugeStays) {
    host.source = dir / "in.s12";
    host.dest = dir / "out.txt";
    host.argument_count = 2;
    WriteFile(host.source, std::string(3 * 2048, '\xFF'));
    // Position 2 is reported before block 2 is read, so cutting the file here leaves that read 100
    // bytes of its 2048, while block 1 is already converted.
    host.on_gauge_position = [&](std::uint64_t k) {
        if (k == 2) {
            ASSERT_EQ(::truncate(host.source.c_str(), 2048 + 100), 0);
        }
    };
    EXPECT_EQ(Run(), RunOutcome::kMainPhaseFailed);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{kFailed});
    // Unlike the early failures, one in the main phase still closes the window when there are
    // arguments. The gauge keeps 2 of 3, without the reset that follows a success.
    EXPECT_EQ(host.events.back(), "close");
    EXPECT_EQ(host.gauge_max, 3u);
    EXPECT_EQ(host.gauge_position, 2u);
    std::string rows;
    for (int i = 0; i < 34; ++i) rows += calls::FillerRow + "\r\n";
    EXPECT_EQ(ReadFile(host.dest), Opening() + rows);  // what was written before the failure
}

TEST_F(ConversionRunTest, GrowingSourceIsConvertedUpToTheBlocksCountedAtTheStart) {
    host.source = dir / "in.s12";
    host.dest = dir / "out.txt";
    WriteFile(host.source, std::string(2048, '\xFF'));
    // The file grows from one block to five before the first read, yet only the one counted block
    // is converted: 408 + 34 * 82 = 3196 bytes.
    host.on_gauge_position = [&](std::uint64_t) {
        WriteFile(host.source, std::string(5 * 2048, '\xFF'));
    };
    EXPECT_EQ(Run(), RunOutcome::kSucceeded);
    EXPECT_EQ(ReadFile(host.dest).size(), 408u + 34 * 82);
}

TEST_F(ConversionRunTest, ErrorOfTheConverterIsReportedLikeAFileError) {
    host.source = dir / "in.s12";
    host.dest = dir / "out.txt";
    WriteFile(host.source, std::string(2048, '\xFF'));
    // Call 1 writes the opening lines, call 2 converts the first block.
    testing_support::ThrowingConverter broken(std::make_unique<calls::CallConverter>(), 2, true);
    EXPECT_EQ(Button1Click(host, broken, HostFileLayer()), RunOutcome::kMainPhaseFailed);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{kFailed});
    // The opening lines stay in the file, and no bottom border follows a failed block.
    EXPECT_EQ(ReadFile(host.dest), Opening());
}

}  // namespace
