#pragma once
// The rewarded placement: it shows a rewarded ad on request and raises rewardHint when the
// reward is earned; GameManager polls and clears that flag once per frame.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AdService.h"

namespace kakera {

class AdMobReward : public ComponentOf<AdMobReward> {
 public:
  static constexpr std::string_view kName = "AdMobReward";
  static const HandlerRegistry& Handlers();

  bool rewardHint = false;
  void VisitFields(FieldVisitor& v) override { v.Bool("rewardHint", rewardHint); }
  void VisitBindings(BindingVisitor& b) override {
    b.Setting("rewardedAdUnitId", rewardedAdUnitId_, Need::Optional);
  }
  void OnSceneStarted() override;
  void Update() override { AdService::Of(engine()).Pump(); }

  void LoadRewardedAd();
  void OnRewardedAdLoaded(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error);
  void RegisterEventHandlers(FullScreenAd& ad);
  void ShowAdMobReward();
  void GetReward(const AdReward& reward);

 private:
  std::string rewardedAdUnitId_;
  std::shared_ptr<FullScreenAd> rewardedAd_;
  Lifeline life_;
};

}  // namespace kakera
