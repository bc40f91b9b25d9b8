// The look at a source's first bytes: shown once to the type's check as a run reads them,
// block by block (a file or a stream), at positions (a run on two threads) and, for a short
// source, at its close; its warning taken once; no look when the type has no check.
#include "shell/console/source_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/files/file_layers.h"
#include "support/test_support.h"

namespace {

using s12conv::ConverterType;
using s12conv::SourceCheck;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr std::size_t kBlock = 1600;
constexpr std::size_t kShown = 5000;
constexpr const char* kWarning = "looks like another type";

std::string Source(std::size_t blocks) {
    std::string bytes(blocks * kBlock + 7, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

// A type whose check records the bytes it is shown and finds each of them a warning.
struct Looks {
    std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
    ConverterType type;

    Looks() {
        type.check_bytes = kShown;
        type.check = [shown = shown](const std::uint8_t* data, std::size_t size) {
            shown->emplace_back(reinterpret_cast<const char*>(data), size);
            return kWarning;
        };
    }
};

TEST(SourceCheck, ShowsTheFirstBytesOnceAsTheyAreRead) {
    TempDir dir;
    const std::string bytes = Source(6);
    WriteFile(dir / "in.s12", bytes);
    std::vector<std::uint8_t> block(kBlock);

    // Block by block: after the fourth block, which brings the count past kShown.
    Looks one_by_one;
    SourceCheck check(one_by_one.type, HostFileLayer());
    auto file = check.Files().OpenBlockFile(dir / "in.s12", kBlock);
    for (int n = 1; n <= 6; ++n) {
        file->ReadBlock(block.data());
        EXPECT_EQ(one_by_one.shown->size(), n < 4 ? 0u : 1u) << "after block " << n;
        EXPECT_EQ(std::string(block.begin(), block.end()), bytes.substr((n - 1) * kBlock, kBlock));
        if (n == 3) {
            EXPECT_EQ(check.TakeWarning(), nullptr);
        }
    }
    file->Close();
    ASSERT_EQ(one_by_one.shown->size(), 1u);
    EXPECT_EQ((*one_by_one.shown)[0], bytes.substr(0, kShown));
    // The warning is taken once.
    EXPECT_EQ(check.TakeWarning(), kWarning);
    EXPECT_EQ(check.TakeWarning(), nullptr);
}

// Chunks read with ReadBlocks show the first bytes as single blocks do.
TEST(SourceCheck, ChunksReadShowTheFirstBytes) {
    TempDir dir;
    const std::string bytes = Source(6);
    WriteFile(dir / "in.s12", bytes);
    Looks chunks;
    SourceCheck check(chunks.type, HostFileLayer());
    auto file = check.Files().OpenBlockFile(dir / "in.s12", kBlock);
    ASSERT_EQ(file->BlockCount(), 6u);
    std::vector<std::uint8_t> chunk(4 * kBlock);
    EXPECT_EQ(file->ReadBlocks(chunk.data(), 4), 4u);
    EXPECT_EQ(file->ReadBlocks(chunk.data(), 4), 2u);
    file->Close();
    ASSERT_EQ(chunks.shown->size(), 1u);
    EXPECT_EQ((*chunks.shown)[0], bytes.substr(0, kShown));
}

TEST(SourceCheck, AShortSourceShowsWhatWasReadAtItsCloseAndAnEmptyOneNothing) {
    TempDir dir;
    const std::string bytes = Source(2);
    WriteFile(dir / "short.s12", bytes);
    WriteFile(dir / "empty.s12", "");
    Looks looks;
    SourceCheck check(looks.type, HostFileLayer());
    std::vector<std::uint8_t> block(kBlock);
    auto file = check.Files().OpenBlockFile(dir / "short.s12", kBlock);
    for (int n = 0; n < 2; ++n) file->ReadBlock(block.data());
    EXPECT_TRUE(looks.shown->empty());
    file->Close();
    ASSERT_EQ(looks.shown->size(), 1u);
    EXPECT_EQ((*looks.shown)[0], bytes.substr(0, 2 * kBlock));

    auto empty = check.Files().OpenBlockFile(dir / "empty.s12", kBlock);
    EXPECT_EQ(empty->BlockCount(), 0u);
    empty->Close();
    EXPECT_EQ(looks.shown->size(), 1u);
}

// A type without a check, or a check of no bytes: the run reads the layer it was given, and
// nothing looks.
TEST(SourceCheck, NoLookWithoutACheck) {
    TempDir dir;
    WriteFile(dir / "in.s12", Source(6));
    const auto reads_unwatched = [&](SourceCheck& check) {
        EXPECT_EQ(&check.Files(), &HostFileLayer());
        std::vector<std::uint8_t> block(kBlock);
        auto file = check.Files().OpenBlockFile(dir / "in.s12", kBlock);
        for (int n = 0; n < 6; ++n) file->ReadBlock(block.data());
        file->Close();
        EXPECT_EQ(check.TakeWarning(), nullptr);
    };
    SourceCheck without(ConverterType(), HostFileLayer());
    reads_unwatched(without);
    Looks none;
    SourceCheck no_bytes(0, none.type.check, HostFileLayer());
    reads_unwatched(no_bytes);
    SourceCheck no_check(kShown, nullptr, HostFileLayer());
    reads_unwatched(no_check);
    EXPECT_TRUE(none.shown->empty());
}

}  // namespace
