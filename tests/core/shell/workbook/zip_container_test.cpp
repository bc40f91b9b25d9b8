// The zip archive as a workbook is stored: members streamed with data descriptors, whole
// members, the central directory and the end records, Zip64 once the archive passes 4 GiB, a
// failing destination, members too large for their fields.
#include "shell/workbook/zip_container.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "shell/workbook/deflate_pieces.h"
#include "support/zip_reader.h"
#include "tests/core/shell/workbook/memory_text_file.h"

namespace {

using testing_support::ReadZip;
using testing_support::ZipArchive;

std::string Deflated(const std::string& text) {
    PieceDeflater deflater;
    std::string out;
    deflater.Compress(text, true, out);
    return out;
}

TEST(ZipContainer, StreamedAndWholeMembersReadBackWithTheirNamesDataAndOneTime) {
    std::string bytes;
    MemoryTextFile dest(&bytes);
    ZipContainer zip(dest);
    // A member in three pieces, as the sheets come.
    PieceDeflater deflater;
    const std::string parts[] = {"<worksheet>", std::string(3 << 20, 'x'), "</worksheet>"};
    zip.BeginMember("xl/worksheets/sheet2.xml");
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    for (std::size_t p = 0; p < 3; ++p) {
        std::string piece;
        deflater.Compress(parts[p], p == 2, piece);
        zip.Write(piece);
        crc = CombineCrc32(crc, Crc32(0, parts[p]), parts[p].size());
        size += parts[p].size();
    }
    zip.EndMember(crc, size);
    const std::string types = "<Types/>";
    zip.AddMember("[Content_Types].xml", Deflated(types), Crc32(0, types), types.size());
    zip.AddMember("empty", Deflated(""), 0, 0);
    zip.Finish();
    EXPECT_EQ(zip.Offset(), bytes.size());
    const ZipArchive archive = ReadZip(bytes);
    ASSERT_EQ(archive.members.size(), 3u);
    EXPECT_FALSE(archive.zip64);
    EXPECT_EQ(archive.members[0].name, "xl/worksheets/sheet2.xml");
    EXPECT_TRUE(archive.members[0].described);
    EXPECT_EQ(archive.members[0].data, parts[0] + parts[1] + parts[2]);
    EXPECT_EQ(archive.members[1].name, "[Content_Types].xml");
    EXPECT_FALSE(archive.members[1].described);
    EXPECT_EQ(archive.members[1].data, types);
    EXPECT_EQ(archive.members[2].data, "");
    for (const auto& member : archive.members) EXPECT_EQ(member.dos_date, 0x21) << member.name;
    // Gathered into few writes, the first member's large piece written through as it is.
    EXPECT_LE(dest.writes_through, 4);
}

constexpr std::size_t kBig = 64 << 20;

// A destination that drops every write of kBig bytes and keeps the rest, noting how much it
// had kept when it last dropped one.
class DroppingFile final : public TextFile {
public:
    std::string kept;
    std::uint64_t dropped = 0;
    std::uint64_t kept_at_last_drop = 0;
    void WriteLine(std::string_view) override { ADD_FAILURE() << "no lines in a zip"; }
    void WriteText(std::string_view text) override { WriteThrough(text); }
    void WriteThrough(std::string_view bytes) override {
        if (bytes.size() == kBig) {
            dropped += bytes.size();
            kept_at_last_drop = kept.size();
        } else {
            kept.append(bytes);
        }
    }
    void Close() override {}
};

TEST(ZipContainer, AnArchivePast4GiBHasZip64OffsetsAndEndRecords) {
    DroppingFile dest;
    ZipContainer zip(dest);
    const std::string start = "start";
    zip.AddMember("first", Deflated(start), Crc32(0, start), start.size());
    // Two members of 2.5 GiB each, written 64 MiB at a time and dropped; their data is never
    // read, so it need not inflate.
    const std::string big(kBig, '\0');
    for (const char* name : {"big1", "big2"}) {
        zip.BeginMember(name);
        for (int n = 0; n < 40; ++n) zip.Write(big);
        zip.EndMember(0, 1);
    }
    const std::string last = "after 4 GiB";
    const std::uint64_t last_offset = zip.Offset();
    zip.AddMember("last", Deflated(last), Crc32(0, last), last.size());
    zip.Finish();
    ASSERT_EQ(dest.dropped, 80ull * kBig);
    // What follows the last drop, read with the offsets it stands at.
    const ZipArchive archive =
        ReadZip(dest.kept.substr(dest.kept_at_last_drop), dest.kept_at_last_drop + dest.dropped);
    EXPECT_TRUE(archive.zip64);
    ASSERT_EQ(archive.members.size(), 4u);
    EXPECT_GT(last_offset, 0xFFFFFFFFull);
    EXPECT_EQ(archive.members[0].offset, 0u);
    EXPECT_EQ(archive.members[3].name, "last");
    EXPECT_EQ(archive.members[3].offset, last_offset);
    EXPECT_EQ(archive.members[3].data, last);
}

TEST(ZipContainer, AMemberPast4GiBIsRefusedAndTheDestinationsFailureComesThrough) {
    std::string bytes;
    MemoryTextFile dest(&bytes);
    ZipContainer zip(dest);
    zip.BeginMember("sheet");
    try {
        zip.EndMember(0, 0x100000000ull);
        ADD_FAILURE() << "a member of 4 GiB was taken";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), ErrnoCode(EFBIG));
    }
    EXPECT_THROW(zip.AddMember("whole", "", 0, 0x100000000ull), IoError);

    std::string failed;
    MemoryTextFile failing(&failed);
    failing.fail_write = 1;
    ZipContainer to_failing(failing);
    to_failing.AddMember("a", Deflated("a"), Crc32(0, "a"), 1);
    try {
        to_failing.Finish();
        ADD_FAILURE() << "the failed write was not reported";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), ErrnoCode(ENOSPC));
    }
}

}  // namespace
