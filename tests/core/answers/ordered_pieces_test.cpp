// Pieces made beside the writing thread by no helper, one and three, and written in order: the
// order, and a failure of a piece or of a write at every piece.
#include "answers/ordered_pieces.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/string_line_writer.h"

namespace {

// Piece `index`: `index` lines that name it (the first piece empty).
void MakePiece(std::size_t index, std::vector<char>& text) {
    EXPECT_TRUE(text.empty());
    for (std::size_t n = 0; n < index; ++n) {
        const std::string line = "piece " + std::to_string(index) + "\r\n";
        text.insert(text.end(), line.begin(), line.end());
    }
}

std::string PiecesBefore(std::size_t end) {
    std::vector<char> all, one;
    for (std::size_t index = 0; index < end; ++index) {
        one.clear();
        MakePiece(index, one);
        all.insert(all.end(), one.begin(), one.end());
    }
    return std::string(all.begin(), all.end());
}

// A writer whose write of the `fail_at`th text fails.
class FailingWriter final : public LineWriter {
public:
    explicit FailingWriter(std::size_t fail_at) : fail_at_(fail_at) {}
    void WriteLine(std::string_view text) override { WriteLines(std::string(text) + "\r\n"); }
    void WriteText(std::string_view text) override { WriteLines(text); }
    void WriteLines(std::string_view lines) override {
        if (writes_++ == fail_at_) throw std::runtime_error("write");
        text.append(lines);
    }
    std::string text;

private:
    std::size_t fail_at_;
    std::size_t writes_ = 0;
};

constexpr std::size_t kHelpers[] = {0, 1, 3};

TEST(WriteOrderedPieces, PiecesAreWrittenInOrder) {
    for (const std::size_t helpers : kHelpers) {
        for (const std::size_t count : {0u, 1u, 2u, 3u, 50u}) {
            StringLineWriter out;
            answers::WriteOrderedPieces(out, count, MakePiece, helpers);
            EXPECT_EQ(out.Text(), PiecesBefore(count)) << count << " pieces, " << helpers;
        }
    }
}

TEST(WriteOrderedPieces, AFailureEndsTheWritingAfterThePiecesBeforeIt) {
    for (const std::size_t helpers : kHelpers) {
        for (std::size_t fail_at = 0; fail_at < 9; ++fail_at) {
            StringLineWriter out;
            EXPECT_THROW(answers::WriteOrderedPieces(
                             out, 9,
                             [&](std::size_t index, std::vector<char>& text) {
                                 if (index == fail_at) throw std::runtime_error("piece");
                                 MakePiece(index, text);
                             },
                             helpers),
                         std::runtime_error);
            EXPECT_EQ(out.Text(), PiecesBefore(fail_at)) << "a piece made on any thread fails";
        }
        // The empty first piece is not written: write n is that of piece n + 1.
        for (std::size_t fail_at = 0; fail_at < 8; ++fail_at) {
            FailingWriter failing(fail_at);
            EXPECT_THROW(answers::WriteOrderedPieces(failing, 9, MakePiece, helpers),
                         std::runtime_error);
            EXPECT_EQ(failing.text, PiecesBefore(fail_at + 1));
        }
    }
}

}  // namespace
