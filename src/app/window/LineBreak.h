// SPDX-License-Identifier: GPL-3.0-or-later
// Text into lines: break opportunities by the Unicode line-breaking rules (libunibreak), lines
// filled greedily by measured width. No SDL here; the caller measures.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kakera::window {

// Width in pixels of one line of text.
using MeasureText = std::function<int(std::string_view)>;

struct WrappedText {
  std::vector<std::string> lines;
  bool fits = true;  // false: some piece that may not break is wider than the line
};

// Breaks at newlines and wherever the rules allow for `language` (a tag such as "ja", "zh-Hans",
// "en"); Korean only between words unless a word is wider than the line. Spaces at a break are
// dropped. A paragraph's last line of one character takes one more piece from the line above
// when that still fits.
WrappedText WrapText(std::string_view text, std::string_view language, int widthPx, const MeasureText& measure);

// Characters that a line may not start with, or end with (the closing and opening punctuation
// of the rules): for checks that do not trust the breaker.
bool NoLineStart(std::uint32_t cp);
bool NoLineEnd(std::uint32_t cp);

}  // namespace kakera::window
