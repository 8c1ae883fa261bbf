#include "app/window/LineBreak.h"

#include <linebreak.h>

#include <algorithm>
#include <string_view>

#include "platform/Utf8.h"

namespace kakera::window {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::vector<char> Breaks(std::string_view text, std::string_view language) {
  static const bool ready = (init_linebreak(), true);
  (void)ready;
  std::vector<char> brks(text.size());
  const std::string lang(language);
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), lang.empty() ? nullptr : lang.c_str(),
                      brks.data());
  return brks;
}

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool Punctuation(std::uint32_t cp) {
  return (cp < 0x80 && cp > ' ' && !(cp >= '0' && cp <= '9') && !((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z')) ||
         (cp >= 0xa1 && cp <= 0xbf) || (cp >= 0x2000 && cp <= 0x206f) || (cp >= 0x3000 && cp <= 0x303f) ||
         (cp >= 0xff01 && cp <= 0xff0f) || (cp >= 0xff1a && cp <= 0xff20) || (cp >= 0xff3b && cp <= 0xff40) ||
         (cp >= 0xff5b && cp <= 0xff65);
}

// Code points that are neither spaces nor punctuation: "す。" is one.
int Letters(std::string_view s) {
  int n = 0;
  for (std::size_t at = 0; at < s.size();) {
    int bytes = 0;
    std::uint32_t cp = DecodeUtf8(s, at, bytes);
    if (bytes == 0) return n + 1;  // not UTF-8: count it, never move a break for it
    at += static_cast<std::size_t>(bytes);
    if (cp > ' ' && !Punctuation(cp)) ++n;
  }
  return n;
}

// One paragraph: `ends` are where its lines may end, the last one its own end.
void FillParagraph(std::string_view text, std::size_t start, const std::vector<std::size_t>& ends, int widthPx,
                   const MeasureText& measure, WrappedText& out) {
  auto fitsLine = [&](std::size_t a, std::size_t b) { return measure(TrimEnd(text.substr(a, b - a))) <= widthPx; };
  std::vector<std::size_t> lineStart, lastEnd;  // per line: its first byte and the index of its end in `ends`
  for (std::size_t k = 0, from = start; k < ends.size();) {
    std::size_t best = kNone;
    for (std::size_t j = k; j < ends.size() && fitsLine(from, ends[j]); ++j) best = j;
    if (best == kNone) {  // a piece that may not break is wider than the line: it overflows alone
      best = k;
      out.fits = false;
    }
    lineStart.push_back(from);
    lastEnd.push_back(best);
    from = ends[best];
    k = best + 1;
  }
  const std::size_t n = lineStart.size(), end = ends.back();
  // A lone character below a full line reads badly: give it the last piece of the line above.
  if (n >= 2 && Letters(TrimEnd(text.substr(lineStart[n - 1], end - lineStart[n - 1]))) <= 1) {
    const std::size_t firstOfAbove = n >= 3 ? lastEnd[n - 3] + 1 : 0;
    if (lastEnd[n - 2] > firstOfAbove && fitsLine(ends[lastEnd[n - 2] - 1], end)) lineStart[n - 1] = ends[lastEnd[n - 2] - 1];
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t to = i + 1 < n ? lineStart[i + 1] : end;
    out.lines.emplace_back(TrimEnd(text.substr(lineStart[i], to - lineStart[i])));
  }
}

}  // namespace

WrappedText WrapText(std::string_view text, std::string_view language, int widthPx, const MeasureText& measure) {
  WrappedText out;
  if (text.empty()) return out;
  const std::vector<char> brks = Breaks(text, language);
  std::vector<std::size_t> ends;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (brks[i] == LINEBREAK_ALLOWBREAK) {
      ends.push_back(i + 1);
    } else if (brks[i] == LINEBREAK_MUSTBREAK) {  // after a newline, and at the end
      ends.push_back(i + 1);
      FillParagraph(text, start, ends, widthPx, measure, out);
      ends.clear();
      start = i + 1;
    }
  }
  return out;
}

bool NoLineStart(std::uint32_t cp) {
  constexpr std::u32string_view kClosing = U",.:;!?)]}、。，．：；？！）］｝」』】〕〉》〗〙";
  return kClosing.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

bool NoLineEnd(std::uint32_t cp) {
  constexpr std::u32string_view kOpening = U"([{（［｛「『【〔〈《〖〘";
  return kOpening.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

}  // namespace kakera::window
