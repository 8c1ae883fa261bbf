// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Utf8.h"

namespace kakera {

// Decodes one code point: the lead byte gives the length and the range of the second byte, and
// each later byte adds six bits. The byte count stays 0 until the whole sequence has passed.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t at, int& bytes) {
  bytes = 0;
  if (at >= s.size()) return 0;
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(at);
  if (c < 0x80) {
    bytes = 1;
    return c;
  }
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
  if (n == 0 || at + n > s.size() || b(at + 1) < lo || b(at + 1) > hi) return 0;
  // For n = 3 the mask is 0x0F, so E2 82 AC builds up as 0x2, 0x82, 0x20AC.
  std::uint32_t cp = c & (0x7Fu >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(at + k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b(at + k) & 0x3Fu);
  }
  bytes = static_cast<int>(n);
  return cp;
}

}  // namespace kakera
