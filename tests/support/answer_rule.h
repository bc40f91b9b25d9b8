// The frame lines of an answer's boxed table, as the tests write the expected tables.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

// A frame line of the boxed table for columns of these widths.
inline std::string Rule(char left, char junction, char right,
                        const std::vector<std::size_t>& widths) {
    std::string line(1, left);
    for (std::size_t c = 0; c < widths.size(); ++c) {
        line.append(widths[c], '\xC4');
        line.push_back(c + 1 < widths.size() ? junction : right);
    }
    return line + "\r\n";
}

}  // namespace testing_support
