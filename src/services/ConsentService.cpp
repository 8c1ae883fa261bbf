// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/ConsentService.h"

#include <nlohmann/json.hpp>

#include "engine/Errors.h"
#include "engine/Files.h"

namespace kakera {

namespace fs = std::filesystem;

namespace {

// Settles whether ads may be requested and runs the form that asks the user. Update has to
// complete first: it sets the status from the region and the answer kept in the save folder.
// LoadAndShowConsentFormIfRequired then loads and shows a form only if the status is Required.
// Answer and Dismiss, called by a button or by the timer of a self-answering mode, both end in
// CloseForm, which queues the caller's callback for Pump. The open form lives in form_, and
// SyncView tells the attached view whether there is one.
const char* StatusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::NotRequired: return "notRequired";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::Obtained: return "obtained";
    case ConsentStatus::Unknown: break;
  }
  return "unknown";
}

}  // namespace

std::optional<ConsentMode> ConsentMode::Parse(std::string_view text, std::string& error) {
  ConsentMode m;
  if (text.empty()) return m;
  // Without a colon, find returns npos and substr takes the whole text: "eea" has no answer part,
  // while "eea:accept" splits into "eea" and "accept".
  std::string_view region = text.substr(0, text.find(':'));
  std::string_view answer = region.size() < text.size() ? text.substr(region.size() + 1) : std::string_view{};
  if (region == "eea") m.region = Region::Eea;
  else if (region == "other") m.region = Region::Other;
  else {
    error = "--consent takes REGION[:ANSWER] with REGION eea or other, not '" + std::string(text) + "'";
    return std::nullopt;
  }
  struct Row {
    std::string_view name;
    Answer answer;
  };
  static constexpr Row kAnswers[] = {{"accept", Answer::Accept},     {"decline", Answer::Decline},
                                     {"dismiss", Answer::Dismiss},   {"loadfail", Answer::LoadFail},
                                     {"showfail", Answer::ShowFail}, {"offline", Answer::Offline}};
  // Equal sizes mean there was no colon, so the answer stays None. "eea:" goes on to the loop,
  // where its empty answer matches no row and is refused.
  if (region.size() == text.size()) return m;
  for (const auto& r : kAnswers)
    if (r.name == answer) {
      m.answer = r.answer;
      return m;
    }
  error = "--consent answer must be accept, decline, dismiss, loadfail, showfail or offline, not '" +
          std::string(answer) + "'";
  return std::nullopt;
}

void ConsentForm::Show(Owner owner, ConsentDone onDismissed) {
  service_.ShowForm(std::move(owner), std::move(onDismissed));
}

ConsentService::ConsentService(Engine& engine) : engine_(engine) {
  std::string error;
  auto m = ConsentMode::Parse(engine.options().consentMode, error);
  if (!m) throw LogicError(error);
  mode_ = *m;
}

ConsentService& ConsentService::Of(Engine& engine) { return engine.Service<ConsentService>(); }

fs::path ConsentService::AnswersPath() const { return engine_.options().saveDir / std::string(kFileName); }

void ConsentService::Trace(std::string_view event, std::string_view detail) {
  engine_.trace().Op("Consent").Str("event", event).Str("detail", detail);
}

void ConsentService::Update(Owner owner, const ConsentRequestParameters& params, ConsentDone done) {
  Trace("update", params.TagForUnderAgeOfConsent ? "underAge=true" : "underAge=false");
  queue_.Add(Now() + ToMicros(kUpdateSeconds), std::move(owner), [this, done = std::move(done)] {
    // A failed update leaves status_ as it was. If none has succeeded before, it is still Unknown
    // and CanRequestAds returns false.
    if (mode_.answer == ConsentMode::Answer::Offline) {
      FormError e{2, "Network error: the consent information could not be updated"};
      Trace("updatefailed", e.Text());
      done(e);
      return;
    }
    if (mode_.region == ConsentMode::Region::Other) status_ = ConsentStatus::NotRequired;
    else status_ = StoredAnswer() ? ConsentStatus::Obtained : ConsentStatus::Required;
    Trace("updated", StatusName(status_));
    done(std::nullopt);
  });
}

bool ConsentService::CanRequestAds() const {
  return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
}

void ConsentService::LoadAndShowConsentFormIfRequired(Owner owner, ConsentDone onDismissed) {
  Trace("showIfRequired", StatusName(status_));
  // With nothing to ask, the callback still comes through the queue, without an error. Unknown
  // takes this path too, so a call made before Update has completed shows no form.
  if (status_ != ConsentStatus::Required) {
    queue_.Add(Now(), std::move(owner), [done = std::move(onDismissed)] { done(std::nullopt); });
    return;
  }
  // A copy for the form's own callback, because the next statement moves owner into the load.
  Owner o = owner;
  LoadConsentForm(std::move(owner), [o, done = std::move(onDismissed)](std::shared_ptr<ConsentForm> form,
                                                                       std::optional<FormError> error) {
    if (error) return done(error);
    // The form object may be released right after this call: it holds only a reference to the
    // service, which keeps the state of the open form itself.
    form->Show(o, done);
  });
}

void ConsentService::LoadConsentForm(Owner owner,
                                     std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
  Trace("load");
  queue_.Add(Now() + ToMicros(kFormLoadSeconds), std::move(owner), [this, done = std::move(done)] {
    if (mode_.answer == ConsentMode::Answer::LoadFail) {
      FormError e{1, "The consent form could not be loaded"};
      Trace("loadfailed", e.Text());
      done(nullptr, e);
      return;
    }
    Trace("loaded");
    done(std::make_shared<ConsentForm>(*this), std::nullopt);
  });
}

void ConsentService::ShowForm(Owner owner, ConsentDone onDismissed) {
  Trace("show");
  // Moves owner and onDismissed away, so it can run only once and each use must return at once;
  // going on would put emptied values into form_.
  auto fail = [&](FormError e) {
    queue_.Add(Now(), std::move(owner), [this, e, done = std::move(onDismissed)] {
      Trace("showfailed", e.Text());
      done(e);
    });
  };
  if (mode_.answer == ConsentMode::Answer::ShowFail) return fail({3, "The consent form could not be shown"});
  if (form_) return fail({4, "A consent form is already on the screen"});
  form_ = Showing{std::move(owner), std::move(onDismissed)};
  SyncView();
  using A = ConsentMode::Answer;
  if (mode_.answer == A::Accept || mode_.answer == A::Decline || mode_.answer == A::Dismiss) {
    // Queued under the service's own lifeline instead of the caller's owner, so the automatic
    // answer does not depend on the scene that opened the form.
    queue_.Add(Now() + ToMicros(kAnswerSeconds), self_.Watch(), [this] {
      if (!form_) return;  // answered on the screen meanwhile
      if (mode_.answer == A::Dismiss) Dismiss();
      else Answer(mode_.answer == A::Accept);
    });
  }
}

void ConsentService::Answer(bool accept) {
  if (!form_) return;
  const std::string answer = accept ? "accept" : "decline";
  Trace("answer", answer);
  // Either answer is a choice made: ads may be requested (personalised or not).
  status_ = ConsentStatus::Obtained;
  // A failed write is only logged. The status stays Obtained either way, until another Update
  // reads the file.
  Store(answer);
  CloseForm();
}

// The status stays as it was and nothing is stored, so a status of Required still leads to a form
// next time.
void ConsentService::Dismiss() {
  if (!form_) return;
  Trace("answer", "none");
  CloseForm();
}

void ConsentService::CloseForm() {
  // Taken out before the reset, since the owner and callback are still needed. The callback runs
  // later from the queue, when form_ is already empty, so it can open another form.
  Showing s = std::move(*form_);
  form_.reset();
  SyncView();
  queue_.Add(Now(), s.owner, [this, done = std::move(s.done)] {
    Trace("dismissed");
    done(std::nullopt);
  });
}

std::optional<std::string> ConsentService::StoredAnswer() {
  FileRead file = ReadFile(AnswersPath(), FileKind::Consent);
  // No file is the normal state before the first answer and gives no warning; other failures are
  // logged below.
  if (file.status == FileRead::Status::Missing) return std::nullopt;
  std::string why = file.why;
  if (file.ok()) {
    // With exceptions off, broken text gives a discarded value instead of a throw. The type checks
    // must come before the conversion to string, which would throw for a number, for example.
    auto j = nlohmann::json::parse(file.bytes, nullptr, false);
    if (!j.is_discarded() && j.is_object() && j.contains("answer") && j["answer"].is_string()) {
      std::string a = j["answer"];
      // Another string, such as "maybe", falls through and is reported like a file without an
      // answer.
      if (a == "accept" || a == "decline") return a;
    }
    why = "no answer in it";
  }
  engine_.Log("warning",
              "consent answers in " + AnswersPath().string() + " are unreadable (" + why + "); the form asks again");
  return std::nullopt;
}

void ConsentService::Store(const std::string& answer) {
  nlohmann::ordered_json j;
  j["version"] = 1;
  j["answer"] = answer;
  const WriteOutcome out = WriteFileAtomically(AnswersPath(), j.dump(1) + "\n");
  if (!out.ok()) engine_.Log("error", "consent answer not kept: " + out.error);
  else Trace("stored", answer);
}

void ConsentService::Pump() {
  Micros now = Now();
  if (now == lastPump_) return;  // once a frame, whoever calls first
  lastPump_ = now;
  queue_.RunDue(now);
}

void ConsentService::SyncView() {
  // There may be no view between scenes; Attach makes up for it by syncing, so a form still open
  // appears in the new scene.
  if (view_) view_->Apply(form_.has_value());
}

void ConsentService::Attach(ConsentView* view) {
  view_ = view;
  SyncView();
}

void ConsentService::Detach(ConsentView* view) {
  // Only the current view may clear the pointer, in case its successor attached first.
  if (view_ == view) view_ = nullptr;
}

// ---- the view ----

const HandlerRegistry& ConsentView::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.Add("PushButton_Accept", &ConsentView::PushButton_Accept);
    h.Add("PushButton_Decline", &ConsentView::PushButton_Decline);
    h.Add("PushButton_Dismiss", &ConsentView::PushButton_Dismiss);
    return h;
  }();
  return r;
}

ConsentView::~ConsentView() {
  // Still null if the scene never started, as OnSceneStarted sets it.
  if (service_) service_->Detach(this);
}

void ConsentView::OnSceneStarted() {
  service_ = &ConsentService::Of(engine());
  service_->Attach(this);
}

void ConsentView::Update() { service_->Pump(); }
// A press while no form is open has no effect: Answer and Dismiss return at once.
void ConsentView::PushButton_Accept() { ConsentService::Of(engine()).Answer(true); }
void ConsentView::PushButton_Decline() { ConsentService::Of(engine()).Answer(false); }
void ConsentView::PushButton_Dismiss() { ConsentService::Of(engine()).Dismiss(); }

void ConsentView::Apply(bool shown) {
  // Called on attach and when a form opens or closes, not on each frame; an unchanged state is not
  // set again.
  if (IsShown(form) != shown) SetShown(form, shown);
}

}  // namespace kakera
