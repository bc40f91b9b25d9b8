/*
 * Runs whole conversions on real files in a temporary folder and compares what the host is told
 * with what ends up on disk. A test puts the source and destination names into a recording host,
 * starts RunConversion directly or through the fixture's Run, and then reads the outcome,
 * messages, reasons, gauge and output bytes. Tests that need a failure or a change in mid-run pass
 * a file layer wrapped around the host's, a converter that throws, or a callback set on the host
 * or the wrapper. The host gathers its record over time, so loops that compare messages or reasons
 * replace it before each run and set the names again afterwards.
 */
#include "shell/run/conversion_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "calls/call_converter.h"
#include "calls/call_table.h"
#include "shell/files/file_layers.h"
#include "shell/files/posix_file_layer.h"
#include "shell/run/file_layer.h"
#include "support/faulty_file_layer.h"
#if !defined(_WIN32)
#include "support/own_device_node.h"
#include "support/own_terminal.h"
#endif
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

// The four lines that come before any row, each with its CR LF. At 80 characters a line they take
// 4 * 82 = 328 bytes, and the bottom border, which has no line end, brings the frame to 408.
std::string Opening() {
    return calls::TopBorder + "\r\n" + calls::HeadingLine1 + "\r\n" + calls::HeadingLine2 + "\r\n" +
           calls::SeparatorLine + "\r\n";
}

// GoogleTest builds a new fixture object for each test, so folder, host and converter start afresh
// between tests, but not between the runs of a loop inside one test.
class ConversionRunTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite; its effect is shared by all the tests here.
    static void SetUpTestSuite() { calls::InitCallConverter(); }

    // Takes the names from the host, so host.source and host.dest must be set first. Tests that
    // need another converter or file layer call RunConversion themselves.
    RunOutcome Run() { return RunConversion(host, converter, HostFileLayer()); }

    TempDir dir;
    RecordingHost host;
    // Loops reuse this one converter for run after run without a reset, so the sizes and texts
    // they expect also require that nothing is carried over from the run before.
    calls::CallConverter converter;
};

TEST_F(ConversionRunTest, SuccessfulRunWithGaugeAndMessage) {
    host.source = dir / "in.s12";
    host.dest = dir / "out.txt";
    // Two whole blocks and 5 bytes over. The rest is too short for a block and must add neither a
    // row nor a gauge step.
    WriteFile(host.source, std::string(2 * 2048 + 5, '\xFF'));

    EXPECT_EQ(Run(), RunOutcome::kSucceeded);
    // The maximum is the count of whole blocks, and there is one step for each block. The reset to
    // 0 comes after the message, so the gauge still stands at its end while the message is shown.
    const Events expected = {"gauge max 2", "gauge position 1", "gauge position 2", kDone,
                             "gauge max 0"};
    EXPECT_EQ(host.events, expected);
    // The last recorded step was 2, so a 0 here belongs to the reset that ends a successful run.
    EXPECT_EQ(host.gauge_position, 0u);
    std::string rows;
    // A block of 0xFF bytes gives 34 filler rows, so two blocks give 68.
    for (int i = 0; i < 68; ++i) rows += calls::FillerRow + "\r\n";
    EXPECT_EQ(ReadFile(host.dest), Opening() + rows + calls::BottomBorder);
}

TEST_F(ConversionRunTest, OutputLengthFollowsTheWholeBlocks) {
    struct Case {
        std::size_t source_bytes;
        // 34 rows for each whole block: 2047 bytes hold no block, and 4100 = 2 * 2048 + 4 hold
        // two.
        std::size_t rows;
    };
    // 408 bytes of frame; each record adds an 80-character filler row and its line end.
    for (const Case& c : {Case{0, 0}, Case{2047, 0}, Case{2048, 34}, Case{4100, 68}}) {
        host.source = dir / "in.s12";
        host.dest = dir / "out.txt";
        WriteFile(host.source, std::string(c.source_bytes, '\xFF'));
        EXPECT_EQ(Run(), RunOutcome::kSucceeded);
        const std::string out = ReadFile(host.dest);
        // For 4100 source bytes this is 408 + 82 * 68 = 5984; for 0 and 2047 bytes only the 408 of
        // the frame remain.
        EXPECT_EQ(out.size(), 408 + 82 * c.rows) << c.source_bytes;
        // The last 80 bytes are the border itself, which also proves that no line end follows it.
        EXPECT_EQ(out.substr(out.size() - 80), calls::BottomBorder);
    }
}

// Each early failure with the reason the run hands the host. The source is checked before the
// destination's folder, and the folder before the destination's extension.
TEST_F(ConversionRunTest, EarlyFailuresLeaveTheGaugeAlone) {
    // A good source, so that the cases using it get past the source check and fail on their
    // destination.
    const std::string source = dir / "in.s12";
    WriteFile(source, std::string(2048, '\xFF'));
    const std::string other = dir / "in.dat";  // a source that may be given as a destination
    WriteFile(other, std::string(2048, '\xFF'));
    WriteFile(dir / "old.s12", "a charging file");
    std::filesystem::create_directory(dir / "folder");
    // The name a run puts into host.dest when the destination's folder is wrong: the source's name
    // with its extension replaced, here in.s12 to in.txt.
    const std::string derived = dir / "in.txt";
    struct Case {
        const char* name;
        std::string source;
        std::string dest;
        RunOutcome outcome;
        std::string message;
        // What host.dest holds after the run. It changes only in the kDestFolderWrong cases, where
        // it becomes the derived name; the other failures leave the name as it was given.
        std::string dest_after;
        const char* reason;  // nullptr: the system's text, which differs between systems
    };
    // Cases with two faults at once fix the order of the checks. Besides the order given above,
    // the last case shows that the extension is looked at before the identity: a ".s12" source
    // given as its own destination is refused for its extension, while "in.dat" gets as far as the
    // identity check.
    const Case cases[] = {
        {"empty source name", "", dir / "out.txt", RunOutcome::kSourceNameWrong, kSourceWrong,
         dir / "out.txt", "no such file"},
        {"missing source", dir / "none.s12", dir / "out.txt", RunOutcome::kSourceNameWrong,
         kSourceWrong, dir / "out.txt", "no such file"},
        {"directory as source", dir / "folder", dir / "out.txt", RunOutcome::kSourceNameWrong,
         kSourceWrong, dir / "out.txt", "is a folder"},
        {"missing source and missing destination folder", dir / "none.s12", dir / "missing/out.txt",
         RunOutcome::kSourceNameWrong, kSourceWrong, dir / "missing/out.txt", "no such file"},
        {"directory as source and a bare destination", dir / "folder", "out.txt",
         RunOutcome::kSourceNameWrong, kSourceWrong, "out.txt", "is a folder"},
        {"missing source and a charging file as destination", dir / "none.s12", dir / "old.s12",
         RunOutcome::kSourceNameWrong, kSourceWrong, dir / "old.s12", "no such file"},
        {"bare destination name", source, "out.txt", RunOutcome::kDestFolderWrong, kFolderWrong,
         derived, "no such folder"},
        {"empty destination name", source, "", RunOutcome::kDestFolderWrong, kFolderWrong, derived,
         "no such folder"},
        {"destination in a missing folder", source, dir / "missing/out.txt",
         RunOutcome::kDestFolderWrong, kFolderWrong, derived, "no such folder"},
        {"charging file in a missing folder", source, dir / "missing/out.s12",
         RunOutcome::kDestFolderWrong, kFolderWrong, derived, "no such folder"},
        {"destination is a directory", source, dir / "folder", RunOutcome::kDestNotCreated,
         kDestWrong, dir / "folder", nullptr},
        {"destination is the source", other, other, RunOutcome::kDestNotCreated, kDestWrong, other,
         "it is the source file itself"},
        {"charging file as destination", source, dir / "old.s12", RunOutcome::kDestNotCreated,
         kDestWrong, dir / "old.s12", "has the extension of a charging file"},
        {"new charging file as destination", source, dir / "NEW.S12", RunOutcome::kDestNotCreated,
         kDestWrong, dir / "NEW.S12", "has the extension of a charging file"},
        {"source itself, a charging file, as destination", source, source,
         RunOutcome::kDestNotCreated, kDestWrong, source, "has the extension of a charging file"},
    };
    for (const Case& c : cases) {
        // A new host drops the messages, reasons and gauge of the case before; without it the
        // comparisons with a single message would fail from the second case on.
        host = RecordingHost();
        host.source = c.source;
        host.dest = c.dest;
        EXPECT_EQ(Run(), c.outcome) << c.name;
        EXPECT_EQ(host.Messages(), std::vector<std::string>{c.message}) << c.name;
        // An ASSERT, because the next lines read reasons[0], which must exist.
        ASSERT_EQ(host.reasons.size(), 1u) << c.name;
        if (c.reason != nullptr) {
            EXPECT_EQ(host.reasons[0], c.reason) << c.name;
        }
        // Covers the case without a fixed text too: the system's reason may differ, but there must
        // be one.
        EXPECT_FALSE(host.reasons[0].empty()) << c.name;
        EXPECT_EQ(host.dest, c.dest_after) << c.name;
        // The gauge still has the value it is expected to have in a new host. A run that had begun
        // on the one-block source would have set the maximum to 1.
        EXPECT_EQ(host.gauge_max, 100u) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.txt")) << c.name;
    }
    // Both sources were also given as destinations, and opening one for output would have emptied
    // it before it was read.
    EXPECT_EQ(ReadFile(source), std::string(2048, '\xFF'));
    EXPECT_EQ(ReadFile(other), std::string(2048, '\xFF'));
    EXPECT_EQ(ReadFile(dir / "old.s12"), "a charging file");
    EXPECT_FALSE(std::filesystem::exists(dir / "NEW.S12"));
}

// A device is no destination: refused with the destination's message and a reason that says
// what it is, whatever folder it seems to be in, before the source is read and without a
// file made anywhere. The null device takes the whole run and keeps nothing.
TEST_F(ConversionRunTest, DevicesAreRefusedAsDestinationsAndTheNullDeviceDiscards) {
    const std::string source = dir / "in.s12";
    WriteFile(source, std::string(2048, '\xFF'));
    struct Case {
        std::string dest;
        const char* reason;
    };
#if defined(_WIN32)
    const std::string missing = dir / "missing";
    // The names vary in case, extension, folder and closing characters: "com1.txt" is still COM1,
    // "LPT2. " is still LPT2, and "aux.txt" is a device even in a folder that does not exist. The
    // reason gives the bare device name in capitals.
    const Case refused[] = {
        {dir / "com1.txt", "is the device COM1"},
        {missing + "\\aux.txt", "is the device AUX"},
        {dir / "CON", "is the device CON"},
        {dir / "LPT2. ", "is the device LPT2"},
        {"conout$", "is the device CONOUT$"},
        {dir / "a.txt:stream", "names a data stream of a file, not a file"},
        {dir / "a.txt::$DATA", "names a data stream of a file, not a file"},
    };
    const std::string discarding[] = {dir / "nul.txt", missing + "\\NUL", "nul"};
#else
    // Devices of the test's own: a terminal and a null device.
    const testing_support::OwnTerminal terminal;
    const auto null_device = testing_support::OwnDeviceNode::Null(dir / "null");
    // Making a device node needs a privilege that ordinary users lack. The skip ends the whole
    // test, so the refused terminal is not tried either.
    if (!null_device.Made()) GTEST_SKIP() << "no right to make device nodes";
    ASSERT_EQ(::symlink(terminal.DeviceName().c_str(), (dir / "zero.txt").c_str()), 0);
    // The target is relative and is resolved from the link's own folder, so it leads to the test's
    // node and not to the system's null device.
    ASSERT_EQ(::symlink("null", (dir / "null.txt").c_str()), 0);
    const Case refused[] = {
        {terminal.DeviceName(), "is a character device"},
        {dir / "zero.txt", "is a character device"},
    };
    // The device under its own name and through a link; both must be accepted.
    const std::string discarding[] = {null_device.Name(), dir / "null.txt"};
#endif
    for (const Case& c : refused) {
        host = RecordingHost();
        host.source = source;
        host.dest = c.dest;
        EXPECT_EQ(Run(), RunOutcome::kDestNotCreated) << c.dest;
        EXPECT_EQ(host.Messages(), std::vector<std::string>{kDestWrong}) << c.dest;
        EXPECT_EQ(host.reasons, std::vector<std::string>{c.reason}) << c.dest;
        EXPECT_EQ(host.gauge_max, 100u) << c.dest;
        // Unlike a wrong folder, a refused device does not make the run replace the destination's
        // name, not even when the folder in the name is missing.
        EXPECT_EQ(host.dest, c.dest) << c.dest;
    }
    for (const std::string& dest : discarding) {
        host = RecordingHost();
        host.source = source;
        host.dest = dest;
        EXPECT_EQ(Run(), RunOutcome::kSucceeded) << dest;
        EXPECT_EQ(host.Messages(), std::vector<std::string>{kDone}) << dest;
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        left.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no fixed order, so they are sorted before the
    // comparison.
    std::sort(left.begin(), left.end());
#if defined(_WIN32)
    EXPECT_EQ(left, std::vector<std::string>{"in.s12"});
#else
    EXPECT_EQ(left, (std::vector<std::string>{"in.s12", "null", "null.txt", "zero.txt"}));
    // The run must write through the link; a run that replaced it with a regular file would leave
    // the same list of names.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "null.txt"));
#endif
}

#if !defined(_WIN32)  // POSIX links and modes; the Windows file layer's tests have their own
// Every layer knows the source by its identity, also through a layer that wraps it.
TEST_F(ConversionRunTest, DestinationThatIsTheSourceUnderAnyNameIsRefused) {
    const std::string source = dir / "in.dat";  // no ".s12": the identity refuses it here
    // Three blocks of a byte other than the filler's 0xFF, so that a source emptied or overwritten
    // by mistake is noticed in the comparison after each run.
    const std::string content(3 * 2048, '\xF1');
    WriteFile(source, content);
    ::mkdir((dir / "sub").c_str(), 0755);
    // A hard link is a second name for the same file, with no path to follow back to the source.
    // Comparing names, even resolved ones, would miss it.
    ASSERT_EQ(::link(source.c_str(), (dir / "hard.dat").c_str()), 0);
    ASSERT_EQ(::symlink(source.c_str(), (dir / "soft.dat").c_str()), 0);
    // No failure is set on this wrapper, so it is there only to put a layer between the run and
    // the files.
    FaultyFileLayer wrapped(HostFileLayer());
    PosixFileLayer one_block_a_read;
    const std::pair<const char*, FileLayer*> layers[] = {
        {"the host's", &HostFileLayer()},
        {"one block a read", &one_block_a_read},
        {"wrapped", &wrapped},
    };
    for (const auto& [layer_name, layer] : layers) {
        // The same file under five names: as given, with ".", by way of "sub/..", by hard link and
        // by symbolic link. "sub" has to exist, because POSIX resolves "sub/.." through the real
        // folder.
        for (const std::string& dest : {source, dir / "./in.dat", dir / "sub/../in.dat",
                                        dir / "hard.dat", dir / "soft.dat"}) {
            host = RecordingHost();
            host.source = source;
            host.dest = dest;
            EXPECT_EQ(RunConversion(host, converter, *layer), RunOutcome::kDestNotCreated)
                << layer_name << ": " << dest;
            EXPECT_EQ(host.Messages(), std::vector<std::string>{kDestWrong})
                << layer_name << ": " << dest;
            EXPECT_EQ(host.reasons, std::vector<std::string>{"it is the source file itself"})
                << layer_name << ": " << dest;
            EXPECT_EQ(ReadFile(source), content) << layer_name << ": " << dest;
        }
    }
}

// The system follows a link: a name that leads to a charging file, through a chain of links or
// to one not made yet, is refused as the charging file would be, and nothing is written.
TEST_F(ConversionRunTest, ALinkThatLeadsToAChargingFileIsNoDestination) {
    const std::string source = dir / "in.dat";
    WriteFile(source, std::string(2048, '\xF1'));
    WriteFile(dir / "old.s12", "a charging file");
    ASSERT_EQ(::symlink("old.s12", (dir / "link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("link.txt", (dir / "chain.txt").c_str()), 0);
    // The target does not exist yet. Creating a file through such a link would make NEW.S12, so a
    // check limited to existing files would let it pass.
    ASSERT_EQ(::symlink((dir / "NEW.S12").c_str(), (dir / "new.txt").c_str()), 0);
    // The second name is the end of the chain: chain.txt is reported as leading to old.s12, not to
    // link.txt in between.
    const std::pair<std::string, std::string> cases[] = {
        {"link.txt", dir / "old.s12"},
        {"chain.txt", dir / "old.s12"},
        {"new.txt", dir / "NEW.S12"},
    };
    for (const auto& [dest, leads_to] : cases) {
        host = RecordingHost();
        host.source = source;
        host.dest = dir / dest;
        EXPECT_EQ(Run(), RunOutcome::kDestNotCreated) << dest;
        EXPECT_EQ(host.Messages(), std::vector<std::string>{kDestWrong}) << dest;
        // The reason gives the full name of the target, though two of the links hold a relative
        // one.
        EXPECT_EQ(host.reasons, std::vector<std::string>{"leads to the charging file " + leads_to})
            << dest;
    }
    EXPECT_EQ(ReadFile(dir / "old.s12"), "a charging file");
    EXPECT_FALSE(std::filesystem::exists(dir / "NEW.S12"));
}

#endif

// "Ошибка !!!" is shown while both files are still open (the user may look at them); they are
// released after it. A run that succeeds closes both before its message.
TEST_F(ConversionRunTest, FilesAreReleasedOnlyAfterTheFailureMessage) {
    struct Case {
        const char* name;
        const char* failing;  // the operation made to fail, "" for none
        std::uint64_t call;   // its call that fails
        int converter_call;   // the converter's call that throws, 0 for none
        RunOutcome outcome;
        // 2 stands for source and destination both open, 0 for both closed.
        int open_at_message;
    };
    // With three blocks in the source, the failing second read and the third converter call fall
    // in the middle of the work: call 1 gives the opening lines, call 2 the first block, call 3
    // the second.
    const Case cases[] = {
        {"a block read fails", "ReadBlock", 2, 0, RunOutcome::kMainPhaseFailed, 2},
        {"a line write fails", "WriteLine", 2, 0, RunOutcome::kMainPhaseFailed, 2},
        {"a chunk write fails", "WriteThrough", 1, 0, RunOutcome::kMainPhaseFailed, 2},
        {"the converter fails", "", 0, 3, RunOutcome::kMainPhaseFailed, 2},
        {"nothing fails", "", 0, 0, RunOutcome::kSucceeded, 0},
    };
    for (const Case& c : cases) {
        // A new wrapper for each case, so that neither its count of calls nor a failure set
        // earlier reaches the next one.
        FaultyFileLayer files(HostFileLayer());
        if (*c.failing != '\0') files.FailNthCall(c.failing, c.call, EIO);
        testing_support::ThrowingConverter maybe_throwing(std::make_unique<calls::CallConverter>(),
                                                          c.converter_call, true);
        host = RecordingHost();
        host.source = dir / "in.s12";
        host.dest = dir / "out.txt";
        WriteFile(host.source, std::string(3 * 2048, '\xFF'));
        std::vector<int> open_at_message;
        // Set after the host has been replaced, since the assignment would drop it. It refers to
        // locals of this pass of the loop, so it must not be called after the pass ends.
        // Collecting into a vector also proves that there was exactly one message.
        host.on_message = [&](const RunMessage&) { open_at_message.push_back(files.OpenFiles()); };
        EXPECT_EQ(RunConversion(host, maybe_throwing, files), c.outcome) << c.name;
        EXPECT_EQ(open_at_message, std::vector<int>{c.open_at_message}) << c.name;
        EXPECT_EQ(files.OpenFiles(), 0) << c.name;
    }
}

// A destination that another run holds is refused with its own reason; the other run's output
// is its own, and the destination is free again once that run has closed it.
TEST_F(ConversionRunTest, DestinationHeldByAnotherRunIsRefused) {
    WriteFile(dir / "first.s12", std::string(2048, '\xFF'));
    WriteFile(dir / "second.s12", std::string(2048, '\xF1'));
    const std::string dest = dir / "out.txt";
    auto first_source = HostFileLayer().OpenBlockFile(dir / "first.s12", 2048);
    // Plays the other run by hand: the destination stays open, and so held, until Close below.
    auto first_dest = HostFileLayer().CreateTextFile(dest, *first_source);
    first_dest->WriteLine("the first run's line");

    host.source = dir / "second.s12";
    host.dest = dest;
    EXPECT_EQ(Run(), RunOutcome::kDestNotCreated);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{kDestWrong});
#if !defined(_WIN32)  // Windows: the system's text for a file that another program keeps
    EXPECT_EQ(host.reasons, std::vector<std::string>{"in use by another conversion"});
#endif
    first_dest->Close();
    // The refused run has neither emptied the file nor added to it.
    EXPECT_EQ(ReadFile(dest), "the first run's line\r\n");

    // Once the first run has closed it, the destination is free.
    host = RecordingHost();
    host.source = dir / "second.s12";
    host.dest = dest;
    EXPECT_EQ(Run(), RunOutcome::kSucceeded);
}

TEST_F(ConversionRunTest, ReadOnlySourceIsConvertedAndStaysReadOnly) {
    const std::string source = dir / "in.s12";
    WriteFile(source, std::string(2048, '\xFF'));
    // With this mode a user other than root cannot open the file for writing, so a run that asked
    // for more than reading would fail.
    ASSERT_EQ(::chmod(source.c_str(), 0444), 0);
    host.source = source;
    host.dest = dir / "out.txt";
    EXPECT_EQ(Run(), RunOutcome::kSucceeded);
    struct stat info {};
    ASSERT_EQ(::stat(source.c_str(), &info), 0);
    // The mask drops the file type, which st_mode holds beside the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

TEST_F(ConversionRunTest, ExistingDestinationIsOverwritten) {
    host.source = dir / "in.s12";
    host.dest = dir / "out.txt";
    WriteFile(host.source, "");
    // Far longer than the 408 bytes the empty source gives, so a destination that was not emptied
    // first would keep a tail of "x".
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
    // The file is there and is no folder, so it passes the check of the source's name and fails
    // only when it is opened.
    ASSERT_EQ(::chmod(host.source.c_str(), 0), 0);
    // This error leaves the run as an exception instead of an outcome, and the host gets no
    // message; the caller has to catch it.
    EXPECT_THROW(Run(), IoError);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{});
    // The source is opened before the destination is made, so nothing is left behind.
    EXPECT_FALSE(std::filesystem::exists(host.dest));
}

#endif

TEST_F(ConversionRunTest, ShortBlockIsAFailureAfterWhichTheGaugeStays) {
    host.source = dir / "in.s12";
    host.dest = dir / "out.txt";
    WriteFile(host.source, std::string(3 * 2048, '\xFF'));
    // Cut after the blocks were counted, as the run reads its first chunk.
    FaultyFileLayer files(HostFileLayer());
    bool cut = false;
    files.on_operation = [&](const std::string& operation) {
        // The order of the two tests matters: the flag is set only by a ReadBlock, so other
        // operations do not use up the single cut. Later reads find it set and return.
        if (operation != "ReadBlock" || std::exchange(cut, true)) return;
        // Leaves 2148 bytes: block 1 whole and 100 bytes of block 2, which must not be converted.
        // An ASSERT is allowed here because the lambda returns nothing.
        ASSERT_EQ(::truncate(host.source.c_str(), 2048 + 100), 0);
    };
    EXPECT_EQ(RunConversion(host, converter, files), RunOutcome::kMainPhaseFailed);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{kFailed});
    EXPECT_EQ(host.reasons,
              std::vector<std::string>{"became shorter during the run; 1 of 3 blocks converted"});
    // The message is the last event, so a failed run does not reset the gauge as a successful one
    // does.
    EXPECT_EQ(host.events.back(), kFailed);
    EXPECT_EQ(host.gauge_max, 3u);
    // The gauge moves to a block before that block is finished: it already shows 2 when block 2
    // fails, while the reason counts 1 converted.
    EXPECT_EQ(host.gauge_position, 2u);
    std::string rows;
    for (int i = 0; i < 34; ++i) rows += calls::FillerRow + "\r\n";
    EXPECT_EQ(ReadFile(host.dest), Opening() + rows);  // what was written before the failure
}

TEST_F(ConversionRunTest, GrowingSourceIsConvertedUpToTheBlocksCountedAtTheStart) {
    host.source = dir / "in.s12";
    host.dest = dir / "out.txt";
    WriteFile(host.source, std::string(2048, '\xFF'));
    // Rewrites the source with five blocks while the run is under way, after the count of one
    // block was taken.
    host.on_gauge_position = [&](std::uint64_t) {
        WriteFile(host.source, std::string(5 * 2048, '\xFF'));
    };
    EXPECT_EQ(Run(), RunOutcome::kSucceeded);
    // One block's rows, 3196 bytes in all. Had the run followed the growth to five blocks, there
    // would be 408 + 170 * 82 = 14348.
    EXPECT_EQ(ReadFile(host.dest).size(), 408u + 34 * 82);
}

TEST_F(ConversionRunTest, ErrorOfTheConverterIsReportedLikeAFileError) {
    host.source = dir / "in.s12";
    host.dest = dir / "out.txt";
    WriteFile(host.source, std::string(2048, '\xFF'));
    // Call 1 writes the opening lines, call 2 converts the first block.
    testing_support::ThrowingConverter broken(std::make_unique<calls::CallConverter>(), 2, true);
    EXPECT_EQ(RunConversion(host, broken, HostFileLayer()), RunOutcome::kMainPhaseFailed);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{kFailed});
    // The opening lines stay in the file, without rows or a bottom border, since the failure came
    // with the first block.
    EXPECT_EQ(ReadFile(host.dest), Opening());
}

}  // namespace
