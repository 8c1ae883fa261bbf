// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rewarded placement: it shows a rewarded ad on request and raises rewardHint when the
// reward is earned; GameManager polls and clears that flag once per frame.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/FullScreenSlot.h"
#include "services/AdService.h"

namespace kakera {

class AdMobReward : public ComponentOf<AdMobReward> {
 public:
  static constexpr std::string_view kName = "AdMobReward";
  static const HandlerRegistry& Handlers();

  bool rewardHint = false;
  void VisitFields(FieldVisitor& v) override { v.Bool("rewardHint", rewardHint); }
  void VisitBindings(BindingVisitor& b) override { b.Setting("rewardedAdUnitId", rewardedAdUnitId_, Need::Optional); }
  void OnSceneStarted() override;
  void Update() override { AdService::Of(engine()).Pump(); }

  void LoadRewardedAd() { slot_.Load(engine(), rewardedAdUnitId_); }
  void ShowAdMobReward();
  void GetReward(const AdReward& reward);

 private:
  std::string rewardedAdUnitId_;
  FullScreenSlot slot_{
      AdFormat::Rewarded,
      {"Failed to load reward ad : ", "Reward ad loaded", "Rewarded ad full screen content opened.",
       "Rewarded ad full screen content closed.", "Rewarded ad failed to open full screen content with error : "}};
};

}  // namespace kakera
