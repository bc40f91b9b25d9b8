// The typed columns that the charging store keeps beside the CSV's fields, by the answers' own
// rules, so that the store's sums are those of --totals and its counters those of --diff.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace answers {

// The seconds of a DURAT. field ("hhmmss", h·3600 + m·60 + s): none when it is not six digits
// or its minutes or seconds are above 59.
std::optional<std::int64_t> DurationSeconds(std::string_view hhmmss);

// The whole number of a field of exactly `length` digits (PULSES: 6, a meter's counter: 8);
// none for any other field.
std::optional<std::int64_t> DigitsValue(std::string_view field, std::size_t length);

}  // namespace answers
