/*
 * Puts writer_ between the wrapped converter and the caller's LineWriter, so that lines made in
 * code page 866 arrive as UTF-8. The closing line is returned, not written, and so is recoded
 * separately.
 */
#include "common/utf8_converter.h"

#include "common/cp866_utf8.h"

Utf8Converter::Utf8Converter(std::unique_ptr<BlockConverter> converter)
    : converter_(std::move(converter)) {}

void Utf8Converter::WriteOpeningLines(LineWriter& out, LayoutChoice& layout) {
    writer_.Retarget(out);
    converter_->WriteOpeningLines(writer_, layout);
}

void Utf8Converter::ConvertBlock(std::uint8_t* block, LineWriter& out) {
    writer_.Retarget(out);
    converter_->ConvertBlock(block, writer_);
}

std::string_view Utf8Converter::ClosingLine() const {
    // Kept in a member because the returned view needs storage that outlives this call.
    closing_line_ = cp866::ToUtf8(converter_->ClosingLine());
    return closing_line_;
}

std::unique_ptr<BlockConverter> Utf8Converter::Twin() const {
    std::unique_ptr<BlockConverter> twin = converter_->Twin();
    if (!twin) return nullptr;
    return std::make_unique<Utf8Converter>(std::move(twin));
}

void Utf8Converter::AddCounts(const BlockConverter& twin) {
    converter_->AddCounts(*static_cast<const Utf8Converter&>(twin).converter_);
}
