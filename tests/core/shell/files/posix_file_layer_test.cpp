#include "shell/files/posix_file_layer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "support/file_size_limit.h"
#include "support/own_device_node.h"
#include "support/own_terminal.h"
#include "support/test_support.h"

namespace {

using testing_support::FileSizeLimit;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(PosixFileLayer, CountsBlocksOfSourcesOfFourGibibytesAndMore) {
    TempDir dir;
    const std::string name = dir / "big.s12";
    const std::uint64_t size = (std::uint64_t{5} << 30) + 2048 * 3 + 17;  // sparse: no disk used
    WriteFile(name, "");
    ASSERT_EQ(::truncate(name.c_str(), static_cast<off_t>(size)), 0);
    PosixFileLayer files;
    auto source = files.OpenBlockFile(name, 2048);
    EXPECT_EQ(source->BlockCount(), size / 2048);
    auto meters = files.OpenBlockFile(name, 1600);
    EXPECT_EQ(meters->BlockCount(), size / 1600);
    EXPECT_GT(size / 2048, std::uint64_t{UINT32_MAX} / 2048);
}

TEST(PosixFileLayer, ReadsWholeBlocksAndCallsAShortOneAnError) {
    TempDir dir;
    const std::string name = dir / "in.s12";
    WriteFile(name, std::string(4, 'a') + std::string(4, 'b') + "cc");
    PosixFileLayer files;
    auto source = files.OpenBlockFile(name, 4);
    std::vector<std::uint8_t> block(4);
    source->ReadBlock(block.data());
    EXPECT_EQ(std::string(block.begin(), block.end()), "aaaa");
    source->ReadBlock(block.data());
    EXPECT_EQ(std::string(block.begin(), block.end()), "bbbb");
    try {
        source->ReadBlock(block.data());
        FAIL() << "a block cut short was read";
    } catch (const IoError& error) {
        EXPECT_EQ(error.Operation(), "read");
        EXPECT_EQ(error.File(), name);
    }
    source->Close();
}

TEST(PosixFileLayer, ErrorsCarryTheCodeTheOperationAndTheFile) {
    TempDir dir;
    PosixFileLayer files;
    WriteFile(dir / "in.s12", "x");
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    const testing_support::OwnTerminal terminal;  // a device of the test's own
    struct Case {
        const char* name;
        std::function<void()> call;
        int code;
        const char* operation;
        std::string file;
    };
    const Case cases[] = {
        {"open a missing file", [&] { files.OpenBlockFile(dir / "none", 2048); }, ENOENT, "open",
         dir / "none"},
        {"create in a missing folder", [&] { files.CreateTextFile(dir / "none/out.txt", *source); },
         ENOENT, "create", dir / "none/out.txt"},
        {"create a folder", [&] { files.CreateTextFile(dir.Path(), *source); }, EISDIR, "create",
         dir.Path()},
        {"write past the file-size limit",
         [&] {
             auto out = files.CreateTextFile(dir / "big.txt", *source);
             const FileSizeLimit limit(1);
             out->WriteLine("x");
             out->Close();
         },
         EFBIG, "write", dir / "big.txt"},
        {"create a device", [&] { files.CreateTextFile(terminal.DeviceName(), *source); }, EINVAL,
         "create", terminal.DeviceName()},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), ErrnoCode(c.code)) << c.name;
            EXPECT_EQ(error.Operation(), c.operation) << c.name;
            EXPECT_EQ(error.File(), c.file) << c.name;
            EXPECT_NE(std::string(error.what()).find(c.file), std::string::npos) << c.name;
        }
    }
}

TEST(PosixFileLayer, TextFileReleasedWithoutCloseKeepsWhatWasWritten) {
    TempDir dir;
    PosixFileLayer files;
    WriteFile(dir / "in.s12", "x");
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    auto out = files.CreateTextFile(dir / "out.txt", *source);
    out->WriteLine("one");
    out->WriteText("two");
    EXPECT_EQ(ReadFile(dir / "out.txt"), "");  // nothing written before the buffer goes out
    out.reset();
    EXPECT_EQ(ReadFile(dir / "out.txt"), "one\r\ntwo");
}

TEST(PosixFileLayer, FullPathLeavesDotDotToTheSystem) {
    PosixFileLayer files;
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(files.FullPath("/a/./b/../c.s12"), "/a/b/../c.s12");
    EXPECT_EQ(files.FullPath("x/../y.s12"), cwd + "/x/../y.s12");
    EXPECT_EQ(files.FullPath("out/"), cwd + "/out/");
    EXPECT_FALSE(files.DirectoryExists(""));
    EXPECT_TRUE(files.DirectoryExists("/"));
}

// Ends the test program when a call that must not wait waits all the same.
class HangGuard {
public:
    HangGuard() { ::alarm(20); }
    ~HangGuard() { ::alarm(0); }
};

// A test folder with a file of every kind.
class FileKinds {
public:
    FileKinds() {
        WriteFile(dir / "in.s12", std::string(2048, '\xF1'));
        EXPECT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
        EXPECT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
        EXPECT_EQ(::symlink("in.s12", (dir / "link.s12").c_str()), 0);
        EXPECT_EQ(::symlink("none", (dir / "dangling").c_str()), 0);
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = dir / "socket";
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name.c_str());
        EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~FileKinds() { ::close(socket_); }

    TempDir dir;
    // A character device of the test's own: no device of the system's is named.
    testing_support::OwnTerminal terminal;

private:
    int socket_ = -1;
};

TEST(PosixFileLayer, NameChecksSayWhyANameFails) {
    FileKinds kinds;
    const TempDir& dir = kinds.dir;
    PosixFileLayer files;
    struct Case {
        std::string name;
        const char* no_source;  // why it is no source file; nullptr: it is one
        const char* no_folder;  // why it is no folder; nullptr: it is one
    };
    const Case cases[] = {
        {dir / "in.s12", nullptr, "is not a folder"},
        {dir / "link.s12", nullptr, "is not a folder"},
        {dir / "folder", "is a folder", nullptr},
        {dir / "folder/", "is a folder", nullptr},
        {dir / "fifo", "is a FIFO", "is not a folder"},
        {dir / "socket", "is a socket", "is not a folder"},
        {kinds.terminal.DeviceName(), "is a character device", "is not a folder"},
        {dir / "none", "no such file", "no such folder"},
        {dir / "dangling", "no such file", "no such folder"},
        {dir / "none/../in.s12", "no such file", "no such folder"},
        {"", "no such file", "no such folder"},
        {dir / "in.s12/", "Not a directory", "Not a directory"},
    };
    for (const Case& c : cases) {
        const std::optional<IoError> no_source = files.WhyNoSourceFile(c.name);
        const std::optional<IoError> no_folder = files.WhyNoFolder(c.name);
        ASSERT_EQ(no_source.has_value(), c.no_source != nullptr) << c.name;
        ASSERT_EQ(no_folder.has_value(), c.no_folder != nullptr) << c.name;
        if (no_source) {
            EXPECT_EQ(no_source->Reason(), c.no_source) << c.name;
            EXPECT_EQ(no_source->File(), c.name);
            EXPECT_EQ(no_source->Operation(), "");
        }
        if (no_folder) {
            EXPECT_EQ(no_folder->Reason(), c.no_folder) << c.name;
        }
    }
}

// Whether files may be made in a folder is what making one there finds: a folder of mode 0555
// takes none unless the user is root, and a missing folder or a file is no folder for them.
TEST(PosixFileLayer, MayMakeFilesInAFolderWhereOneCanBeMade) {
    TempDir dir;
    WriteFile(dir / "file", "x");
    ::mkdir((dir / "open").c_str(), 0755);
    ::mkdir((dir / "closed").c_str(), 0555);
    ::mkdir((dir / "unsearchable").c_str(), 0333);
    PosixFileLayer files;
    for (const std::string& folder :
         {dir / "open", dir / "closed", dir / "unsearchable", dir / "none", dir / "file"}) {
        const std::string probe = folder + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
        }
        EXPECT_EQ(files.MayMakeFilesIn(folder), fd >= 0) << folder;
    }
    EXPECT_TRUE(files.MayMakeFilesIn(dir / "open/"));
    EXPECT_FALSE(files.MayMakeFilesIn(""));
    ::chmod((dir / "closed").c_str(), 0755);
    ::chmod((dir / "unsearchable").c_str(), 0755);
}

// A source is opened without waiting for a writer, and only a regular file is read.
TEST(PosixFileLayer, OpensOnlyRegularFilesAsSourcesAndNeverWaits) {
    FileKinds kinds;
    const TempDir& dir = kinds.dir;
    ASSERT_EQ(::mkfifo((dir / "fed").c_str(), 0600), 0);
    const int fed = ::open((dir / "fed").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fed, 0);
    ASSERT_EQ(::write(fed, std::string(2048, '\xF1').data(), 2048), 2048);
    PosixFileLayer files(64 * 1024);
    const HangGuard guard;
    struct Case {
        std::string name;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "fifo", "is a FIFO"},  // no writer
        {dir / "fed", "is a FIFO"},   // a writer, and a block to read
        {dir / "folder", "is a folder"},
        {kinds.terminal.DeviceName(), "is a character device"},
    };
    for (const Case& c : cases) {
        try {
            files.OpenBlockFile(c.name, 2048);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const IoError& error) {
            EXPECT_EQ(error.Operation(), "open") << c.name;
            EXPECT_EQ(error.Reason(), c.reason) << c.name;
        }
    }
    ::close(fed);
    auto source = files.OpenBlockFile(dir / "link.s12", 2048);
    EXPECT_EQ(source->BlockCount(), 1u);
}

// A FIFO as the destination: refused at once when no program reads it, written (never cut)
// when one does. The null device is written and never cut either, also by two files at once.
TEST(PosixFileLayer, DestinationsThatAreNoRegularFiles) {
    FileKinds kinds;
    const TempDir& dir = kinds.dir;
    PosixFileLayer files;
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    const HangGuard guard;
    try {
        files.CreateTextFile(dir / "fifo", *source);
        ADD_FAILURE() << "a FIFO without a reader was opened";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), ErrnoCode(ENXIO));
        EXPECT_EQ(error.Operation(), "create");
        EXPECT_EQ(error.Reason(), "is a FIFO that no program reads");
    }
    const int reader = ::open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    auto fifo = files.CreateTextFile(dir / "fifo", *source);
    fifo->WriteLine("through the FIFO");
    fifo->Close();
    char buffer[64] = {};
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(::read(reader, buffer, sizeof buffer))),
              "through the FIFO\r\n");
    ::close(reader);

    // A character device (a terminal of the test's own) is no destination, however often it is
    // asked for: refused each time for what it is, never held as "in use".
    for (int time = 1; time <= 2; ++time) {
        try {
            files.CreateTextFile(kinds.terminal.DeviceName(), *source);
            ADD_FAILURE() << "a terminal was opened as a destination, time " << time;
        } catch (const IoError& error) {
            EXPECT_EQ(error.Reason(), "is a character device") << time;
        }
    }
}

// What a name is as a destination: a device is none (the null device discards), under its own
// name or a link's, and CreateTextFile refuses it as TargetOf tells, without cutting or
// writing it; files and FIFOs are destinations.
TEST(PosixFileLayer, DevicesAreNoDestinationsButTheNullDevice) {
    FileKinds kinds;
    const TempDir& dir = kinds.dir;
    // Devices of the test's own: a terminal, a block device and a null device.
    const auto block = testing_support::OwnDeviceNode::UnservedBlock(dir / "block");
    const auto null_device = testing_support::OwnDeviceNode::Null(dir / "null");
    if (!null_device.Made()) GTEST_SKIP() << "no right to make device nodes";
    ASSERT_EQ(::symlink(kinds.terminal.DeviceName().c_str(), (dir / "full.txt").c_str()), 0);
    ASSERT_EQ(::symlink("null", (dir / "null.txt").c_str()), 0);
    PosixFileLayer files;
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    struct Case {
        std::string name;
        const char* not_a_destination;  // empty: a destination
        bool null_device;
    };
    std::vector<Case> cases = {
        {kinds.terminal.DeviceName(), "is a character device", false},
        {dir / "full.txt", "is a character device", false},
        {null_device.Name(), "", true},
        {dir / "null.txt", "", true},
        {dir / "in.s12", "", false},
        {dir / "none.txt", "", false},
        {dir / "fifo", "", false},
    };
    if (block.Made()) cases.push_back({block.Name(), "is a block device", false});
    for (const Case& c : cases) {
        const NameTarget target = files.TargetOf(c.name);
        EXPECT_EQ(target.not_a_destination, c.not_a_destination) << c.name;
        EXPECT_EQ(target.null_device, c.null_device) << c.name;
        if (*c.not_a_destination == '\0') continue;
        try {
            files.CreateTextFile(c.name, *source);
            ADD_FAILURE() << c.name << ": created";
        } catch (const IoError& error) {
            EXPECT_EQ(error.Operation(), "create") << c.name;
            EXPECT_EQ(error.Reason(), c.not_a_destination) << c.name;
        }
    }
}

// A destination that another run holds is neither cut nor written; the hold ends with the
// file's close or release.
TEST(PosixFileLayer, DestinationHeldByAnotherRunIsRefusedUncut) {
    TempDir dir;
    PosixFileLayer files;
    WriteFile(dir / "in.s12", "");
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    const std::string name = dir / "out.txt";
    const auto refused = [&](const char* where) {
        try {
            files.CreateTextFile(name, *source);
            ADD_FAILURE() << where << ": created";
        } catch (const IoError& error) {
            EXPECT_EQ(error.Operation(), "create") << where;
            EXPECT_EQ(error.Reason(), "in use by another conversion") << where;
        }
    };

    // Another process's run, as the system sees it: another open file that holds a lock.
    WriteFile(name, "the other run's output");
    const int other = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    refused("held by another open file");
    EXPECT_EQ(ReadFile(name), "the other run's output");
    ::close(other);

    // A run of this process.
    auto first = files.CreateTextFile(name, *source);
    refused("held by a destination still open");
    first->WriteLine("first");
    first->Close();
    EXPECT_EQ(ReadFile(name), "first\r\n");
    auto released = files.CreateTextFile(name, *source);
    released.reset();
    EXPECT_NO_THROW(files.CreateTextFile(name, *source)->Close());
}

// The own names in a folder, in order.
std::vector<std::string> NamesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

IoError RefusalOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const IoError& error) {
        return error;
    }
    ADD_FAILURE() << "not refused";
    return IoError(std::error_code(), "", "");
}

// A destination replaced at commit keeps its mode and, where the user may give them, its owner
// and group; a link stays a link to the file that is replaced.
TEST(PosixFileLayer, AReplacedDestinationKeepsWhatItWas) {
    TempDir dir;
    PosixFileLayer files;
    const std::string name = dir / "out.csv";
    WriteFile(name, "old");
    ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(name.c_str(), &before), 0);
    ASSERT_EQ(::symlink("out.csv", (dir / "link.csv").c_str()), 0);
    std::string previous = "old";
    for (const char* given : {"out.csv", "link.csv"}) {
        // The file that is replaced, still open: it keeps its content.
        const int replaced = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        auto out = files.CreateDestination(dir / given, DestinationKind::kReplaceAtCommit, {});
        out->WriteText(given);
        out->Close();
        char kept[16] = {};
        EXPECT_EQ(std::string(kept, static_cast<std::size_t>(::read(replaced, kept, sizeof kept))),
                  previous)
            << given << ": written in place";
        ::close(replaced);
        previous = given;
        struct stat after {
        }, link{};
        ASSERT_EQ(::stat(name.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << given;
        if (root) {
            EXPECT_EQ(after.st_uid, 65534u) << given;
            EXPECT_EQ(after.st_gid, 65534u) << given;
        }
        ASSERT_EQ(::lstat((dir / "link.csv").c_str(), &link), 0);
        EXPECT_TRUE(S_ISLNK(link.st_mode)) << given;
        EXPECT_EQ(ReadFile(name), given);
    }
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"link.csv", "out.csv"}));
}

// What a destination replaced at commit refuses before anything is made: a file with other hard
// links (which would keep the old content), the file of a source, a file that a run holds in
// place; and what holds it refuses a run in place or another replacement. A file made by another
// run while it was written is not replaced while that run holds it.
TEST(PosixFileLayer, AReplacedDestinationIsRefusedWhereItWouldLoseAFile) {
    TempDir dir;
    PosixFileLayer files;
    WriteFile(dir / "in.s12", "");
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    const std::string name = dir / "out.csv";
    const auto replace = [&] {
        return files.CreateDestination(name, DestinationKind::kReplaceAtCommit,
                                       {source->Identity()});
    };
    WriteFile(name, "old");
    ASSERT_EQ(::link(name.c_str(), (dir / "other.csv").c_str()), 0);
    IoError linked = RefusalOf([&] { replace(); });
    EXPECT_EQ(linked.Operation(), "create");
    EXPECT_EQ(linked.Reason(),
              "has 2 hard links; replacing it would leave the others with the old content");
    ASSERT_EQ(::unlink((dir / "other.csv").c_str()), 0);

    ASSERT_EQ(::link((dir / "in.s12").c_str(), (dir / "in.csv").c_str()), 0);
    EXPECT_EQ(RefusalOf([&] {
                  files.CreateDestination(dir / "in.csv", DestinationKind::kReplaceAtCommit,
                                          {source->Identity()});
              }).Reason(),
              "it is the source file itself");

    auto in_place = files.CreateTextFile(name, *source);
    EXPECT_EQ(RefusalOf([&] { replace(); }).Reason(), "in use by another conversion");
    in_place.reset();
    auto replacing = replace();
    EXPECT_EQ(RefusalOf([&] { files.CreateTextFile(name, *source); }).Reason(),
              "in use by another conversion");
    EXPECT_EQ(RefusalOf([&] { replace(); }).Reason(), "in use by another conversion");
    replacing.reset();
    EXPECT_EQ(ReadFile(name), "");  // as the run in place left it

    // A run in place onto the destination is refused while the replacement is written; one
    // that began before it (here held by the test itself, as by another process) keeps it.
    ASSERT_EQ(::unlink(name.c_str()), 0);
    auto late = replace();
    late->WriteText("late");
    EXPECT_EQ(RefusalOf([&] { files.CreateTextFile(name, *source); }).Reason(),
              "in use by another conversion");
    EXPECT_FALSE(std::filesystem::exists(name));
    WriteFile(name, "other");
    const int other_run = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(other_run, LOCK_EX), 0);
    const IoError held = RefusalOf([&] { late->Close(); });
    EXPECT_EQ(held.Operation(), "replace");
    EXPECT_EQ(held.Reason(), "in use by another conversion");
    ::close(other_run);
    EXPECT_EQ(ReadFile(name), "other");
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"in.csv", "in.s12", "out.csv"}));
}

// The unfinished file of a run that was killed is taken over by the next run onto the
// destination, of either kind; one that a live run holds makes the destination in use, also for
// a run in place that would make it anew. A FIFO is written in place.
TEST(PosixFileLayer, TheUnfinishedFileOfAKilledRunGoesWithTheNextRun) {
    TempDir dir;
    PosixFileLayer files;
    WriteFile(dir / "in.s12", "");
    auto source = files.OpenBlockFile(dir / "in.s12", 2048);
    const std::string name = dir / "out.csv";
    const std::string unfinished = dir / "out.csv.orvane-unfinished";
    const std::vector<std::string> dest_only = {"in.s12", "out.csv"};
    for (const DestinationKind kind :
         {DestinationKind::kReplaceAtCommit, DestinationKind::kInPlace}) {
        WriteFile(name, "old");
        WriteFile(unfinished, "killed");
        ASSERT_EQ(::chmod(unfinished.c_str(), 0600), 0);
        auto out = files.CreateDestination(name, kind, {source->Identity()});
        out->WriteText("new");
        out->Close();
        EXPECT_EQ(ReadFile(name), "new");
        EXPECT_EQ(NamesIn(dir), dest_only);
    }
    // A live run's: held.
    const auto refused = [&](const char* what) {
        for (const DestinationKind kind :
             {DestinationKind::kReplaceAtCommit, DestinationKind::kInPlace}) {
            EXPECT_EQ(RefusalOf([&] { files.CreateDestination(name, kind, {}); }).Reason(),
                      "in use by another conversion")
                << what;
        }
    };
    WriteFile(unfinished, "live");
    const int live = ::open(unfinished.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    ASSERT_EQ(::unlink(name.c_str()), 0);
    refused("another process's");
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"in.s12", "out.csv.orvane-unfinished"}));
    ::close(live);
    auto writing = files.CreateDestination(name, DestinationKind::kReplaceAtCommit, {});
    refused("this process's");
    writing.reset();
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"in.s12"}));

    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const int reader = ::open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(files.CreateReplacement(dir / "fifo", {}), nullptr);
    auto fifo = files.CreateDestination(dir / "fifo", DestinationKind::kReplaceAtCommit, {});
    fifo->WriteLine("through");
    fifo->Close();
    char buffer[16] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 9);
    ::close(reader);
}

}  // namespace
