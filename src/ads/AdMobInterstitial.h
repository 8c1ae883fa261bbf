// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/FullScreenSlot.h"
#include "services/AdService.h"

namespace kakera {

// The full-screen placement shown on request. It loads at start and again after every close
// or failure to open; AdMobInterstitialON (a scene setting) gates showing only.
class AdMobInterstitial : public ComponentOf<AdMobInterstitial> {
 public:
  static constexpr std::string_view kName = "AdMobInterstitial";
  static const HandlerRegistry& Handlers();

  bool AdMobInterstitialON = false;
  void VisitFields(FieldVisitor& v) override { v.Bool("AdMobInterstitialON", AdMobInterstitialON); }
  void VisitBindings(BindingVisitor& b) override;
  void OnSceneStarted() override { LoadInterstitialAd(); }
  void Update() override { AdService::Of(engine()).Pump(); }

  void LoadInterstitialAd() { slot_.Load(engine(), interstitialAdUnitId_); }
  void ShowAdMobInterstitial();
  void ShowAdMobInterstitial_END();

 private:
  std::string interstitialAdUnitId_;
  FullScreenSlot slot_{AdFormat::Interstitial,
                       {"Failed to load interstitial ad :", "Interstitial ad loaded",
                        "Interstitial ad full screen content opened.", "Interstitial ad full screen content closed.",
                        "Interstitial ad failed to open full screen content with error : "}};
};

}  // namespace kakera
