/*
 * Blanks in each block the records that the choice rejects, then passes the same buffer to the
 * wrapped answer, so that only the count of rejected records is kept here.
 */
#include "common/chosen_answer.h"

#include <utility>

ChosenAnswer::ChosenAnswer(std::unique_ptr<BlockAnswer> answer,
                           std::shared_ptr<const BlockChoice> choice, std::string records)
    : answer_(std::move(answer)), choice_(std::move(choice)), records_(std::move(records)) {}

void ChosenAnswer::AddBlock(std::uint8_t* block) {
    not_chosen_ += BlankNotChosen(*choice_, block);
    answer_->AddBlock(block);
}

std::unique_ptr<BlockAnswer> ChosenAnswer::Twin() const {
    std::unique_ptr<BlockAnswer> twin = answer_->Twin();
    if (!twin) return nullptr;
    return std::make_unique<ChosenAnswer>(std::move(twin), choice_, records_);
}

void ChosenAnswer::AddTwin(std::unique_ptr<BlockAnswer> twin) {
    auto* chosen = static_cast<ChosenAnswer*>(twin.get());
    not_chosen_ += chosen->not_chosen_;
    // Unwraps the twin, since the wrapped answer expects one made by its own Twin, not a
    // ChosenAnswer.
    answer_->AddTwin(std::move(chosen->answer_));
}

std::string ChosenAnswer::SummaryLine() const {
    return answer_->SummaryLine() + "; " + std::to_string(not_chosen_) + " " + records_ +
           " not chosen";
}

std::vector<SummaryItem> ChosenAnswer::SummaryItems() const {
    std::vector<SummaryItem> items = answer_->SummaryItems();
    std::string label = records_ + " not chosen";
    // Changes only ASCII a to z; with an empty records_ the first character is a space and stays.
    label[0] =
        static_cast<char>(label[0] >= 'a' && label[0] <= 'z' ? label[0] - 'a' + 'A' : label[0]);
    items.push_back(SummaryItem::Count(std::move(label), not_chosen_));
    return items;
}
