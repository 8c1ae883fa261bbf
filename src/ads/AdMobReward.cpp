// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/AdMobReward.h"

namespace kakera {

const HandlerRegistry& AdMobReward::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.Add("LoadRewardedAd", &AdMobReward::LoadRewardedAd);
    h.Add("ShowAdMobReward", &AdMobReward::ShowAdMobReward);
    // For scripts: the reward as the service would hand it over.
    h.AddFn<AdMobReward>("GetReward", [](AdMobReward& c) { c.GetReward(AdReward{}); });
    return h;
  }();
  return r;
}

void AdMobReward::OnSceneStarted() {
  LogInfo("Rewarded ad load start");
  LoadRewardedAd();
}

void AdMobReward::ShowAdMobReward() {
  if (FullScreenAd* ad = slot_.Ready()) {
    ad->Show([this](const AdReward& r) { GetReward(r); });
    return;
  }
  LogInfo("Rewarded ad not loaded");
}

// The reward's type and amount do not matter: any reward opens the requested hint.
void AdMobReward::GetReward(const AdReward&) {
  LogInfo("GetReward");
  rewardHint = true;
}

}  // namespace kakera
