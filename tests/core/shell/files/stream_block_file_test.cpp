// A source read as a stream, through a real pipe and a redirected file: whole blocks handed out
// as they come, as many as have come in one call, read straight after those that a read ahead
// holds; a block that the writer cut in two joined again; the bytes after the last block counted.
#include "shell/files/stream_block_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shell/files/descriptor_io.h"
#include "support/converter_cases.h"
#include "support/test_support.h"

namespace {

using testing_support::ConverterKind;
using testing_support::SampleSource;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr std::size_t kBlock = 2048;

struct Pipe {
    int read = -1, write = -1;
    Pipe() { EXPECT_EQ(::pipe(&read), 0); }
    ~Pipe() {
        CloseWrite();
        if (read >= 0) ::close(read);
    }
    void CloseWrite() {
        if (write >= 0) ::close(std::exchange(write, -1));
    }
};

// Everything that ReadBlocks hands out, `count` blocks at most a call, until it answers 0.
std::string ReadAll(StreamBlockFile& file, std::size_t count) {
    std::string blocks;
    std::vector<std::uint8_t> buffer(count * kBlock);
    while (const std::size_t got = file.ReadBlocks(buffer.data(), count)) {
        EXPECT_LE(got, count);
        blocks.append(reinterpret_cast<const char*>(buffer.data()), got * kBlock);
    }
    return blocks;
}

// A redirected file, and a pipe that already holds the whole source: one call takes every
// block (not a read ahead's worth of them), the next call ends the stream.
TEST(StreamBlockFile, OneCallTakesEveryWholeBlockThatHasCome) {
    const std::string source = SampleSource(ConverterKind::kCalls, 100, 5);
    TempDir dir;
    WriteFile(dir / "in.s12", source);
    const int file = ::open((dir / "in.s12").c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    Pipe pipe;
    StreamBlockFile from_pipe(pipe.read, "standard input", kBlock, 64 * 1024, nullptr);
    if (::fcntl(pipe.read, F_GETPIPE_SZ) < static_cast<int>(source.size())) {
        ::close(file);
        GTEST_SKIP() << "the system keeps its pipes smaller than the source";
    }
    ASSERT_EQ(::write(pipe.write, source.data(), source.size()),
              static_cast<ssize_t>(source.size()));
    pipe.CloseWrite();
    StreamBlockFile from_file(file, "standard input", kBlock, 64 * 1024, nullptr);
    for (StreamBlockFile* stream : {&from_file, &from_pipe}) {
        std::vector<std::uint8_t> buffer(256 * kBlock);
        ASSERT_EQ(stream->ReadBlocks(buffer.data(), 256), 100u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), 100 * kBlock),
                  source.substr(0, 100 * kBlock));
        EXPECT_EQ(stream->ReadBlocks(buffer.data(), 256), 0u);
        EXPECT_EQ(stream->BytesAfterLastBlock(), 5u);
    }
    ::close(file);
}

// A writer that cuts the stream anywhere, blocks read ahead by ReadBlock first: every block
// comes once and in order, whatever the count asked for, and the rest is counted.
TEST(StreamBlockFile, BlocksComeWholeAndInOrderHoweverTheWriterCutsThem) {
    struct Case {
        int blocks;
        std::size_t extra;
        std::size_t piece;  // the writer's
        std::size_t count;  // the reader's
        bool read_one_first;
    };
    const Case cases[] = {
        {0, 0, 100, 256, false},         {0, 2047, 7, 1, false},
        {1, 0, 2047, 256, false},        {40, 1000, 1000, 7, true},
        {300, 1, 65536 + 13, 256, true}, {300, 2047, 3 * kBlock + 5, 1, false},
        {600, 17, 200000, 256, false},
    };
    for (const Case& c : cases) {
        const std::string source = SampleSource(ConverterKind::kCalls, c.blocks, c.extra);
        const std::string where =
            std::to_string(c.blocks) + " blocks + " + std::to_string(c.extra) + " in pieces of " +
            std::to_string(c.piece) + ", " + std::to_string(c.count) + " a call";
        Pipe pipe;
        std::thread writer([&] {
            for (std::size_t at = 0; at < source.size(); at += c.piece) {
                const std::string part = source.substr(at, c.piece);
                ASSERT_EQ(::write(pipe.write, part.data(), part.size()),
                          static_cast<ssize_t>(part.size()));
            }
            pipe.CloseWrite();
        });
        StreamBlockFile stream(pipe.read, "standard input", kBlock, 64 * 1024, nullptr);
        std::string blocks;
        if (c.read_one_first && stream.HasNextBlock()) {
            std::string block(kBlock, '\0');
            stream.ReadBlock(reinterpret_cast<std::uint8_t*>(block.data()));
            blocks += block;
        }
        blocks += ReadAll(stream, c.count);
        writer.join();
        EXPECT_TRUE(blocks == source.substr(0, source.size() - c.extra)) << where;
        EXPECT_EQ(blocks.size(), static_cast<std::size_t>(c.blocks) * kBlock) << where;
        EXPECT_EQ(stream.BytesAfterLastBlock(), c.extra) << where;
    }
}

}  // namespace
