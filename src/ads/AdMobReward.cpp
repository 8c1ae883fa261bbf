#include "ads/AdMobReward.h"

#include "ads/AdRequests.h"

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

void AdMobReward::LoadRewardedAd() {
  if (rewardedAd_) {
    rewardedAd_->Destroy();
    rewardedAd_.reset();
  }
  AdService::Of(engine()).LoadRewarded(
      life_.Watch(), rewardedAdUnitId_, BuildAdRequest(engine()),
      [this](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) { OnRewardedAdLoaded(ad, error); });
}

void AdMobReward::OnRewardedAdLoaded(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
  if (!ad || error) {
    LogError("Failed to load reward ad : " + (error ? error->Text() : std::string()));
    return;
  }
  LogInfo("Reward ad loaded");
  rewardedAd_ = std::move(ad);
  RegisterEventHandlers(*rewardedAd_);
}

void AdMobReward::RegisterEventHandlers(FullScreenAd& ad) {
  ad.OnAdFullScreenContentOpened = [this] { LogInfo("Rewarded ad full screen content opened."); };
  ad.OnAdFullScreenContentClosed = [this] {
    LogInfo("Rewarded ad full screen content closed.");
    LoadRewardedAd();
  };
  ad.OnAdFullScreenContentFailed = [this](const AdError& e) {
    LogError("Rewarded ad failed to open full screen content with error : " + e.Text());
    LoadRewardedAd();
  };
}

void AdMobReward::ShowAdMobReward() {
  if (rewardedAd_ && rewardedAd_->CanShowAd()) {
    rewardedAd_->Show([this](const AdReward& r) { GetReward(r); });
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
