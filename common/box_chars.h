// The single-byte box-drawing characters (OEM code pages 437 and 866) that frame every listing.
#pragma once

namespace box {

inline constexpr char kVertical = '\xB3';     // │
inline constexpr char kHorizontal = '\xC4';   // ─
inline constexpr char kTopLeft = '\xDA';      // ┌
inline constexpr char kTopRight = '\xBF';     // ┐
inline constexpr char kBottomLeft = '\xC0';   // └
inline constexpr char kBottomRight = '\xD9';  // ┘
inline constexpr char kLeftTee = '\xC3';      // ├
inline constexpr char kRightTee = '\xB4';     // ┤
inline constexpr char kTopTee = '\xC2';       // ┬
inline constexpr char kBottomTee = '\xC1';    // ┴
inline constexpr char kCross = '\xC5';        // ┼

}  // namespace box
