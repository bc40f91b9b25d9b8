/*
 * Decides which records pass by comparing their cells, as text, with the stored numbers and the
 * two ends of the period. Four-digit MMDD strings sort as their days do, so the comparisons need
 * no conversion. The setters keep what they get unchecked; CheckNumberPattern and ReadDates are
 * the checks to run before them. MayBeginWith and MayHold are coarser than NumberChosen: true
 * still leaves the full comparison to do.
 */
#include "common/record_choice.h"

void RecordChoice::AddNumber(std::string_view pattern) {
    const bool prefix = !pattern.empty() && pattern.back() == '*';
    // Only the last star comes off: "37**" becomes the prefix "37*", and "*" alone an empty prefix
    // that fits every number.
    if (prefix) pattern.remove_suffix(1);
    numbers_.push_back({std::string(pattern), prefix});
}

void RecordChoice::SetDates(std::string_view first, std::string_view last) {
    first_day_ = first;
    last_day_ = last;
}

bool RecordChoice::NumberChosen(std::string_view number) const {
    if (numbers_.empty()) return true;
    for (const Pattern& pattern : numbers_) {
        if (pattern.prefix ? number.substr(0, pattern.text.size()) == pattern.text
                           : number == pattern.text) {
            return true;
        }
    }
    return false;
}

bool RecordChoice::MayBeginWith(char first) const {
    if (numbers_.empty()) return true;
    for (const Pattern& pattern : numbers_) {
        if (pattern.text.empty() || pattern.text[0] == first) return true;
    }
    return false;
}

// With "3700*", place 1 needs a '7', while place 6 lies past the prefix and takes any character.
bool RecordChoice::MayHold(std::size_t place, char c) const {
    if (numbers_.empty()) return true;
    for (const Pattern& pattern : numbers_) {
        // A whole number shorter than the cell is never its number.
        if (place < pattern.text.size() ? pattern.text[place] == c : pattern.prefix) return true;
    }
    return false;
}

bool RecordChoice::DateChosen(std::string_view mmdd) const {
    if (first_day_.empty()) return true;
    if (!IsDayOfYear(mmdd)) return false;
    if (first_day_ <= last_day_) return mmdd >= first_day_ && mmdd <= last_day_;
    // A period through the year's end: for 1225-0105, 1231 passes the first test, 0103 the second,
    // 0601 neither.
    return mmdd >= first_day_ || mmdd <= last_day_;
}

int RecordChoice::YearOf(std::string_view mmdd) const {
    return !first_day_.empty() && first_day_ > last_day_ && mmdd < first_day_ ? 1 : 0;
}

std::string RecordChoice::NumbersText() const {
    std::string text;
    for (const Pattern& pattern : numbers_) {
        text += (text.empty() ? "" : ", ") + pattern.text + (pattern.prefix ? "*" : "");
    }
    return text;
}

std::string RecordChoice::DatesText() const {
    return first_day_.empty() ? "" : first_day_ + "-" + last_day_;
}

bool CheckNumberPattern(std::string_view pattern, std::size_t width, std::string& error) {
    std::string_view number = pattern;
    if (!number.empty() && number.back() == '*') number.remove_suffix(1);
    if (pattern.empty()) {
        error = "the number is empty";
        return false;
    }
    for (const char c : number) {
        // Where char is signed, bytes from 0x80 on are negative and fail the first test; where it
        // is unsigned, the second.
        if (c <= ' ' || c > '~') {
            error = "a number holds printable ASCII characters only";
            return false;
        }
    }
    if (number.size() > width) {
        error = "longer than a number of this type (" + std::to_string(width) + " characters)";
        return false;
    }
    return true;
}

bool IsDayOfYear(std::string_view mmdd) {
    if (mmdd.size() != 4) return false;
    for (const char c : mmdd) {
        if (c < '0' || c > '9') return false;
    }
    const int month = (mmdd[0] - '0') * 10 + (mmdd[1] - '0');
    const int day = (mmdd[2] - '0') * 10 + (mmdd[3] - '0');
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it picks from kDays, as month 00 or 13 would read outside the
    // table.
    return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1];
}

bool ReadDates(std::string_view text, std::string& first, std::string& last, std::string& error) {
    if (text.size() != 9 || text[4] != '-') {
        error = "the period is given as MMDD-MMDD (0301-0331)";
        return false;
    }
    const std::string_view from = text.substr(0, 4);
    const std::string_view to = text.substr(5);
    if (!IsDayOfYear(from) || !IsDayOfYear(to)) {
        error = "each end of the period is a day of the year as MMDD (0229 included)";
        return false;
    }
    // Set only once both ends have passed, so a failure leaves the caller's strings as they were.
    first = from;
    last = to;
    return true;
}
