// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/FullScreenSlot.h"

#include "ads/AdRequests.h"
#include "engine/Engine.h"

namespace kakera {

// Keeps one ad at a time and replaces it whenever it has been used up. Load destroys the held ad
// and sends a request of the slot's format; Loaded takes the answer, stores the ad and hooks its
// events, and the close and open-failure events lead back to Load.
void FullScreenSlot::Load(Engine& engine, const std::string& unitId) {
  if (ad_) {
    ad_->Destroy();
    ad_.reset();
  }
  auto done = [this, &engine, unitId](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
    Loaded(engine, unitId, std::move(ad), error);
  };
  AdService& service = AdService::Of(engine);
  if (format_ == AdFormat::Rewarded) service.LoadRewarded(life_.Watch(), unitId, BuildAdRequest(engine), done);
  else service.LoadInterstitial(life_.Watch(), unitId, BuildAdRequest(engine), done);
}

void FullScreenSlot::Loaded(Engine& engine, const std::string& unitId, std::shared_ptr<FullScreenAd> ad,
                            std::optional<AdError> error) {
  // A missing ad counts as a failure even without an error. The slot then stays empty until Load
  // is called again.
  if (!ad || error) {
    engine.Log("error", std::string(lines_.loadFailed) + (error ? error->Text() : std::string()));
    return;
  }
  engine.Log("info", lines_.loaded);
  ad_ = std::move(ad);
  ad_->OnAdFullScreenContentOpened = [this, &engine] { engine.Log("info", lines_.opened); };
  ad_->OnAdFullScreenContentClosed = [this, &engine, unitId] {
    engine.Log("info", lines_.closed);
    Load(engine, unitId);
  };
  ad_->OnAdFullScreenContentFailed = [this, &engine, unitId](const AdError& e) {
    engine.Log("error", std::string(lines_.openFailed) + e.Text());
    Load(engine, unitId);
  };
}

}  // namespace kakera
