/*
 * Marks a block's records before the wrapped converter may change its bytes, has that converter
 * write into block_lines_, and copies on the text that the marks allow. For layouts with a line
 * per record, lines and marks are matched by position alone, so the wrapped converter must write
 * its lines in record order.
 */
#include "common/chosen_converter.h"

ChosenConverter::ChosenConverter(std::unique_ptr<BlockConverter> converter,
                                 std::shared_ptr<const BlockChoice> choice, ChosenLines lines)
    : converter_(std::move(converter)), choice_(std::move(choice)), lines_(lines) {}

void ChosenConverter::ConvertBlock(std::uint8_t* block, LineWriter& out) {
    ++blocks_;
    RecordMark marks[kMaxRecordsPerBlock];
    const std::size_t records = choice_->RecordsPerBlock();
    choice_->Mark(block, marks);
    bool any_chosen = false;
    for (std::size_t i = 0; i < records; ++i) {
        if (marks[i] == RecordMark::kNotChosen) {
            ++not_chosen_;
            // Otherwise the record stays whole and its line is dropped below.
            if (lines_ == ChosenLines::kOneLine) choice_->Blank(block, i);
        }
        any_chosen = any_chosen || marks[i] == RecordMark::kChosen;
    }
    block_lines_.text_.clear();
    converter_->ConvertBlock(block, block_lines_);
    const std::string_view text = block_lines_.text_;
    if (lines_ == ChosenLines::kOneLine) {
        if (any_chosen) out.WriteLines(text);
        return;
    }
    // The kept lines go out in runs of lines that follow each other.
    std::size_t record = 0;
    std::size_t run_begin = 0, run_end = 0;  // the run of kept lines not yet written
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find("\r\n", begin);
        end = end == std::string_view::npos ? text.size() : end + 2;
        // Blank records have no line here: with marks blank, chosen, not chosen, the first line
        // belongs to record 1 and the second to record 2.
        if (lines_ == ChosenLines::kEachCall) {
            while (record < records && marks[record] == RecordMark::kBlank) ++record;
        }
        const bool kept = record < records && marks[record] == RecordMark::kChosen;
        ++record;
        if (kept) {
            // A gap ends the run: with bytes 0 to 100 kept and the next kept line at 150, the
            // first 100 are written and a new run starts at 150.
            if (run_end != begin) {
                if (run_end > run_begin)
                    out.WriteLines(text.substr(run_begin, run_end - run_begin));
                run_begin = begin;
            }
            run_end = end;
        }
        begin = end;
    }
    if (run_end > run_begin) out.WriteLines(text.substr(run_begin, run_end - run_begin));
}

std::unique_ptr<BlockConverter> ChosenConverter::Twin() const {
    std::unique_ptr<BlockConverter> twin = converter_->Twin();
    if (!twin) return nullptr;
    return std::make_unique<ChosenConverter>(std::move(twin), choice_, lines_);
}

void ChosenConverter::AddCounts(const BlockConverter& twin) {
    const auto& chosen = static_cast<const ChosenConverter&>(twin);
    converter_->AddCounts(*chosen.converter_);
    not_chosen_ += chosen.not_chosen_;
    blocks_ += chosen.blocks_;
}
