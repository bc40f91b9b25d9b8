// The first bytes of a source shown once as a run reads them: block by block (a file or a
// stream), at positions (a run on two threads) and, for a short source, at its close.
#include "shell/console/first_bytes_layer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/files/file_layers.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

constexpr std::size_t kBlock = 1600;
constexpr std::size_t kShown = 5000;

std::string Source(std::size_t blocks) {
    std::string bytes(blocks * kBlock + 7, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

struct Looks {
    std::vector<std::string> shown;
    FirstBytesLayer::Look Look() {
        return [this](const std::uint8_t* data, std::size_t size) {
            shown.emplace_back(reinterpret_cast<const char*>(data), size);
        };
    }
};

TEST(FirstBytesLayer, ShowsTheFirstBytesOnceAsTheyAreRead) {
    TempDir dir;
    const std::string bytes = Source(6);
    WriteFile(dir / "in.s12", bytes);
    std::vector<std::uint8_t> block(kBlock);

    // Block by block: after the fourth block, which brings the count past kShown.
    Looks one_by_one;
    FirstBytesLayer layer(HostFileLayer(), kShown, one_by_one.Look());
    auto file = layer.OpenBlockFile(dir / "in.s12", kBlock);
    for (int n = 1; n <= 6; ++n) {
        file->ReadBlock(block.data());
        EXPECT_EQ(one_by_one.shown.size(), n < 4 ? 0u : 1u) << "after block " << n;
        EXPECT_EQ(std::string(block.begin(), block.end()), bytes.substr((n - 1) * kBlock, kBlock));
    }
    file->Close();
    ASSERT_EQ(one_by_one.shown.size(), 1u);
    EXPECT_EQ(one_by_one.shown[0], bytes.substr(0, kShown));
}

// Chunks read with ReadBlocks show the first bytes as single blocks do.
TEST(FirstBytesLayer, ChunksReadShowTheFirstBytes) {
    TempDir dir;
    const std::string bytes = Source(6);
    WriteFile(dir / "in.s12", bytes);
    Looks chunks;
    FirstBytesLayer layer(HostFileLayer(), kShown, chunks.Look());
    auto file = layer.OpenBlockFile(dir / "in.s12", kBlock);
    ASSERT_EQ(file->BlockCount(), 6u);
    std::vector<std::uint8_t> chunk(4 * kBlock);
    EXPECT_EQ(file->ReadBlocks(chunk.data(), 4), 4u);
    EXPECT_EQ(file->ReadBlocks(chunk.data(), 4), 2u);
    file->Close();
    ASSERT_EQ(chunks.shown.size(), 1u);
    EXPECT_EQ(chunks.shown[0], bytes.substr(0, kShown));
}

TEST(FirstBytesLayer, AShortSourceShowsWhatWasReadAtItsCloseAndAnEmptyOneNothing) {
    TempDir dir;
    const std::string bytes = Source(2);
    WriteFile(dir / "short.s12", bytes);
    WriteFile(dir / "empty.s12", "");
    Looks looks;
    FirstBytesLayer layer(HostFileLayer(), kShown, looks.Look());
    std::vector<std::uint8_t> block(kBlock);
    auto file = layer.OpenBlockFile(dir / "short.s12", kBlock);
    for (int n = 0; n < 2; ++n) file->ReadBlock(block.data());
    EXPECT_TRUE(looks.shown.empty());
    file->Close();
    ASSERT_EQ(looks.shown.size(), 1u);
    EXPECT_EQ(looks.shown[0], bytes.substr(0, 2 * kBlock));

    auto empty = layer.OpenBlockFile(dir / "empty.s12", kBlock);
    EXPECT_EQ(empty->BlockCount(), 0u);
    empty->Close();
    EXPECT_EQ(looks.shown.size(), 1u);
}

}  // namespace
