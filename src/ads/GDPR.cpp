// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/GDPR.h"

#include "services/AdService.h"

namespace kakera {

// Runs the consent flow in steps, each started from the callback of the one before. Scene start
// asks for fresh consent information, and if that succeeds the service shows its form where
// required. LoadAndShowConsentForm is a separate route, registered by name, that loads and shows
// the form on request.
const HandlerRegistry& GDPR::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.Add("LoadAndShowConsentForm", &GDPR::LoadAndShowConsentForm);
    return h;
  }();
  return r;
}

void GDPR::OnSceneStarted() {
  ConsentRequestParameters request;
  request.TagForUnderAgeOfConsent = false;
  ConsentService::Of(engine()).Update(life_.Watch(), request,
                                      [this](std::optional<FormError> e) { OnConsentInfoUpdated(e); });
}

void GDPR::OnConsentInfoUpdated(std::optional<FormError> consentError) {
  if (consentError) return;
  ConsentService::Of(engine()).LoadAndShowConsentFormIfRequired(life_.Watch(), [this](std::optional<FormError> e) {
    if (!e && ConsentService::Of(engine()).CanRequestAds()) AdService::Of(engine()).SetEventsOnMainThread(true);
  });
}

void GDPR::LoadAndShowConsentForm() {
  ConsentService::Of(engine()).LoadConsentForm(
      life_.Watch(), [this](std::shared_ptr<ConsentForm> form, std::optional<FormError> loadError) {
        // The form is used only past this check, so a failed load ends here with a log line.
        if (loadError) {
          LogInfo("error loadError = " + loadError->Text());
          return;
        }
        form->Show(life_.Watch(), [this](std::optional<FormError> showError) {
          if (showError) LogInfo("error showError = " + showError->Text());
        });
      });
}

}  // namespace kakera
