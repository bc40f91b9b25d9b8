// Pieces deflated apart and joined in order: one raw stream of the whole, and the CRC-32 of the
// whole put together from the pieces'.
#include "shell/workbook/deflate_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/zip_reader.h"

namespace {

using testing_support::Inflate;

std::string Text(std::size_t size, unsigned seed) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        text.push_back(i % 7 == 0 ? static_cast<char>(seed >> 24) : "<row><c>"[i % 8]);
    }
    return text;
}

TEST(DeflatePieces, PiecesJoinedInOrderInflateToTheWholeWithTheCombinedCrc) {
    const std::vector<std::vector<std::size_t>> cases = {
        {0},                           // nothing at all
        {5},                           // one piece
        {0, 0, 7},                     // empty pieces before the last
        {100, 0, 3},                   // an empty piece between
        {70000, 1, 200000, 65536, 9},  // longer than a window and a buffer
    };
    PieceDeflater deflater;
    for (const std::vector<std::size_t>& sizes : cases) {
        std::string whole, joined;
        std::uint32_t crc = 0;
        for (std::size_t p = 0; p < sizes.size(); ++p) {
            const std::string piece = Text(sizes[p], static_cast<unsigned>(p + 1));
            whole += piece;
            deflater.Compress(piece, p + 1 == sizes.size(), joined);
            crc = CombineCrc32(crc, Crc32(0, piece), piece.size());
        }
        EXPECT_EQ(Inflate(joined), whole) << sizes.size() << " pieces";
        EXPECT_EQ(crc, Crc32(0, whole));
    }
}

TEST(DeflatePieces, APieceOwesNothingToTheOnesBefore) {
    // The same piece after different ones deflates to the same bytes.
    PieceDeflater deflater;
    const std::string piece = Text(5000, 3);
    std::string after_one, after_other, alone;
    deflater.Compress(Text(3000, 1), false, after_one);
    const std::size_t one = after_one.size();
    deflater.Compress(piece, false, after_one);
    deflater.Compress(Text(9000, 2), false, after_other);
    const std::size_t other = after_other.size();
    deflater.Compress(piece, false, after_other);
    deflater.Compress(piece, false, alone);
    EXPECT_EQ(after_one.substr(one), alone);
    EXPECT_EQ(after_other.substr(other), alone);
    // A piece that is not the last ends in an empty stored block.
    EXPECT_EQ(alone.substr(alone.size() - 4), std::string("\0\0\xFF\xFF", 4));
}

TEST(DeflatePieces, RepetitiveXmlShrinksAndEachLevelInflatesTheSame) {
    std::string xml;
    for (int row = 0; row < 20000; ++row) {
        xml += "<row><c s=\"2\"><v>" + std::to_string(row) +
               "</v></c><c t=\"inlineStr\"><is><t>0102089</t></is></c></row>";
    }
    for (const int level : {1, 2, 6, 9}) {
        PieceDeflater deflater(level);
        std::string out;
        deflater.Compress(xml, true, out);
        EXPECT_LT(out.size() * 5, xml.size()) << level;
        EXPECT_EQ(Inflate(out), xml) << level;
    }
}

}  // namespace
