// An answer over the records that a choice keeps (s12conv --number, --dates with --diff or
// --totals): each block is handed to another answer with the records not chosen blanked, so
// that it leaves them out as it leaves out filler records and empty slots; they are counted
// in the summary line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/block_answer.h"
#include "common/block_choice.h"

class ChosenAnswer final : public BlockAnswer {
public:
    // `records`: what the summary calls the records ("call records").
    ChosenAnswer(std::unique_ptr<BlockAnswer> answer, std::shared_ptr<const BlockChoice> choice,
                 std::string records);

    std::size_t BlockSize() const override { return answer_->BlockSize(); }
    void BeginSource(std::size_t index) override { answer_->BeginSource(index); }
    void AddBlock(std::uint8_t* block) override;
    void EndSource(std::size_t index, std::uint64_t bytes_after_last_block) override {
        answer_->EndSource(index, bytes_after_last_block);
    }
    std::unique_ptr<BlockAnswer> Twin() const override;
    void Finish() override { answer_->Finish(); }
    // `twin` is a ChosenAnswer made by Twin.
    void AddTwin(std::unique_ptr<BlockAnswer> twin) override;
    void WriteAnswer(LineWriter& out, OutputShape shape) override {
        answer_->WriteAnswer(out, shape);
    }
    // The other answer's line and "; 12 call records not chosen".
    std::string SummaryLine() const override;
    // The other answer's items and "Call records not chosen".
    std::vector<SummaryItem> SummaryItems() const override;
    // The other answer's, over the records chosen.
    const char* WhySwapped() const override { return answer_->WhySwapped(); }

    std::uint64_t NotChosen() const { return not_chosen_; }

private:
    std::unique_ptr<BlockAnswer> answer_;
    std::shared_ptr<const BlockChoice> choice_;
    std::string records_;
    std::uint64_t not_chosen_ = 0;
};
