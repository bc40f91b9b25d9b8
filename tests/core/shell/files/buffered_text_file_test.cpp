// The part of a destination that both file layers share, on a system of the test's own: lines
// written out in full buffers and before what is written through; Close writes the rest, flushes
// and closes, and after a failure of either still closes and throws it; a second Close does
// nothing; the quiet release writes out what it can and reports nothing.
#include "shell/files/buffered_text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// Records every call of the system's part; fails the ones it is told to.
class RecordedFile final : public BufferedTextFile {
public:
    RecordedFile() : BufferedTextFile("out.txt") {}
    ~RecordedFile() override { Release(); }

    std::vector<std::string> calls;
    std::string written;
    bool fail_write = false, fail_flush = false;

    void Drop() { Release(); }

private:
    bool IsOpen() const override { return open_; }
    void FlushToDisk() override {
        calls.push_back("flush");
        if (fail_flush) throw IoError(ErrnoCode(EIO), "flush", Name());
    }
    void CloseFile() override {
        calls.push_back("close");
        open_ = false;
    }
    void WriteOut(const char* data, std::size_t size) override {
        calls.push_back("write " + std::to_string(size));
        if (fail_write) throw IoError(ErrnoCode(ENOSPC), "write", Name());
        written.append(data, size);
    }

    bool open_ = true;
};

TEST(BufferedTextFile, WhatIsBufferedGoesOutBeforeWhatIsWrittenThrough) {
    RecordedFile file;
    file.WriteLine("a");
    file.WriteThrough("b\r\nc\r\n");
    file.WriteText("d");
    EXPECT_EQ(file.written, "a\r\nb\r\nc\r\n");
    file.Close();
    EXPECT_EQ(file.written, "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(file.calls, (std::vector<std::string>{"write 3", "write 6", "write 1", "flush",
                                                    "close"}));
    file.Close();  // closed: nothing more
    EXPECT_EQ(file.calls.size(), 5u);
}

TEST(BufferedTextFile, AFailedWriteOrFlushAtCloseStillClosesAndIsThrown) {
    for (const bool flush : {false, true}) {
        RecordedFile file;
        file.WriteLine("a");
        (flush ? file.fail_flush : file.fail_write) = true;
        EXPECT_THROW(file.Close(), IoError) << (flush ? "flush" : "write");
        ASSERT_FALSE(file.calls.empty());
        EXPECT_EQ(file.calls.back(), "close") << (flush ? "flush" : "write");
        const std::size_t calls = file.calls.size();
        file.Close();
        EXPECT_EQ(file.calls.size(), calls) << "closed once";
    }
}

TEST(BufferedTextFile, TheQuietReleaseWritesOutWhatItCanAndFlushesNothing) {
    RecordedFile kept, failing;
    kept.WriteLine("a");
    kept.Drop();
    EXPECT_EQ(kept.written, "a\r\n");
    EXPECT_EQ(kept.calls, (std::vector<std::string>{"write 3", "close"}));
    failing.WriteLine("a");
    failing.fail_write = true;
    EXPECT_NO_THROW(failing.Drop());
    EXPECT_EQ(failing.calls.back(), "close");
}

}  // namespace
