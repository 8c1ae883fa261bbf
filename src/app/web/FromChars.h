// SPDX-License-Identifier: GPL-3.0-or-later
// Emscripten 3.1.6's C++ library reads integers with std::from_chars but not floating point; the
// browser build includes this first in every file (cmake/Web.cmake) so the game's parsers need
// no second path. As the standard's: no leading space or '+', the C locale (the only one a page
// has), ptr after the last character used, result_out_of_range when the value does not fit.
#pragma once
#include <charconv>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <cstdlib>
#include <string>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  const char* digits = first < last && *first == '-' ? first + 1 : first;
  if (digits == last || !(*digits == '.' || (*digits >= '0' && *digits <= '9') || *digits == 'i' || *digits == 'I' ||
                          *digits == 'n' || *digits == 'N'))
    return {first, errc::invalid_argument};
  // strtod would read "0x1p3" as hexadecimal; the general format reads the "0" alone.
  if (digits + 1 < last && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = digits == first ? 0.0 : -0.0;
    return {digits + 1, errc{}};
  }
  const std::string text(first, last);  // strtod wants the end marked
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, errc::result_out_of_range};
  value = v;
  return {ptr, errc{}};
}

}  // namespace std
#endif
