// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/AdMobInterstitial.h"

namespace kakera {

// Shows a full-screen ad on request, at once or after a delay, if the flag is on and the slot has
// one ready.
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
  b.BoolSetting("AdMobInterstitialON", AdMobInterstitialON);
}

// With the flag off it returns silently; with no ad ready it only logs, without waiting for one.
void AdMobInterstitial::ShowAdMobInterstitial() {
  if (!AdMobInterstitialON) return;
  if (FullScreenAd* ad = slot_.Ready()) ad->Show();
  else LogInfo("Interstitial ad not loaded");
}

// Scheduled by its registered name, so the flag and the slot are checked when the step runs.
void AdMobInterstitial::ShowAdMobInterstitial_END() { Schedule("ShowAdMobInterstitial", 2); }

}  // namespace kakera
