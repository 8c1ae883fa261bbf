// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/LineBreak.h"

#include <linebreak.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/Utf8.h"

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

// One paragraph from `start`: `ends` are where its lines may end (the last one its own end),
// `inner` further breaks the rules allow, taken only inside a piece too wide for a line.
void FillParagraph(std::string_view text, std::size_t start, const std::vector<std::size_t>& ends,
                   const std::vector<std::size_t>& inner, int widthPx, const MeasureText& measure, WrappedText& out) {
  auto fitsLine = [&](std::size_t a, std::size_t b) { return measure(TrimEnd(text.substr(a, b - a))) <= widthPx; };
  std::vector<std::size_t> starts;  // of each line
  for (std::size_t k = 0, from = start; k < ends.size();) {
    starts.push_back(from);
    std::size_t best = kNone;
    for (std::size_t j = k; j < ends.size() && fitsLine(from, ends[j]); ++j) best = j;
    if (best != kNone) {
      from = ends[best];
      k = best + 1;
      continue;
    }
    std::size_t cut = kNone;  // the piece alone is too wide: inside it, where it still fits
    for (std::size_t q : inner)
      if (q > from && q < ends[k] && fitsLine(from, q)) cut = q;
    if (cut != kNone) {
      from = cut;
    } else {  // nowhere: it overflows alone
      out.fits = false;
      from = ends[k++];
    }
  }
  const std::size_t n = starts.size(), end = ends.back();
  // A lone character below a full line reads badly: give it the last piece of the line above.
  if (n >= 2 && Letters(TrimEnd(text.substr(starts[n - 1], end - starts[n - 1]))) <= 1) {
    auto above = std::lower_bound(ends.begin(), ends.end(), starts[n - 1]);
    if (above != ends.begin() && *std::prev(above) > starts[n - 2] && fitsLine(*std::prev(above), end))
      starts[n - 1] = *std::prev(above);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t to = i + 1 < n ? starts[i + 1] : end;
    out.lines.emplace_back(TrimEnd(text.substr(starts[i], to - starts[i])));
  }
}

bool Hangul(std::uint32_t cp) {
  return (cp >= 0xac00 && cp <= 0xd7a3) || (cp >= 0x1100 && cp <= 0x11ff) || (cp >= 0x3130 && cp <= 0x318f);
}

// Korean is written with spaces between words, and a word stays whole where it can: a break the
// rules allow between two Hangul syllables is kept for a word too long for a line.
bool KeepsWords(std::string_view language) { return language == "ko" || language.starts_with("ko-"); }

}  // namespace

WrappedText WrapText(std::string_view text, std::string_view language, int widthPx, const MeasureText& measure) {
  WrappedText out;
  if (text.empty()) return out;
  const std::vector<char> brks = Breaks(text, language);
  const bool keepWords = KeepsWords(language);
  std::vector<std::size_t> ends, inner;
  std::size_t start = 0;
  std::uint32_t before = 0;  // the code point that ends at the byte looked at
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) {
      int bytes = 0;
      before = DecodeUtf8(text, i, bytes);
    }
    if (brks[i] == LINEBREAK_ALLOWBREAK) {
      int bytes = 0;
      const bool inWord = keepWords && Hangul(before) && Hangul(DecodeUtf8(text, i + 1, bytes));
      (inWord ? inner : ends).push_back(i + 1);
    } else if (brks[i] == LINEBREAK_MUSTBREAK) {  // after a newline, and at the end
      ends.push_back(i + 1);
      FillParagraph(text, start, ends, inner, widthPx, measure, out);
      ends.clear();
      inner.clear();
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
