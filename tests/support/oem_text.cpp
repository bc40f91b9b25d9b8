/*
 * Scans the text from left to right, trying each glyph of a small table at the current position
 * and copying a single byte when none matches.
 */
#include "support/oem_text.h"

#include <array>
#include <utility>

namespace testing_support {

std::string Oem(std::string_view utf8) {
    static const std::array<std::pair<std::string_view, char>, 11> kGlyphs{{
        {"│", '\xB3'},
        {"─", '\xC4'},
        {"┌", '\xDA'},
        {"┐", '\xBF'},
        {"└", '\xC0'},
        {"┘", '\xD9'},
        {"├", '\xC3'},
        {"┤", '\xB4'},
        {"┬", '\xC2'},
        {"┴", '\xC1'},
        {"┼", '\xC5'},
    }};
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        bool replaced = false;
        for (const auto& [glyph, byte] : kGlyphs) {
            // substr clips at the end of the text, so a glyph cut short there matches nothing and
            // its bytes are copied unchanged.
            if (utf8.substr(i, glyph.size()) == glyph) {
                out.push_back(byte);
                i += glyph.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out.push_back(utf8[i++]);
    }
    return out;
}

}  // namespace testing_support
