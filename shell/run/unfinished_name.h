// The name of the new file that a destination replaced at commit is written into, beside it:
// one name for each destination, which says what the file is. While a run writes it, the run
// holds it, so that a second run onto the same destination finds it held; a file of that name
// that no run holds was left by a run that was killed, and the next run onto the destination
// takes its place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The most bytes of a file's own name on the systems the programs run on.
inline constexpr std::size_t kMaxOwnName = 255;

// "<leaf>.orvane-unfinished", with `leaf` (a destination's own name) cut before a character so
// that the whole has at most kMaxOwnName bytes.
std::string UnfinishedName(std::string_view leaf);
