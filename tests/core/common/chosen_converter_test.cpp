// The converter of the records chosen: which lines of another converter it keeps in each way
// the lines stand for the records, the blanks of the table layout, its counts and its twin.
#include "common/chosen_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/string_line_writer.h"
#include "support/layout_host.h"

namespace {

// Blocks of 4 one-byte records: 'c' chosen, 'n' not chosen, 'b' blank.
class LetterChoice final : public BlockChoice {
public:
    std::size_t RecordsPerBlock() const override { return 4; }
    void Mark(const std::uint8_t* block, RecordMark* marks) const override {
        for (std::size_t i = 0; i < 4; ++i) {
            marks[i] = block[i] == 'c'   ? RecordMark::kChosen
                       : block[i] == 'b' ? RecordMark::kBlank
                                         : RecordMark::kNotChosen;
        }
    }
    void Blank(std::uint8_t* block, std::size_t record) const override { block[record] = '_'; }
};

// A line for each record ("r<i><letter>"), for each record that is no blank, or one for the
// block; its twin counts its blocks apart.
class LetterConverter final : public BlockConverter {
public:
    explicit LetterConverter(ChosenLines lines) : lines_(lines) {}
    std::size_t BlockSize() const override { return 4; }
    bool OpeningLinesAfterBlockCount() const override { return false; }
    void WriteOpeningLines(LineWriter& out, LayoutChoice&) override { out.WriteLine("top"); }
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override {
        ++blocks;
        if (lines_ == ChosenLines::kOneLine) {
            out.WriteLine(std::string(reinterpret_cast<char*>(block), 4));
            return;
        }
        std::string lines;
        for (int i = 0; i < 4; ++i) {
            if (lines_ == ChosenLines::kEachCall && block[i] == 'b') continue;
            lines += 'r';
            lines += std::to_string(i);
            lines += static_cast<char>(block[i]);
            lines += "\r\n";
        }
        out.WriteLines(lines);
    }
    std::string_view ClosingLine() const override { return "bottom"; }
    std::unique_ptr<BlockConverter> Twin() const override {
        return std::make_unique<LetterConverter>(lines_);
    }
    void AddCounts(const BlockConverter& twin) override {
        blocks += static_cast<const LetterConverter&>(twin).blocks;
    }
    int blocks = 0;

private:
    ChosenLines lines_;
};

std::string Converted(ChosenLines lines, const std::vector<std::string>& blocks,
                      std::uint64_t* not_chosen = nullptr) {
    ChosenConverter chosen(std::make_unique<LetterConverter>(lines),
                           std::make_shared<LetterChoice>(), lines);
    StringLineWriter out;
    LayoutHost layout(false);
    chosen.WriteOpeningLines(out, layout);
    for (std::string block : blocks) {
        chosen.ConvertBlock(reinterpret_cast<std::uint8_t*>(block.data()), out);
    }
    out.WriteText(chosen.ClosingLine());
    if (not_chosen != nullptr) *not_chosen = chosen.NotChosen();
    return out.Text();
}

TEST(ChosenConverter, KeepsTheLinesOfTheChosenRecords) {
    struct Case {
        ChosenLines lines;
        std::vector<std::string> blocks;
        std::string expected;
        std::uint64_t not_chosen;
    };
    const Case cases[] = {
        {ChosenLines::kEachRecord,
         {"cnbc", "nnnn", "ccnc"},
         "top\r\nr0c\r\nr3c\r\nr0c\r\nr1c\r\nr3c\r\nbottom",
         6},
        {ChosenLines::kEachCall,
         {"bcnc", "bbbc", "nbcb"},
         "top\r\nr1c\r\nr3c\r\nr3c\r\nr2c\r\nbottom",
         2},
        {ChosenLines::kEachRecord, {"bbbb"}, "top\r\nbottom", 0},
        // One line a block: the records not chosen blanked, a block without a chosen one gone.
        {ChosenLines::kOneLine, {"cnbc", "nnbn", "bccn"}, "top\r\nc_bc\r\nbcc_\r\nbottom", 5},
    };
    for (const Case& c : cases) {
        std::uint64_t not_chosen = 0;
        EXPECT_EQ(Converted(c.lines, c.blocks, &not_chosen), c.expected);
        EXPECT_EQ(not_chosen, c.not_chosen);
    }
}

TEST(ChosenConverter, TwinCountsApartAndAddsUp) {
    ChosenConverter chosen(std::make_unique<LetterConverter>(ChosenLines::kEachRecord),
                           std::make_shared<LetterChoice>(), ChosenLines::kEachRecord);
    std::unique_ptr<BlockConverter> twin = chosen.Twin();
    ASSERT_NE(twin, nullptr);
    StringLineWriter out, twin_out;
    std::string first = "cnnn", second = "nncb";
    chosen.ConvertBlock(reinterpret_cast<std::uint8_t*>(first.data()), out);
    twin->ConvertBlock(reinterpret_cast<std::uint8_t*>(second.data()), twin_out);
    EXPECT_EQ(twin_out.Text(), "r2c\r\n");
    chosen.AddCounts(*twin);
    EXPECT_EQ(chosen.NotChosen(), 5u);
}

}  // namespace
