// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/AdMobBanner.h"

#include "ads/AdRequests.h"

namespace kakera {

// Runs a banner from scene start to removal for both placements. OnSceneStarted requests one if
// the flag is set, RequestBanner builds and loads it, and BannerDestroy drops it. The handler
// tables below let the same steps be called by name.
void AdMobBannerBase::BindCommon(BindingVisitor& b, std::string_view flagName) {
  b.Setting("bannerAdUnitId", bannerAdUnitId_, Need::Optional);
  b.BoolSetting(flagName, flag_);  // a scene setting too
}

void AdMobBannerBase::OnSceneStarted() {
  if (flag_) RequestBanner();
}

// Any banner still held is destroyed first, so repeated requests never leave two. The flag is not
// consulted here, only at scene start.
void AdMobBannerBase::RequestBanner() {
  AdService& ads = AdService::Of(engine());
  if (banner_) {
    banner_->Destroy();
    banner_.reset();
  }
  AdSize size = ads.CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(ads.FullWidth());
  banner_ = ads.MakeBanner(life_.Watch(), bannerAdUnitId_, size, position_);
  // The callbacks are set before LoadAd, so even an immediate answer finds them.
  banner_->OnBannerAdLoaded = [this] { OnBannerAdLoaded(); };
  banner_->OnBannerAdLoadFailed = [this](const AdError& e) { OnBannerAdLoadFailed(e); };
  banner_->LoadAd(BuildAdRequest(engine()));
}

// Does nothing without a banner, and leaves the flag as it was.
void AdMobBannerBase::BannerDestroy() {
  if (!banner_) return;
  banner_->Destroy();
  banner_.reset();
}

void AdMobBannerBase::OnBannerAdLoaded() { LogInfo("バナー表示完了"); }

void AdMobBannerBase::OnBannerAdLoadFailed(const AdError& error) { LogInfo("バナー読み込み失敗" + error.Text()); }

const HandlerRegistry& AdMobBanner1::Handlers() {
  // The order is on, off, start, destroy; all are strings, so a swap would still compile.
  static const HandlerRegistry r =
      MakeHandlers<AdMobBanner1>("PushButton_Banner1ON", "PushButton_Banner1OFF", "Banner1Start", "Banner1Destroy");
  return r;
}

const ComponentClass& AdMobBanner1::StaticClass() {
  static const ComponentClass cls{std::string(kName), [] { return std::make_unique<AdMobBanner1>(); }, &Handlers()};
  return cls;
}

const HandlerRegistry& AdMobBanner2::Handlers() {
  static const HandlerRegistry r =
      MakeHandlers<AdMobBanner2>("PushButton_Banner2ON", "PushButton_Banner2OFF", "Banner2Start", "Banner2Destroy");
  return r;
}

const ComponentClass& AdMobBanner2::StaticClass() {
  static const ComponentClass cls{std::string(kName), [] { return std::make_unique<AdMobBanner2>(); }, &Handlers()};
  return cls;
}

}  // namespace kakera
