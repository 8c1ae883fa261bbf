// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "engine/Component.h"

namespace kakera {

// Writes the log line "Quit" when the application quits.
class SaveManager : public ComponentOf<SaveManager> {
 public:
  static constexpr std::string_view kName = "SaveManager";
  static const HandlerRegistry& Handlers();
  void OnQuit() override { LogInfo("Quit"); }
};

}  // namespace kakera
