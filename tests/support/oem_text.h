// Writes expected listings readably: box-drawing glyphs in UTF-8 become their OEM bytes.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// Replaces each of the eleven box-drawing glyphs by its single byte; other text is kept.
std::string Oem(std::string_view utf8);

}  // namespace testing_support
