// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string_view>

#include "services/ConsentService.h"

namespace kakera {

// Asks for consent to personalised ads where the consent service requires it, and once the
// form is dismissed with ads allowed, has the ad service deliver its events on the main thread.
class GDPR : public ComponentOf<GDPR> {
 public:
  static constexpr std::string_view kName = "GDPR";
  static const HandlerRegistry& Handlers();

  void OnSceneStarted() override;
  void Update() override { ConsentService::Of(engine()).Pump(); }
  void OnConsentInfoUpdated(std::optional<FormError> consentError);
  void LoadAndShowConsentForm();

 private:
  Lifeline life_;
};

}  // namespace kakera
