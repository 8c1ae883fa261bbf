// SPDX-License-Identifier: GPL-3.0-or-later
// One reading of UTF-8 for everything that walks text by code points.
#pragma once
#include <cstdint>
#include <string_view>

namespace kakera {

// The code point at s[at] and its length in bytes; bytes = 0 (and 0 returned) at the end or where
// the bytes are not well-formed UTF-8 (cut short, overlong, a surrogate, past U+10FFFF).
std::uint32_t DecodeUtf8(std::string_view s, std::size_t at, int& bytes);

}  // namespace kakera
