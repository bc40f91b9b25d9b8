// How the answers read their sources: every block to one of the answer and its twin, the
// chunks in order, a stop and a failed read.
#include "shell/console/answer_reading.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "shell/run/io_error.h"

namespace {

constexpr std::size_t kBlockSize = 4;

// Blocks numbered 0, 1, ... in their first bytes: a file of known size, or a stream that hands
// out a few blocks a call; a read at block `fail_at` fails.
class NumberedBlocks final : public BlockFile {
public:
    NumberedBlocks(std::uint32_t count, bool stream, std::uint64_t fail_at = UINT64_MAX)
        : count_(count), stream_(stream), fail_at_(fail_at) {}
    FileIdentity Identity() const override { return {1, 1}; }
    std::uint64_t BlockCount() override { return stream_ ? kUnknownBlockCount : count_; }
    std::uint64_t BytesAfterLastBlock() const override { return 0; }
    bool HasNextBlock() override { return next_ < count_; }
    void ReadBlock(std::uint8_t* buffer) override { ReadBlocks(buffer, 1); }
    void Close() override {}
    std::size_t ReadBlocks(std::uint8_t* buffer, std::size_t count) override {
        EXPECT_TRUE(stream_ || next_ + count <= count_) << "asked for more than it counted";
        // The blocks before the failure first, then the failure.
        if (next_ == fail_at_)
            throw IoError(std::error_code(EIO, std::generic_category()), "read", "f");
        if (next_ < fail_at_ && fail_at_ < next_ + count)
            count = static_cast<std::size_t>(fail_at_ - next_);
        std::size_t read = 0;
        // A stream hands out at most 7 blocks a call.
        for (; read < count && next_ < count_ && (!stream_ || read < 7); ++read, ++next_) {
            const std::uint32_t n = next_;
            std::memcpy(buffer + read * kBlockSize, &n, sizeof n);
        }
        return read;
    }

private:
    std::uint32_t count_;
    bool stream_;
    std::uint64_t fail_at_;
    std::uint32_t next_ = 0;
};

// The numbers of the blocks it was given; the order within a chunk.
class BlockNumbers final : public BlockAnswer {
public:
    std::size_t BlockSize() const override { return kBlockSize; }
    void BeginSource(std::size_t) override {}
    void AddBlock(std::uint8_t* block) override {
        std::uint32_t n;
        std::memcpy(&n, block, sizeof n);
        numbers.push_back(n);
    }
    void WriteAnswer(LineWriter&, OutputShape) override {}
    std::string SummaryLine() const override { return {}; }
    std::vector<std::uint32_t> numbers;
};

TEST(ReadIntoAnswer, EveryBlockGoesToTheAnswerOrItsTwinOnce) {
    for (const bool stream : {false, true}) {
        for (const std::uint32_t count : {0u, 1u, 255u, 256u, 257u, 5000u}) {
            NumberedBlocks file(count, stream);
            BlockNumbers answer, twin;
            s12conv::ReadIntoAnswer(file, answer, &twin, StopRequest());
            std::multiset<std::uint32_t> all(answer.numbers.begin(), answer.numbers.end());
            all.insert(twin.numbers.begin(), twin.numbers.end());
            std::multiset<std::uint32_t> expected;
            for (std::uint32_t n = 0; n < count; ++n) expected.insert(n);
            EXPECT_EQ(all, expected) << count << (stream ? " as a stream" : "");

            NumberedBlocks alone_file(count, stream);
            BlockNumbers alone;
            s12conv::ReadIntoAnswer(alone_file, alone, nullptr, StopRequest());
            std::vector<std::uint32_t> in_order(expected.begin(), expected.end());
            EXPECT_EQ(alone.numbers, in_order) << "without a twin, every block in order";
        }
    }
}

TEST(ReadIntoAnswer, AFailedReadOrAStopEndsTheReading) {
    for (const bool stream : {false, true}) {
        NumberedBlocks file(3000, stream, 1000);
        BlockNumbers answer, twin;
        EXPECT_THROW(s12conv::ReadIntoAnswer(file, answer, &twin, StopRequest()), IoError);
        EXPECT_EQ(answer.numbers.size() + twin.numbers.size(), 1000u) << "the blocks before it";

        NumberedBlocks stopped_file(3000, stream);
        StopRequest stop;
        stop.Request(15);
        BlockNumbers stopped, stopped_twin;
        EXPECT_THROW(s12conv::ReadIntoAnswer(stopped_file, stopped, &stopped_twin, stop),
                     RunInterrupted);
        EXPECT_TRUE(stopped.numbers.empty() && stopped_twin.numbers.empty());
    }
}

}  // namespace
