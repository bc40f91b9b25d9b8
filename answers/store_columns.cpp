/*
 * Reads fixed-width digit fields as numbers; a field of the wrong length or with another character
 * gives no value instead of zero.
 */
#include "answers/store_columns.h"

namespace answers {

std::optional<std::int64_t> DigitsValue(std::string_view field, std::size_t length) {
    if (field.size() != length) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::int64_t> DurationSeconds(std::string_view hhmmss) {
    const std::optional<std::int64_t> digits = DigitsValue(hhmmss, 6);
    if (!digits || hhmmss[2] > '5' || hhmmss[4] > '5') return std::nullopt;
    // 013005 is read as 13005, which splits into 1, 30 and 5: 3600 + 1800 + 5 = 5405 seconds.
    return *digits / 10000 * 3600 + *digits / 100 % 100 * 60 + *digits % 100;
}

}  // namespace answers
