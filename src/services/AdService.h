// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simulated mobile advertising service with the calls and events the ad placements use:
// start-up, banners, interstitial and rewarded ads that load, open, close, fail and reward.
// Loads take kLoadSeconds; a full-screen ad shows a countdown of kAdSeconds and earns its
// reward when the countdown ends. What happens is chosen by EngineOptions::adsMode:
//   reward   ads load; headless, a shown ad runs its countdown and closes itself
//   skip     ads load; headless, a shown ad is closed after kSkipSeconds, before any reward
//   nofill   every load fails with "no fill"
//   showfail ads load, but showing one fails to open
// In the window a shown ad waits for its close button. The service draws through the AdView
// of the current scene: a full-screen placeholder and two banner strips, all scene objects.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "services/ServiceSupport.h"

namespace kakera {

class AdService;
class AdView;

// How the simulated ads answer (--ads); the list above says what each does.
enum class AdsMode { Reward, Skip, NoFill, ShowFail };
// On a text that names no mode: nullopt and a one-line reason.
std::optional<AdsMode> ParseAdsMode(std::string_view text, std::string& error);
// The mode names between separators: "reward|skip|nofill|showfail" for ("|", "|").
std::string AdsModeNames(std::string_view separator, std::string_view last);

struct AdRequest {
  std::vector<std::string> keywords;
};

struct AdError {
  int code = 0;
  std::string message;
  std::string Text() const { return message + " (code " + std::to_string(code) + ")"; }
};

struct AdSize {
  int width = 0, height = 0;
};
enum class AdPosition { Top, Bottom };
enum class AdFormat { Interstitial, Rewarded };

struct AdReward {
  std::string type = "coins";
  double amount = 1;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(AdService& service, Owner owner, std::string unitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;

  void LoadAd(const AdRequest& request);
  void Destroy();  // leaves the screen; later events of this banner are dropped

  AdPosition position() const { return position_; }
  AdSize size() const { return size_; }
  bool onScreen() const { return loaded_ && !destroyed_; }

 private:
  friend class AdService;
  AdService& service_;
  Owner owner_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false, destroyed_ = false;
};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(AdService& service, Owner owner, AdFormat format, std::string unitId)
      : service_(service), owner_(std::move(owner)), format_(format), unitId_(std::move(unitId)) {}

  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;

  bool CanShowAd() const { return !shown_ && !destroyed_; }
  void Show();                                             // an interstitial
  void Show(std::function<void(const AdReward&)> reward);  // a rewarded ad
  void Destroy();

  AdFormat format() const { return format_; }

 private:
  friend class AdService;
  AdService& service_;
  Owner owner_;
  AdFormat format_;
  std::string unitId_;
  bool shown_ = false, destroyed_ = false;
};

using FullScreenLoaded = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

class AdService {
 public:
  static constexpr double kLoadSeconds = 0.5;
  static constexpr double kAdSeconds = 5;
  static constexpr double kSkipSeconds = 1;

  explicit AdService(Engine& engine);
  static AdService& Of(Engine& engine);

  void Initialize(Owner owner, std::function<void(const std::string& status)> done);
  // Full-width banner height for the portrait canvas, as adaptive banners size themselves.
  AdSize CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) const;
  int FullWidth() const;

  std::shared_ptr<BannerView> MakeBanner(Owner owner, const std::string& unitId, AdSize size, AdPosition position);
  void LoadInterstitial(Owner owner, const std::string& unitId, const AdRequest& request, FullScreenLoaded done);
  void LoadRewarded(Owner owner, const std::string& unitId, const AdRequest& request, FullScreenLoaded done);
  void SetEventsOnMainThread(bool on);
  bool eventsOnMainThread() const { return mainThread_; }

  // Runs due events and the countdown; called once per frame by every user of the service.
  void Pump();
  void CloseFullScreen();  // the placeholder's close button

  bool fullScreenShowing() const { return screen_.has_value(); }
  int BannersOnScreen(AdPosition position) const;

  void Attach(AdView* view);
  void Detach(AdView* view);

 private:
  friend class BannerView;
  friend class FullScreenAd;
  struct Screen {
    std::shared_ptr<FullScreenAd> ad;
    std::function<void(const AdReward&)> reward;
    Micros start = 0, end = 0;
    bool earned = false;
  };
  void LoadFullScreen(AdFormat format, Owner owner, const std::string& unitId, const AdRequest& request,
                      FullScreenLoaded done);
  void LoadBanner(BannerView& banner, const AdRequest& request);
  void DestroyBanner(BannerView& banner);
  void Show(FullScreenAd& ad, std::function<void(const AdReward&)> reward);
  void DestroyFullScreen(FullScreenAd& ad);
  void Close(const char* how);
  void Fail(FullScreenAd& ad, AdError error);
  std::optional<AdError> LoadError(const std::string& unitId) const;
  void Trace(std::string_view placement, std::string_view event, std::string_view detail = {});
  void SyncView();
  Micros Now() { return clock_.Now(engine_); }
  static std::string Describe(const std::string& unitId, const AdRequest& request);
  static const char* Placement(AdFormat f) { return f == AdFormat::Interstitial ? "interstitial" : "rewarded"; }
  static const char* Placement(AdPosition p) { return p == AdPosition::Top ? "banner-top" : "banner-bottom"; }

  Engine& engine_;
  AdsMode mode_ = AdsMode::Reward;
  ServiceClock clock_;
  ServiceQueue queue_;
  Micros lastPump_ = -1;
  bool started_ = false, mainThread_ = false;
  std::vector<BannerView*> banners_;
  std::optional<Screen> screen_;
  AdView* view_ = nullptr;
};

// The service's drawing in a scene: a full-screen placeholder with a countdown and a close
// button, and a strip for each banner position. Every part is a scene object.
class AdView : public ComponentOf<AdView> {
 public:
  static constexpr std::string_view kName = "AdView";
  static const HandlerRegistry& Handlers();
  ~AdView() override;

  SceneObject screen, countdown, closeButton, bannerTop, bannerBottom;
  void VisitBindings(BindingVisitor& b) override;
  void OnSceneStarted() override;
  void Update() override;
  void PushButton_AdClose();

  // Called by the service; shows and labels only what changed.
  void Apply(bool screenShown, const std::string& countdownText, bool top, bool bottom);

 private:
  void Put(SceneObject obj, bool shown);
  AdService* service_ = nullptr;
};

}  // namespace kakera
