// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

#include "services/AdService.h"

namespace kakera {

// Starts the advertising service when its scene has started.
class AdmobStartUp : public ComponentOf<AdmobStartUp> {
 public:
  static constexpr std::string_view kName = "AdmobStartUp";
  static const HandlerRegistry& Handlers();
  void OnSceneStarted() override;
  void Update() override { AdService::Of(engine()).Pump(); }

 private:
  Lifeline life_;
};

}  // namespace kakera
