#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AdService.h"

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

  void LoadInterstitialAd();
  void OnInterstitialAdLoaded(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error);
  void RegisterEventHandlers(FullScreenAd& ad);
  void ShowAdMobInterstitial();
  void ShowAdMobInterstitial_END();

 private:
  std::string interstitialAdUnitId_;
  std::string onText_;
  std::shared_ptr<FullScreenAd> interstitial_;
  Lifeline life_;
};

}  // namespace kakera
