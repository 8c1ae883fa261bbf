#pragma once
// The rewarded placement as the game scene sees it: GameManager polls rewardHint once per frame.
// Loading and showing the advertisement come with the advertising service.
#include <string_view>

#include "platform/Component.h"

namespace kakera {

class AdMobReward : public ComponentOf<AdMobReward> {
 public:
  static constexpr std::string_view kName = "AdMobReward";
  static const HandlerRegistry& Handlers();
  bool rewardHint = false;
  void VisitFields(FieldVisitor& v) override { v.Bool("rewardHint", rewardHint); }
};

}  // namespace kakera
