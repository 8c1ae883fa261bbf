// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace kakera {

// Bad authored data (scene files, save files): every problem found, one line each.
class DataError : public std::runtime_error {
 public:
  explicit DataError(std::vector<std::string> problems);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

// A programming error found at run time, such as scheduling a handler name that does not exist.
class LogicError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace kakera
