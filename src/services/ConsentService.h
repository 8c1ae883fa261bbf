// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simulated consent service: consent information by region, a consent form, and the user's
// answer kept in the save folder (Consent.json). The region and, optionally, the answer come
// from EngineOptions::consentMode, written REGION[:ANSWER]:
//   REGION  eea    consent is required until the user has answered
//           other  consent is not required (the default)
//   ANSWER  accept, decline   the form answers itself kAnswerSeconds after it opens
//           dismiss           the form closes itself without an answer
//           loadfail          loading a form fails
//           showfail          a loaded form fails to show
//           offline           updating the consent information fails
// Without an answer the form waits for its accept or decline button (window and headless).
// The form is drawn by the ConsentView of the current scene.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "services/ServiceSupport.h"

namespace kakera {

class ConsentView;

struct ConsentMode {
  enum class Region { Eea, Other } region = Region::Other;
  enum class Answer { None, Accept, Decline, Dismiss, LoadFail, ShowFail, Offline } answer = Answer::None;
  // Empty text is the default, "other". On a bad text: nullopt and a one-line reason.
  static std::optional<ConsentMode> Parse(std::string_view text, std::string& error);
};

struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
};

struct FormError {
  int code = 0;
  std::string message;
  std::string Text() const { return message + " (code " + std::to_string(code) + ")"; }
};
using ConsentDone = std::function<void(std::optional<FormError>)>;

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

class ConsentService;

class ConsentForm {
 public:
  explicit ConsentForm(ConsentService& service) : service_(service) {}
  void Show(Owner owner, ConsentDone onDismissed);

 private:
  ConsentService& service_;
};

class ConsentService {
 public:
  static constexpr double kUpdateSeconds = 0.2;
  static constexpr double kFormLoadSeconds = 0.2;
  static constexpr double kAnswerSeconds = 0.5;
  static constexpr std::string_view kFileName = "Consent.json";

  explicit ConsentService(Engine& engine);
  static ConsentService& Of(Engine& engine);

  void Update(Owner owner, const ConsentRequestParameters& params, ConsentDone done);
  void LoadAndShowConsentFormIfRequired(Owner owner, ConsentDone onDismissed);
  void LoadConsentForm(Owner owner, std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done);
  bool CanRequestAds() const;
  ConsentStatus status() const { return status_; }
  bool formShowing() const { return form_.has_value(); }

  // The form's buttons.
  void Answer(bool accept);
  // Closed without an answer: the form asks again next time.
  void Dismiss();

  void Pump();
  void Attach(ConsentView* view);
  void Detach(ConsentView* view);
  std::filesystem::path AnswersPath() const;

 private:
  friend class ConsentForm;
  struct Showing {
    Owner owner;
    ConsentDone done;
  };
  void ShowForm(Owner owner, ConsentDone onDismissed);
  void CloseForm();
  std::optional<std::string> StoredAnswer();
  void Store(const std::string& answer);
  void Trace(std::string_view event, std::string_view detail = {});
  void SyncView();
  Micros Now() { return clock_.Now(engine_); }

  Engine& engine_;
  ConsentMode mode_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  ServiceClock clock_;
  ServiceQueue queue_;
  Micros lastPump_ = -1;
  Lifeline self_;
  std::optional<Showing> form_;
  ConsentView* view_ = nullptr;
};

// The consent form as scene objects: a cover with the text and two buttons.
class ConsentView : public ComponentOf<ConsentView> {
 public:
  static constexpr std::string_view kName = "ConsentView";
  static const HandlerRegistry& Handlers();
  ~ConsentView() override;

  SceneObject form;
  void VisitBindings(BindingVisitor& b) override { b.Object("form", form); }
  void OnSceneStarted() override;
  void Update() override;
  void PushButton_Accept();
  void PushButton_Decline();
  void PushButton_Dismiss();
  void Apply(bool shown);

 private:
  ConsentService* service_ = nullptr;
};

}  // namespace kakera
