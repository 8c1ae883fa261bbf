// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/AdmobStartUp.h"

namespace kakera {

// Has no handlers to offer, and starts the ad service with a callback that ignores its string.
const HandlerRegistry& AdmobStartUp::Handlers() {
  static const HandlerRegistry none;
  return none;
}

void AdmobStartUp::OnSceneStarted() {
  AdService::Of(engine()).Initialize(life_.Watch(), [](const std::string&) {});
}

}  // namespace kakera
