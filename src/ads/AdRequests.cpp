// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/AdRequests.h"

#include "services/SystemLanguage.h"

namespace kakera {

// Chooses the keyword pair anew on each call, from the engine's systemLocale option, which
// --system-language can override.
AdRequest BuildAdRequest(const Engine& engine) {
  if (ClassifyLocaleTag(engine.options().systemLocale) == SystemLanguage::Japanese)
    return AdRequest{{"ゲーム", "モバイルゲーム"}};
  return AdRequest{{"game", "mobile games"}};
}

}  // namespace kakera
