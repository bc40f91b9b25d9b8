// What the fuzz targets share: a run host that only reports the layout, the check that stops
// the fuzzer on a broken invariant, and the split of an output into its lines.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/layout_host.h"

namespace fuzz_support {

// Stops the fuzzer with a message when `condition` is false.
inline void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The lines of an output: every piece that ends in CR LF, then what follows the last CR LF.
inline std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = text.find("\r\n")) != std::string_view::npos;) {
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    lines.push_back(text);
    return lines;
}

}  // namespace fuzz_support
