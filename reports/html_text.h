// Text from outside (file names, the cells of records) as HTML text: the five characters of
// markup as references, and whatever is no character that a page may hold (bytes that are not
// UTF-8, control characters, surrogates, noncharacters) as U+FFFD, so that no name or record
// can bring markup, a script or a parse error into a report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace reports {

// Appends `text` to `html`, escaped.
void AppendHtml(std::string& html, std::string_view text);
// Whether `text` goes into a page as it is, one byte a character: printable ASCII but the five
// characters of markup.
bool PlainHtml(std::string_view text);
std::string Html(std::string_view text);

// Appends a number in decimal digits.
void AppendNumber(std::string& html, std::uint64_t n);

// The charts' coordinates are whole tenths of a unit, worked out in whole numbers so that every
// build draws the same bytes (no floating point, whose rounding differs between processors):
// "594.7" of 5947.
std::string Tenths(std::uint64_t tenths);
// `length` × `value` / `whole` (value at most whole), rounded down, without overflow.
std::uint64_t ShareOf(std::uint64_t length, std::uint64_t value, std::uint64_t whole);

// "1:06:40": seconds as hours, minutes and seconds; written at `text` (room for 26
// characters), its length.
std::string ClockText(std::uint64_t seconds);
std::size_t WriteClockText(std::uint64_t seconds, char* text);

// "15.03" of "0315"; "14:07:39" of "140739": a date and a time cell as people read them, or the
// cell as it stands when it is no such thing.
std::string DayText(std::string_view mmdd);
std::string TimeText(std::string_view hhmmss);

}  // namespace reports
