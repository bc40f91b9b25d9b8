// A destination replaced at commit, made by the host's file layer through the faulty layer: each
// of its steps failed in turn, a stop, and one abandoned; also the two kinds side by side. On
// both systems (the Win32 layer under Wine).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/files/file_layers.h"
#include "shell/files/utf8_path.h"
#include "shell/run/file_layer.h"
#include "shell/run/stop_request.h"
#include "support/faulty_file_layer.h"
#include "support/test_support.h"

namespace {

using testing_support::FaultyFileLayer;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// The own names of the files in a folder.
std::vector<std::string> FilesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(*PathOfUtf8(dir.Path()))) {
        names.push_back(Utf8OfPath(entry.path().filename()));
    }
    return names;
}

const std::vector<std::string> kDestOnly = {"out.csv"};

// Every step that the faulty layer counts, failed alone: the destination keeps what it held
// until the rename, holds the new output after it, and nothing is left beside it.
TEST(ReplaceAtCommit, EachFailedStepLeavesTheOldDestinationWholeAndNoNewFile) {
    TempDir dir;
    const std::string dest = dir / "out.csv";
    FaultyFileLayer files(HostFileLayer());
    const auto write = [&] {
        std::unique_ptr<TextFile> out =
            files.CreateDestination(dest, DestinationKind::kReplaceAtCommit, {});
        out->WriteText("new");
        out->Close();
    };
    WriteFile(dest, "old");
    files.Arm(FaultyFileLayer::Mode::kNone);
    write();
    const std::vector<std::string> steps = files.Log();
    EXPECT_EQ(steps, (std::vector<std::string>{"CreateReplacement", "WriteText", "Close", "Rename",
                                               "FlushFolder"}));
    EXPECT_EQ(ReadFile(dest), "new");
    for (std::size_t n = 1; n <= steps.size(); ++n) {
        const std::string& step = steps[n - 1];
        WriteFile(dest, "old");
        files.Arm(FaultyFileLayer::Mode::kOnlyNth, n, EIO);
        try {
            write();
            ADD_FAILURE() << step << " failed without a report";
        } catch (const IoError& error) {
            EXPECT_EQ(error.File(), dest) << step;
            EXPECT_EQ(error.code(), std::error_code(EIO, std::generic_category())) << step;
        }
        // Once renamed, the new output is the destination's; before, the old one is.
        EXPECT_EQ(ReadFile(dest), step == "FlushFolder" ? "new" : "old") << step;
        EXPECT_EQ(FilesIn(dir), kDestOnly) << step;
        EXPECT_EQ(files.OpenFiles(), 0) << step;
    }
}

// A stop abandons the destination at its next write, or at its Close; so does its end without
// Close. The destination stays as it was.
TEST(ReplaceAtCommit, AStopOrAnEndWithoutCloseAbandonsIt) {
    TempDir dir;
    const std::string dest = dir / "out.csv";
    for (const char* when : {"write", "close", "end"}) {
        WriteFile(dest, "old");
        StopRequest stop;
        {
            std::unique_ptr<TextFile> out =
                HostFileLayer().CreateDestination(dest, DestinationKind::kReplaceAtCommit, {});
            out->WatchStop(&stop);
            out->WriteLine("new");
            if (std::string(when) == "write") {
                stop.Request(15);
                EXPECT_THROW(out->WriteLine("more"), RunInterrupted) << when;
            } else if (std::string(when) == "close") {
                stop.Request(15);
                EXPECT_THROW(out->Close(), RunInterrupted) << when;
            }
            EXPECT_EQ(ReadFile(dest), "old") << when;
        }
        EXPECT_EQ(ReadFile(dest), "old") << when;
        EXPECT_EQ(FilesIn(dir), kDestOnly) << when;
    }
}

// In place, the destination is cut as it is made and holds what was written after a failure;
// replaced at commit, it is not touched until its Close, which makes a new one too.
TEST(ReplaceAtCommit, TheKindDecidesWhenTheDestinationChanges) {
    TempDir dir;
    const std::string dest = dir / "out.csv";
    WriteFile(dest, "old");
    {
        std::unique_ptr<TextFile> out =
            HostFileLayer().CreateDestination(dest, DestinationKind::kInPlace, {});
        EXPECT_EQ(ReadFile(dest), "");
        out->WriteThrough("partial\r\n");
    }
    EXPECT_EQ(ReadFile(dest), "partial\r\n");
    {
        std::unique_ptr<TextFile> out =
            HostFileLayer().CreateDestination(dest, DestinationKind::kReplaceAtCommit, {});
        out->WriteThrough("whole\r\n");
        EXPECT_EQ(ReadFile(dest), "partial\r\n");
        out->Close();
    }
    EXPECT_EQ(ReadFile(dest), "whole\r\n");
    const std::string made = dir / "made.csv";
    std::unique_ptr<TextFile> out =
        HostFileLayer().CreateDestination(made, DestinationKind::kReplaceAtCommit, {});
    EXPECT_FALSE(std::filesystem::exists(*PathOfUtf8(made)));
    out->WriteText("x");
    out->Close();
    EXPECT_EQ(ReadFile(made), "x");
}

}  // namespace
