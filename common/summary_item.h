// One labelled figure of what a run or an answer counted ("Call records" 102), as a workbook's
// summary sheet lists it beside the summary line that standard error shows.
#pragma once

#include <cstdint>
#include <string>

struct SummaryItem {
    enum class Kind : std::uint8_t {
        kText,     // `text` as it is (a source's name)
        kCount,    // `count` as a number
        kSeconds,  // `count` seconds, shown as hours, minutes and seconds
    };
    std::string label;
    Kind kind = Kind::kCount;
    std::uint64_t count = 0;
    std::string text;

    static SummaryItem Text(std::string label, std::string text) {
        return {std::move(label), Kind::kText, 0, std::move(text)};
    }
    static SummaryItem Count(std::string label, std::uint64_t count) {
        return {std::move(label), Kind::kCount, count, {}};
    }
    static SummaryItem Seconds(std::string label, std::uint64_t seconds) {
        return {std::move(label), Kind::kSeconds, seconds, {}};
    }
    bool operator==(const SummaryItem&) const = default;
};
