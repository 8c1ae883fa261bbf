// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/TextLanguage.h"

#include "engine/Engine.h"
#include "services/Localization.h"

namespace kakera::window {

// Matches the current language's name against the list to get its code; no match gives an empty
// string.
std::string TextLanguage(Engine& engine) {
  const Localization& loc = Localization::Of(engine);
  for (const LocaleLanguage& l : loc.Languages())
    if (l.name == loc.CurrentLanguage()) return l.code;
  return {};
}

}  // namespace kakera::window
