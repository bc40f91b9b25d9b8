// The POSIX file layer reading a source ahead: whole blocks, never past the blocks counted, and
// a cut of the source noticed at the next read from the system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/files/posix_file_layer.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

std::string Read(BlockFile& file, std::size_t size) {
    std::vector<std::uint8_t> block(size);
    file.ReadBlock(block.data());
    return std::string(block.begin(), block.end());
}

// Blocks of 4 bytes "b000", "b001", ...
std::string NumberedBlocks(int count) {
    std::string text;
    for (int n = 0; n < count; ++n) {
        const std::string number = std::to_string(n);
        text.push_back('b');
        text.append(3 - number.size(), '0');
        text.append(number);
    }
    return text;
}

TEST(SourceReadAhead, HandsOutEveryBlockInOrderAcrossReads) {
    TempDir dir;
    // No read-ahead, and read-aheads of 2, 3 (12 bytes, and 13 bytes too) and 64 blocks.
    for (std::size_t read_ahead : {0u, 8u, 12u, 13u, 256u}) {
        WriteFile(dir / "in.s12", NumberedBlocks(10) + "xy");
        PosixFileLayer files(read_ahead);
        auto source = files.OpenBlockFile(dir / "in.s12", 4);
        ASSERT_EQ(source->BlockCount(), 10u);
        for (int n = 0; n < 10; ++n) {
            ASSERT_EQ(Read(*source, 4), NumberedBlocks(n + 1).substr(4 * n)) << read_ahead;
        }
        EXPECT_THROW(Read(*source, 4), IoError) << "only \"xy\" is left; " << read_ahead;
        source->Close();
    }
}

TEST(SourceReadAhead, ReadsNothingPastTheBlocksCounted) {
    TempDir dir;
    const std::string name = dir / "in.s12";
    WriteFile(name, NumberedBlocks(3) + "xy");
    PosixFileLayer files(1024);
    auto source = files.OpenBlockFile(name, 4);
    ASSERT_EQ(source->BlockCount(), 3u);
    EXPECT_EQ(Read(*source, 4), "b000");
    // The two bytes after the counted blocks change, and a block is added behind them: had
    // they been read ahead, the old "xy" would come back.
    WriteFile(name, NumberedBlocks(3) + "XYZW");
    EXPECT_EQ(Read(*source, 4), "b001");
    EXPECT_EQ(Read(*source, 4), "b002");
    EXPECT_EQ(Read(*source, 4), "XYZW");
    source->Close();
}

// The blocks counted take three reads of two blocks: the last read, too, stops at them.
TEST(SourceReadAhead, ReadsNothingPastTheBlocksCountedOnALaterRead) {
    TempDir dir;
    const std::string name = dir / "in.s12";
    WriteFile(name, NumberedBlocks(5) + "xy");
    PosixFileLayer files(8);  // two blocks a read
    auto source = files.OpenBlockFile(name, 4);
    ASSERT_EQ(source->BlockCount(), 5u);
    for (int n = 0; n < 5; ++n) {
        ASSERT_EQ(Read(*source, 4), NumberedBlocks(n + 1).substr(4 * n)) << n;
        // A new block behind the counted ones after every block: had the third read (of the
        // last counted block alone) taken two blocks, the block after them would be "t003".
        WriteFile(name, NumberedBlocks(5) + "t00" + std::to_string(n));
    }
    EXPECT_EQ(Read(*source, 4), "t004");
    source->Close();
}

TEST(SourceReadAhead, SourceCutIsNoticedAtTheNextReadFromTheSystem) {
    TempDir dir;
    const std::string name = dir / "in.s12";
    WriteFile(name, NumberedBlocks(8));
    PosixFileLayer files(12);  // three blocks a read
    auto source = files.OpenBlockFile(name, 4);
    ASSERT_EQ(source->BlockCount(), 8u);
    EXPECT_EQ(Read(*source, 4), "b000");
    ASSERT_EQ(::truncate(name.c_str(), 4 * 4 + 2), 0);  // four blocks and a half are left
    EXPECT_EQ(Read(*source, 4), "b001");                // read ahead before the cut
    EXPECT_EQ(Read(*source, 4), "b002");
    EXPECT_EQ(Read(*source, 4), "b003");  // read after the cut, with half of block 5
    try {
        Read(*source, 4);
        FAIL() << "the half block was handed out";
    } catch (const IoError& error) {
        EXPECT_EQ(error.Operation(), "read");
        EXPECT_EQ(error.File(), name);
        EXPECT_EQ(error.Reason(), "became shorter during the run; 4 of 8 blocks converted");
    }
}

}  // namespace
