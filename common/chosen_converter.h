// A converter that writes only the lines of the records that a choice keeps (s12conv --number,
// --dates): another converter's lines, the frame and the header kept, the lines of records
// not chosen, and of blank ones, left out. The other converter converts every block as ever,
// so its counts and numbering (the CSV's block and record) stay those of the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/block_choice.h"
#include "common/block_converter.h"

// How the lines of a block stand for its records.
enum class ChosenLines {
    kEachRecord,  // one line for each record, blank ones too (the tables' rows)
    kEachCall,    // one line for each record that is not blank (the call records' CSV)
    kOneLine,     // one line for the whole block (the meter table layout): the records not
                  // chosen are blanked in it, and a block without a chosen one is left out
};

class ChosenConverter final : public BlockConverter {
public:
    ChosenConverter(std::unique_ptr<BlockConverter> converter,
                    std::shared_ptr<const BlockChoice> choice, ChosenLines lines);

    std::size_t BlockSize() const override { return converter_->BlockSize(); }
    bool OpeningLinesAfterBlockCount() const override {
        return converter_->OpeningLinesAfterBlockCount();
    }
    void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) override {
        converter_->WriteOpeningLines(out, layout);
    }
    void BeginChunk(std::uint64_t first_block) override {
        converter_->BeginChunk(first_block);
        chunk_not_chosen_ = not_chosen_;
        chunk_blocks_ = blocks_;
    }
    void DropChunk() override {
        converter_->DropChunk();
        not_chosen_ = chunk_not_chosen_;
        blocks_ = chunk_blocks_;
    }
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override;
    std::string_view ClosingLine() const override { return converter_->ClosingLine(); }
    std::unique_ptr<BlockConverter> Twin() const override;
    // `twin` is a ChosenConverter made by Twin.
    void AddCounts(const BlockConverter& twin) override;

    // Records that are no blank ones and were left out.
    std::uint64_t NotChosen() const { return not_chosen_; }
    // The blocks converted, which the lines written no longer tell.
    std::uint64_t Blocks() const { return blocks_; }

private:
    // Collects the other converter's lines of one block.
    class BlockLines final : public LineWriter {
    public:
        void WriteLine(std::string_view text) override {
            text_.append(text);
            text_.append("\r\n");
        }
        void WriteText(std::string_view text) override { text_.append(text); }
        void WriteLines(std::string_view lines) override { text_.append(lines); }
        std::string text_;
    };

    std::unique_ptr<BlockConverter> converter_;
    std::shared_ptr<const BlockChoice> choice_;
    ChosenLines lines_;
    BlockLines block_lines_;
    std::uint64_t not_chosen_ = 0;
    std::uint64_t blocks_ = 0;
    std::uint64_t chunk_not_chosen_ = 0;  // before the chunk begun last
    std::uint64_t chunk_blocks_ = 0;
};
