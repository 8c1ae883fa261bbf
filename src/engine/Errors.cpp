// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Errors.h"

namespace kakera {

namespace {
// Turns a list of data problems into one exception whose message has a line for each.
std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) {
    if (!out.empty()) out += '\n';
    out += l;
  }
  return out;
}
}  // namespace

// The base is initialised first, so Join reads the list before it is moved away.
DataError::DataError(std::vector<std::string> problems)
    : std::runtime_error(Join(problems)), problems_(std::move(problems)) {}

}  // namespace kakera
