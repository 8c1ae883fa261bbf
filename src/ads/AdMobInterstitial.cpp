#include "ads/AdMobInterstitial.h"

#include "ads/AdRequests.h"

namespace kakera {

const HandlerRegistry& AdMobInterstitial::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.Add("LoadInterstitialAd", &AdMobInterstitial::LoadInterstitialAd);
    h.Add("ShowAdMobInterstitial", &AdMobInterstitial::ShowAdMobInterstitial);
    h.Add("ShowAdMobInterstitial_END", &AdMobInterstitial::ShowAdMobInterstitial_END);
    return h;
  }();
  return r;
}

void AdMobInterstitial::VisitBindings(BindingVisitor& b) {
  b.Setting("interstitialAdUnitId", interstitialAdUnitId_, Need::Optional);
  onText_ = AdMobInterstitialON ? "true" : "false";
  b.Setting("AdMobInterstitialON", onText_, Need::Optional);
  AdMobInterstitialON = onText_ == "true";
}

void AdMobInterstitial::LoadInterstitialAd() {
  if (interstitial_) {
    interstitial_->Destroy();
    interstitial_.reset();
  }
  AdService::Of(engine()).LoadInterstitial(
      life_.Watch(), interstitialAdUnitId_, BuildAdRequest(engine()),
      [this](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) { OnInterstitialAdLoaded(ad, error); });
}

void AdMobInterstitial::OnInterstitialAdLoaded(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
  if (!ad || error) {
    LogError("Failed to load interstitial ad :" + (error ? error->Text() : std::string()));
    return;
  }
  LogInfo("Interstitial ad loaded");
  interstitial_ = std::move(ad);
  RegisterEventHandlers(*interstitial_);
}

void AdMobInterstitial::RegisterEventHandlers(FullScreenAd& ad) {
  ad.OnAdFullScreenContentOpened = [this] { LogInfo("Interstitial ad full screen content opened."); };
  ad.OnAdFullScreenContentClosed = [this] {
    LogInfo("Interstitial ad full screen content closed.");
    LoadInterstitialAd();
  };
  ad.OnAdFullScreenContentFailed = [this](const AdError& e) {
    LogError("Interstitial ad failed to open full screen content with error : " + e.Text());
    LoadInterstitialAd();
  };
}

void AdMobInterstitial::ShowAdMobInterstitial() {
  if (!AdMobInterstitialON) return;
  if (interstitial_ && interstitial_->CanShowAd()) interstitial_->Show();
  else LogInfo("Interstitial ad not loaded");
}

void AdMobInterstitial::ShowAdMobInterstitial_END() { Schedule("ShowAdMobInterstitial", 2); }

}  // namespace kakera
