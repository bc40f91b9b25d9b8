// A converter whose lines are another converter's recoded from code page 866 to UTF-8
// (Utf8LineWriter): the same blocks, chunks, counts and twins, only the bytes written differ.
#pragma once

#include <memory>
#include <string>

#include "common/block_converter.h"
#include "common/utf8_line_writer.h"

class Utf8Converter final : public BlockConverter {
public:
    explicit Utf8Converter(std::unique_ptr<BlockConverter> converter);

    std::size_t BlockSize() const override { return converter_->BlockSize(); }
    bool OpeningLinesAfterBlockCount() const override {
        return converter_->OpeningLinesAfterBlockCount();
    }
    void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) override;
    void BeginChunk(std::uint64_t first_block) override { converter_->BeginChunk(first_block); }
    void DropChunk() override { converter_->DropChunk(); }
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override;
    // The recoded closing line of the converter, valid until the next call.
    std::string_view ClosingLine() const override;
    std::unique_ptr<BlockConverter> Twin() const override;
    // `twin` is a Utf8Converter made by Twin.
    void AddCounts(const BlockConverter& twin) override;

private:
    std::unique_ptr<BlockConverter> converter_;
    Utf8LineWriter writer_;
    mutable std::string closing_line_;
};
