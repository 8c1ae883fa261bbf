// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/AdService.h"

#include <algorithm>
#include <cmath>

#include "engine/Errors.h"

namespace kakera {

// ---- modes ----

namespace {
// Simulates an ad network on the engine's clock: calls trace what was asked and queue their
// callbacks, and Pump, run from the scene's view, delivers those that are due. Loads answer after
// a fixed delay, with an outcome set by the mode read at construction. One full-screen ad at a
// time is held in screen_, from Show until Close. Banners are counted through a list of raw
// pointers which they join and leave themselves. SyncView pushes the state of both to the attached
// view.
struct ModeName {
  std::string_view name;
  AdsMode mode;
};
constexpr ModeName kModes[] = {
    {"reward", AdsMode::Reward}, {"skip", AdsMode::Skip}, {"nofill", AdsMode::NoFill}, {"showfail", AdsMode::ShowFail}};
}  // namespace

// The last separator stands only before the final name: (", ", " or ") gives "reward, skip, nofill
// or showfail".
std::string AdsModeNames(std::string_view separator, std::string_view last) {
  std::string out;
  for (std::size_t i = 0; i < std::size(kModes); ++i)
    out += std::string(i == 0 ? "" : i + 1 == std::size(kModes) ? last : separator) + std::string(kModes[i].name);
  return out;
}

// Names must match exactly, so an empty text is refused too; error is written only on failure.
std::optional<AdsMode> ParseAdsMode(std::string_view text, std::string& error) {
  for (const ModeName& m : kModes)
    if (m.name == text) return m.mode;
  error = "--ads takes " + AdsModeNames(", ", " or ") + ", not '" + std::string(text) + "'";
  return std::nullopt;
}

// ---- handles ----

BannerView::BannerView(AdService& service, Owner owner, std::string unitId, AdSize size, AdPosition position)
    : service_(service), owner_(std::move(owner)), unitId_(std::move(unitId)), size_(size), position_(position) {
  // The list does not own the banner: the destructor must take it out again, or BannersOnScreen
  // would read a dead object. The service must therefore outlive its banners.
  service_.banners_.push_back(this);
}

// Runs while a scene is torn down: it only forgets the banner; the next scene's view starts
// without it.
BannerView::~BannerView() {
  auto& b = service_.banners_;
  b.erase(std::remove(b.begin(), b.end(), this), b.end());
}

void BannerView::LoadAd(const AdRequest& request) { service_.LoadBanner(*this, request); }
void BannerView::Destroy() { service_.DestroyBanner(*this); }

void FullScreenAd::Show() { service_.Show(*this, nullptr); }
void FullScreenAd::Show(std::function<void(const AdReward&)> reward) { service_.Show(*this, std::move(reward)); }
void FullScreenAd::Destroy() { service_.DestroyFullScreen(*this); }

// ---- service ----

AdService::AdService(Engine& engine) : engine_(engine) {
  std::string error;
  auto m = ParseAdsMode(engine.options().adsMode, error);
  if (!m) throw LogicError(error);
  mode_ = *m;
}

AdService& AdService::Of(Engine& engine) { return engine.Service<AdService>(); }

void AdService::Trace(std::string_view placement, std::string_view event, std::string_view detail) {
  engine_.trace().Op("Ad").Str("placement", placement).Str("event", event).Str("detail", detail);
}

std::string AdService::Describe(const std::string& unitId, const AdRequest& request) {
  std::string d = "unit=" + unitId + " keywords=";
  for (std::size_t i = 0; i < request.keywords.size(); ++i) d += (i ? "|" : "") + request.keywords[i];
  return d;
}

void AdService::Initialize(Owner owner, std::function<void(const std::string&)> done) {
  Trace("service", "start", started_ ? "already started" : "");
  started_ = true;
  // A repeated call is answered as well; started_ only changes the trace. The callback runs from
  // Pump, not inside this call.
  queue_.Add(Now(), std::move(owner), [this, done = std::move(done)] {
    Trace("service", "started", "ready");
    if (done) done("ready");
  });
}

int AdService::FullWidth() const { return static_cast<int>(kCanvasWidth); }

AdSize AdService::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const {
  // Portrait: about a seventh of the width, kept between the small and the large banner heights.
  int height = std::clamp(static_cast<int>(std::lround(width * 0.15)), 50, 150);
  return {width, height};
}

std::shared_ptr<BannerView> AdService::MakeBanner(Owner owner, const std::string& unitId, AdSize size,
                                                  AdPosition position) {
  Trace(Placement(position), "make",
        "unit=" + unitId + " size=" + std::to_string(size.width) + "x" + std::to_string(size.height));
  // Shared ownership is required: LoadBanner relies on weak_from_this, which is empty for a banner
  // held in another way, and its load would then end without an event.
  return std::make_shared<BannerView>(*this, std::move(owner), unitId, size, position);
}

std::optional<AdError> AdService::LoadError(const std::string& unitId) const {
  // Tested before the mode, so a missing id gives code 1 even under nofill. The skip and showfail
  // modes load normally and take effect once the ad is shown.
  if (unitId.empty()) return AdError{1, "Invalid request: no ad unit id"};
  if (mode_ == AdsMode::NoFill) return AdError{3, "No fill"};
  return std::nullopt;
}

void AdService::LoadBanner(BannerView& banner, const AdRequest& request) {
  Trace(Placement(banner.position_), "load", Describe(banner.unitId_, request));
  if (banner.destroyed_) return;
  // The outcome is settled here and only reported when the delay is over.
  auto error = LoadError(banner.unitId_);
  // The banner may be destroyed or released before its load completes.
  std::weak_ptr<BannerView> weak = banner.weak_from_this();
  queue_.Add(Now() + ToMicros(kLoadSeconds), banner.owner_, [this, weak, error] {
    auto b = weak.lock();
    if (!b || b->destroyed_) return;
    if (error) {
      Trace(Placement(b->position_), "failed", error->Text());
      if (b->OnBannerAdLoadFailed) b->OnBannerAdLoadFailed(*error);
      return;
    }
    // The flag comes before SyncView, which counts banners by it. The callback comes last because
    // it may destroy the banner; b keeps the object alive until the lambda returns.
    b->loaded_ = true;
    Trace(Placement(b->position_), "loaded");
    SyncView();
    if (b->OnBannerAdLoaded) b->OnBannerAdLoaded();
  });
}

// A destroyed banner stays in banners_ until its object dies, but onScreen() no longer counts it.
// A second call does nothing.
void AdService::DestroyBanner(BannerView& banner) {
  if (banner.destroyed_) return;
  Trace(Placement(banner.position_), "destroy");
  banner.destroyed_ = true;
  SyncView();
}

int AdService::BannersOnScreen(AdPosition position) const {
  return static_cast<int>(std::count_if(banners_.begin(), banners_.end(), [&](const BannerView* b) {
    return b->position_ == position && b->onScreen();
  }));
}

void AdService::LoadInterstitial(Owner owner, const std::string& unitId, const AdRequest& request,
                                 FullScreenLoaded done) {
  LoadFullScreen(AdFormat::Interstitial, std::move(owner), unitId, request, std::move(done));
}

void AdService::LoadRewarded(Owner owner, const std::string& unitId, const AdRequest& request, FullScreenLoaded done) {
  LoadFullScreen(AdFormat::Rewarded, std::move(owner), unitId, request, std::move(done));
}

void AdService::LoadFullScreen(AdFormat format, Owner owner, const std::string& unitId, const AdRequest& request,
                               FullScreenLoaded done) {
  Trace(Placement(format), "load", Describe(unitId, request));
  auto error = LoadError(unitId);
  // The owner is both given to the queue and captured, because the ad created in the callback
  // carries it for its own events.
  queue_.Add(Now() + ToMicros(kLoadSeconds), owner, [this, format, owner, unitId, error, done = std::move(done)] {
    if (error) {
      Trace(Placement(format), "failed", error->Text());
      done(nullptr, error);
      return;
    }
    Trace(Placement(format), "loaded");
    done(std::make_shared<FullScreenAd>(*this, owner, format, unitId), std::nullopt);
  });
}

void AdService::Fail(FullScreenAd& ad, AdError error) {
  // The strong reference keeps the ad alive until its failure event is delivered, even if the
  // caller releases it straight after Show.
  auto a = ad.shared_from_this();
  queue_.Add(Now(), ad.owner_, [this, a, error] {
    Trace(Placement(a->format_), "showfailed", error.Text());
    if (a->OnAdFullScreenContentFailed) a->OnAdFullScreenContentFailed(error);
  });
}

void AdService::Show(FullScreenAd& ad, std::function<void(const AdReward&)> reward) {
  Trace(Placement(ad.format_), "show");
  if (!ad.CanShowAd()) return Fail(ad, AdError{4, "The ad was already shown or destroyed"});
  // Set before the two checks below, so an attempt refused by them uses up the ad: after code 1 or
  // 2 another Show gives code 4, and a new ad has to be loaded.
  ad.shown_ = true;
  if (mode_ == AdsMode::ShowFail) return Fail(ad, AdError{1, "The ad failed to open"});
  if (screen_) return Fail(ad, AdError{2, "Another ad is on the screen"});
  Micros now = Now();
  // The placeholder keeps the ad until it is closed, even when the ad's scene goes away
  // meanwhile; its events then find no owner and are dropped.
  screen_ = Screen{ad.shared_from_this(), std::move(reward), now, now + ToMicros(kAdSeconds), false};
  SyncView();
  auto shown = screen_->ad;
  queue_.Add(now, ad.owner_, [this, shown] {
    Trace(Placement(shown->format_), "opened");
    if (shown->OnAdFullScreenContentOpened) shown->OnAdFullScreenContentOpened();
  });
}

void AdService::DestroyFullScreen(FullScreenAd& ad) {
  if (ad.destroyed_) return;
  // Only bars a later Show. A placeholder already on the screen stays until Close.
  ad.destroyed_ = true;
  Trace(Placement(ad.format_), "destroy");
}

void AdService::Close(const char* how) {
  if (!screen_) return;
  // Copied first, because the reset below drops the screen's own reference while the closed event
  // still needs the ad. The reward callback goes with the screen, so closing before the countdown
  // ends means no reward.
  auto ad = screen_->ad;
  Trace(Placement(ad->format_), "close", how);
  screen_.reset();
  SyncView();
  queue_.Add(Now(), ad->owner_, [this, ad] {
    Trace(Placement(ad->format_), "closed");
    if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
  });
}

void AdService::CloseFullScreen() {
  if (!screen_) return;
  Close(screen_->earned || Now() >= screen_->end ? "after the countdown" : "early");
}

void AdService::SetEventsOnMainThread(bool on) {
  // Recorded for the getter and the trace; events are delivered from Pump whatever its value.
  mainThread_ = on;
  Trace("service", "mainThread", on ? "on" : "off");
}

void AdService::Pump() {
  Micros now = Now();
  // Every user pumps; the first call of a frame does the work, so that what is queued during
  // the frame is delivered in the next one whatever the order of the components.
  if (now == lastPump_) return;
  // Starts at -1, so a first frame at time 0 is not taken for one already pumped. Setting it
  // before the queue runs makes a nested Pump from a callback return at once.
  lastPump_ = now;
  // Due events run before the countdown is looked at, since one of them may show or close an ad.
  queue_.RunDue(now);
  if (!screen_) return;
  if (!screen_->earned && now >= screen_->end) {
    // Later frames find this set, so the reward is given once. Interstitials set it too, because
    // the headless close below reads it as the end of the countdown.
    screen_->earned = true;
    auto ad = screen_->ad;
    if (ad->format_ == AdFormat::Rewarded) {
      AdReward r;
      Trace("rewarded", "reward", r.type + " " + std::to_string(static_cast<int>(r.amount)));
      // The reward is traced in any case, but the callback runs only while the ad's owner still
      // exists.
      if (screen_->reward && !ad->owner_.expired()) screen_->reward(r);
    }
  }
  if (!screen_) return;  // a reward callback may close it
  // An ad shown at 10 s is closed by the first pump from 11 s on in skip mode and from 15 s on
  // otherwise. With a window it waits for the button.
  if (engine_.options().headless) {
    if (mode_ == AdsMode::Skip && now >= screen_->start + ToMicros(kSkipSeconds)) return Close("skipped");
    if (mode_ != AdsMode::Skip && screen_->earned) return Close("after the countdown");
  }
  SyncView();
}

void AdService::SyncView() {
  if (!view_) return;
  std::string count;
  if (screen_) {
    Micros left = std::max<Micros>(screen_->end - clock_.Now(engine_), 0);
    // Rounds up, so a digit stays until its whole second is over: 4.2 s left shows 5, and one
    // microsecond left still shows 1.
    count = left > 0 ? std::to_string((left + 999'999) / 1'000'000) : "✓";
  }
  view_->Apply(screen_.has_value(), count, BannersOnScreen(AdPosition::Top) > 0,
               BannersOnScreen(AdPosition::Bottom) > 0);
}

void AdService::Attach(AdView* view) {
  view_ = view;
  // Brings a new scene's view up to date at once, including an ad or banner that outlived the
  // previous scene.
  SyncView();
}

void AdService::Detach(AdView* view) {
  // If the next view has already attached, the late detach of the old one must not disconnect it.
  if (view_ == view) view_ = nullptr;
}

// ---- the view ----

const HandlerRegistry& AdView::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.Add("PushButton_AdClose", &AdView::PushButton_AdClose);
    return h;
  }();
  return r;
}

AdView::~AdView() {
  if (service_) service_->Detach(this);  // no engine calls here: the scene is going away
}

void AdView::VisitBindings(BindingVisitor& b) {
  b.Object("screen", screen);
  b.Object("countdown", countdown);
  b.Object("closeButton", closeButton);
  b.Object("bannerTop", bannerTop, Need::Optional);
  b.Object("bannerBottom", bannerBottom, Need::Optional);
}

void AdView::OnSceneStarted() {
  service_ = &AdService::Of(engine());
  service_->Attach(this);
}

void AdView::Update() { service_->Pump(); }

void AdView::PushButton_AdClose() { AdService::Of(engine()).CloseFullScreen(); }

void AdView::Put(SceneObject obj, bool shown) {
  // The banner strips are optional, so obj may be unbound. Pump syncs on each frame that it works,
  // and the comparison keeps that from setting an unchanged state again.
  if (obj && IsShown(obj) != shown) SetShown(obj, shown);
}

void AdView::Apply(bool screenShown, const std::string& countdownText, bool top, bool bottom) {
  Put(screen, screenShown);
  // The text is empty while no ad is up, so the label is left alone then. Comparing it with the
  // node's present label limits updates to changes of the countdown.
  if (screenShown && engine().scene().nodes[countdown.id].label != countdownText) SetLabel(countdown, countdownText);
  Put(bannerTop, top);
  Put(bannerBottom, bottom);
}

}  // namespace kakera
