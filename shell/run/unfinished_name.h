// The name of the new file that a destination replaced at commit is written into, beside it:
// one that says what it is, so that a file left by a killed run can be told from every other
// and removed by the next run onto that destination.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The most bytes of a file's own name on the systems the programs run on.
inline constexpr std::size_t kMaxOwnName = 255;

// "<leaf>.unfinished-<tag as 8 hex digits>", with `leaf` (a destination's own name) cut before a
// character so that the whole has at most kMaxOwnName bytes.
std::string UnfinishedName(std::string_view leaf, std::uint32_t tag);

// Whether `name` is an UnfinishedName of `leaf`, of any tag; with `ignore_case` (Windows) the
// ASCII letters of the leaf in either case.
bool IsUnfinishedNameOf(std::string_view name, std::string_view leaf, bool ignore_case = false);
