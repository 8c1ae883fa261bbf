// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One full-screen placement (interstitial or rewarded): it loads, logs each event with the
// placement's own lines, and loads again after every close or failure to open.
#include <memory>
#include <string>
#include <string_view>

#include "services/AdService.h"
#include "services/ServiceSupport.h"

namespace kakera {

class Engine;

struct FullScreenLines {
  std::string_view loadFailed, loaded, opened, closed, openFailed;
};

class FullScreenSlot {
 public:
  FullScreenSlot(AdFormat format, const FullScreenLines& lines) : format_(format), lines_(lines) {}
  // Drops the ad held so far and asks for a new one.
  void Load(Engine& engine, const std::string& unitId);
  // The loaded ad if it can be shown now, else nullptr.
  FullScreenAd* Ready() const { return ad_ && ad_->CanShowAd() ? ad_.get() : nullptr; }

 private:
  void Loaded(Engine& engine, const std::string& unitId, std::shared_ptr<FullScreenAd> ad,
              std::optional<AdError> error);

  AdFormat format_;
  FullScreenLines lines_;
  std::shared_ptr<FullScreenAd> ad_;
  Lifeline life_;
};

}  // namespace kakera
