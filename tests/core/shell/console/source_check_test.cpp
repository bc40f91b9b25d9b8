// The look at a source's first bytes: shown once to the type's look as a run reads them,
// block by block (a file or a stream), at positions (a run on two threads) and, for a short
// source, at its close; its warning, which names the type that the bytes look like, taken once
// (printed whatever --quiet says); an answer's refusal, which also finds a source like none of
// the types, and the store's in its own words; no look when the type has no look.
#include "shell/console/source_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/files/file_layers.h"
#include "support/test_support.h"

namespace {

using s12conv::FileType;
using s12conv::SourceCheck;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr std::size_t kBlock = 1600;
constexpr std::size_t kShown = 5000;
constexpr const char* kWarning = "looks like another file (type 2), not this; converted as 1";

std::string Source(std::size_t blocks) {
    std::string bytes(blocks * kBlock + 7, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

// Two types: the run's, whose look records the bytes it is shown and finds them unlike it, and
// another, whose look finds every source like it, so that each look ends in the warning.
struct Looks {
    std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
    std::vector<FileType> types{2};
    FileType& type = types[0];

    Looks() {
        types[0].name.assign(1, '1');
        types[0].look.bytes = kShown;
        types[0].look.looks_like = [shown = shown](const std::uint8_t* data, std::size_t size) {
            shown->emplace_back(reinterpret_cast<const char*>(data), size);
            return FileLook::kUnlike;
        };
        types[0].look.unlike = ", not this";
        types[1].name.assign(1, '2');
        types[1].look.bytes = kShown;
        types[1].look.looks_like = [](const std::uint8_t*, std::size_t) { return FileLook::kLike; };
        types[1].look.kind = "another file";
    }
};

TEST(SourceCheck, ShowsTheFirstBytesOnceAsTheyAreRead) {
    TempDir dir;
    const std::string bytes = Source(6);
    WriteFile(dir / "in.s12", bytes);
    std::vector<std::uint8_t> block(kBlock);

    // Block by block: after the fourth block, which brings the count past kShown.
    Looks one_by_one;
    SourceCheck check(one_by_one.types, one_by_one.type, SourceCheck::Purpose::kConversion,
                      HostFileLayer());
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
    EXPECT_STREQ(check.TakeWarning(), kWarning);
    EXPECT_EQ(check.TakeWarning(), nullptr);
}

// Chunks read with ReadBlocks show the first bytes as single blocks do.
TEST(SourceCheck, ChunksReadShowTheFirstBytes) {
    TempDir dir;
    const std::string bytes = Source(6);
    WriteFile(dir / "in.s12", bytes);
    Looks chunks;
    SourceCheck check(chunks.types, chunks.type, SourceCheck::Purpose::kConversion,
                      HostFileLayer());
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
    SourceCheck check(looks.types, looks.type, SourceCheck::Purpose::kConversion, HostFileLayer());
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

// A type without a look, or a check made to look at nothing: the run reads the layer it was
// given, and nothing looks.
TEST(SourceCheck, NoLookWithoutALook) {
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
    const FileType no_look;
    SourceCheck without({}, no_look, SourceCheck::Purpose::kConversion, HostFileLayer());
    reads_unwatched(without);
    Looks none;
    none.type.look.bytes = 0;
    SourceCheck no_bytes(none.types, none.type, SourceCheck::Purpose::kAnswer, HostFileLayer());
    reads_unwatched(no_bytes);
    SourceCheck nothing(HostFileLayer());
    reads_unwatched(nothing);
    EXPECT_TRUE(none.shown->empty());
}

// What a check of `purpose` finds in the six blocks of `source` as a run of the first of three
// types reads them, the types' looks finding `own`, `second` and `third`.
std::string Found(const std::string& source, FileLook own, FileLook second, FileLook third,
                  SourceCheck::Purpose purpose) {
    std::vector<FileType> types(3);
    const FileLook looks[] = {own, second, third};
    for (std::size_t i = 0; i < 3; ++i) {
        types[i].name = std::to_string(800 + i);
        types[i].look.bytes = kShown;
        types[i].look.kind = i == 1 ? "a second file" : "a third file";
        types[i].look.looks_like = [look = looks[i]](const std::uint8_t*, std::size_t) {
            return look;
        };
    }
    types[0].answer.unlike = ", not records";
    types[0].answer.refused = "not counted";
    types[0].store.unlike = ", not rows";
    SourceCheck check(types, types[0], purpose, HostFileLayer());
    auto file = check.Files().OpenBlockFile(source, kBlock);
    std::vector<std::uint8_t> chunk(6 * kBlock);
    EXPECT_EQ(file->BlockCount(), 6u);
    EXPECT_EQ(file->ReadBlocks(chunk.data(), 6), 6u);
    file->Close();
    const char* taken = check.TakeWarning();
    return taken != nullptr ? taken : "";
}

// The bytes that look like the run's own type, or like no other type, give no warning; of the
// other types the first in the table that they look like is named.
TEST(SourceCheck, TheWarningNamesTheFirstOtherTypeTheBytesLookLike) {
    TempDir dir;
    WriteFile(dir / "in.s12", Source(6));
    const auto warning = [&](FileLook own, FileLook second, FileLook third) {
        return Found(dir / "in.s12", own, second, third, SourceCheck::Purpose::kConversion);
    };
    using L = FileLook;
    EXPECT_EQ(warning(L::kLike, L::kLike, L::kLike), "");
    EXPECT_EQ(warning(L::kUnlike, L::kUnlike, L::kUnlike), "");
    EXPECT_EQ(warning(L::kTooLittle, L::kTooLittle, L::kTooLittle), "");
    EXPECT_EQ(warning(L::kUnlike, L::kLike, L::kLike),
              "looks like a second file (type 801); converted as 800");
    EXPECT_EQ(warning(L::kTooLittle, L::kUnlike, L::kLike),
              "looks like a third file (type 802); converted as 800");
}

// An answer refuses what a conversion warns of, in its own words, and a source that every type
// finds unlike its items (each with enough to tell); its own type's look, or too little for any
// type, is no refusal.
TEST(SourceCheck, AnAnswerRefusesAnotherTypeAndNoChargingFile) {
    TempDir dir;
    WriteFile(dir / "in.s12", Source(6));
    const auto refusal = [&](FileLook own, FileLook second, FileLook third) {
        return Found(dir / "in.s12", own, second, third, SourceCheck::Purpose::kAnswer);
    };
    using L = FileLook;
    EXPECT_EQ(refusal(L::kLike, L::kLike, L::kUnlike), "");
    EXPECT_EQ(refusal(L::kLike, L::kUnlike, L::kUnlike), "");
    EXPECT_EQ(refusal(L::kTooLittle, L::kTooLittle, L::kTooLittle), "");
    EXPECT_EQ(refusal(L::kTooLittle, L::kUnlike, L::kUnlike), "");
    EXPECT_EQ(refusal(L::kUnlike, L::kTooLittle, L::kUnlike), "");
    EXPECT_EQ(refusal(L::kUnlike, L::kLike, L::kUnlike),
              "looks like a second file (type 801), not records; not counted");
    EXPECT_EQ(refusal(L::kTooLittle, L::kUnlike, L::kLike),
              "looks like a third file (type 802), not records; not counted");
    EXPECT_EQ(refusal(L::kUnlike, L::kUnlike, L::kUnlike),
              "looks like no charging file; not counted");
}

// The store refuses what an answer refuses, in its own words; it asks about the first bytes it
// read itself, without the check's layer, and a check without a look refuses nothing.
TEST(SourceCheck, TheStoreRefusesAnotherTypeAndNoChargingFileInItsOwnWords) {
    TempDir dir;
    WriteFile(dir / "in.s12", Source(6));
    const auto refusal = [&](FileLook own, FileLook second, FileLook third) {
        return Found(dir / "in.s12", own, second, third, SourceCheck::Purpose::kStore);
    };
    using L = FileLook;
    EXPECT_EQ(refusal(L::kLike, L::kLike, L::kUnlike), "");
    EXPECT_EQ(refusal(L::kTooLittle, L::kUnlike, L::kUnlike), "");
    EXPECT_EQ(refusal(L::kUnlike, L::kLike, L::kUnlike),
              "looks like a second file (type 801), not rows; not loaded (--any-type loads it)");
    EXPECT_EQ(refusal(L::kUnlike, L::kUnlike, L::kUnlike),
              "looks like no charging file; not loaded (--any-type loads it)");

    Looks looks;
    looks.type.store.unlike = ", not this";
    const SourceCheck check(looks.types, looks.type, SourceCheck::Purpose::kStore, HostFileLayer());
    const std::string bytes = Source(1);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const char* text = check.WarningOf(data, bytes.size());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text,
                 "looks like another file (type 2), not this; not loaded (--any-type loads it)");
    EXPECT_EQ(looks.shown->size(), 1u);
    EXPECT_EQ(SourceCheck(HostFileLayer()).WarningOf(data, bytes.size()), nullptr);
}

}  // namespace
