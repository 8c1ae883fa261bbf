// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "engine/Component.h"

namespace kakera {

// Holds nothing and does nothing; scenes may carry it.
class IDFA : public ComponentOf<IDFA> {
 public:
  static constexpr std::string_view kName = "IDFA";
  static const HandlerRegistry& Handlers() {
    static const HandlerRegistry none;
    return none;
  }
};

}  // namespace kakera
