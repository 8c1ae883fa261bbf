// SPDX-License-Identifier: GPL-3.0-or-later
// The ad placements and the consent component on the simulated services, in each ads and
// consent mode: the calls, the events, the log lines and what the placeholder shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "Harness.h"
#include "ads/AdMobBanner.h"
#include "ads/AdMobInterstitial.h"
#include "ads/AdMobReward.h"
#include "app/Args.h"
#include "services/AdService.h"
#include "services/ConsentService.h"

namespace kakera::testing {
namespace {

using Lines = std::vector<std::string>;

// A scene with the placeholder, the consent form, a button that asks for the rewarded ad, and
// the given components.
std::filesystem::path ProbeData(const std::string& components) {
  auto data = FreshDir("ads");
  // The caller's text is spliced as it stands into the component array of the Ads object, so it
  // must be JSON objects joined by commas, without brackets of its own. The placeholder screen and
  // the consent form start hidden, so a test that finds one shown knows the run did it.
  WriteFile(data / "scenes/AdsProbe.json", R"({"scene": "AdsProbe", "objects": [
    {"name": "Canvas"},
    {"name": "AskReward", "parent": "Canvas", "rect": [0, 600, 500, 200], "button": ["AdMobReward.ShowAdMobReward"]},
    {"name": "AdBannerTop01", "parent": "Canvas", "rect": [0, 0, 1080, 150], "shown": false},
    {"name": "AdBannerBottom01", "parent": "Canvas", "rect": [0, 1770, 1080, 150], "shown": false},
    {"name": "AdScreen01", "parent": "Canvas", "shown": false, "blocks": true},
    {"name": "AdCountdown01", "parent": "AdScreen01", "rect": [400, 1100, 200, 100], "label": "5"},
    {"name": "AdClose01", "parent": "AdScreen01", "rect": [900, 40, 150, 150], "button": ["AdView.PushButton_AdClose"]},
    {"name": "ConsentForm01", "parent": "Canvas", "shown": false, "blocks": true},
    {"name": "ConsentAccept01", "parent": "ConsentForm01", "rect": [100, 1200, 400, 150], "button": ["ConsentView.PushButton_Accept"]},
    {"name": "ConsentDecline01", "parent": "ConsentForm01", "rect": [580, 1200, 400, 150], "button": ["ConsentView.PushButton_Decline"]},
    {"name": "Ads", "components": [)" + components +
                                               R"(]},
    {"name": "Views", "components": [
      {"class": "AdView", "bind": {"screen": "AdScreen01", "countdown": "AdCountdown01", "closeButton": "AdClose01",
                                   "bannerTop": "AdBannerTop01", "bannerBottom": "AdBannerBottom01"}},
      {"class": "ConsentView", "bind": {"form": "ConsentForm01"}}]}]})");
  return data;
}

const char* kReward = R"({"class": "AdMobReward", "bind": {"rewardedAdUnitId": "reward-unit"}})";
const char* kInterstitial =
    R"({"class": "AdMobInterstitial", "bind": {"interstitialAdUnitId": "inter-unit", "AdMobInterstitialON": true}})";
// Two objects in one string, the top banner on and the bottom one off. At start this gives a
// single banner request, which the tests that count load lines rely on.
const char* kBanners =
    R"({"class": "AdMobBanner1", "bind": {"bannerAdUnitId": "banner-unit", "AdMobBanner1ON": true}},
       {"class": "AdMobBanner2", "bind": {"bannerAdUnitId": "banner-unit", "AdMobBanner2ON": false}})";
const char* kConsent = R"({"class": "GDPR"}, {"class": "IDFA"})";

// The options come by value, so setting the data folder here leaves the caller's copy alone and
// several runs can share one set of options.
Harness Probe(const std::string& components, EngineOptions o = Options()) {
  o.dataDir = ProbeData(components);
  return Harness("AdsProbe", o);
}

// A line is kept once, in its place, when it contains at least one of the parts. The search is a
// case-sensitive substring match: " load " with its spaces passes a request but not a "loaded"
// line, and "interstitial" does not match "Interstitial ad".
Lines Keep(const Lines& lines, const std::vector<std::string>& parts) {
  Lines out;
  for (const auto& l : lines)
    if (std::any_of(parts.begin(), parts.end(), [&](const std::string& p) { return l.find(p) != std::string::npos; }))
      out.push_back(l);
  return out;
}

// ---- rewarded ----

TEST(RewardedAd, LoadsShowsCountsDownRewardsClosesAndLoadsTheNext) {
  // The times follow from the simulated delays. A load takes 0.5 s, the opened and closed events
  // come one frame (0.017 s) after the show and the close, and the five-second countdown runs from
  // 1.000 to 6.000. The next load starts at 6.017 and ends at 6.517, so the run has to go on to 7.
  Harness r = Probe(kReward);
  r.WaitUntil(1);
  r.Tap("AskReward");
  r.WaitUntil(7);
  EXPECT_EQ(Keep(r.Take({"Ad", "Log", "SetShown", "SetLabel"}), {"Ad rewarded", "Log", "AdScreen01", "AdCountdown01"}),
            (Lines{"0.000 Log info Rewarded ad load start",
                   "0.000 Ad rewarded load unit=reward-unit keywords=game|mobile games",
                   "0.500 Ad rewarded loaded",
                   "0.500 Log info Reward ad loaded",
                   "1.000 Ad rewarded show",
                   "1.000 SetShown AdScreen01 true",
                   "1.017 Ad rewarded opened",
                   "1.017 Log info Rewarded ad full screen content opened.",
                   "2.000 SetLabel AdCountdown01 4",
                   "3.000 SetLabel AdCountdown01 3",
                   "4.000 SetLabel AdCountdown01 2",
                   "5.000 SetLabel AdCountdown01 1",
                   "6.000 Ad rewarded reward coins 1",
                   "6.000 Log info GetReward",
                   "6.000 Ad rewarded close after the countdown",
                   "6.000 SetShown AdScreen01 false",
                   "6.017 Ad rewarded closed",
                   "6.017 Log info Rewarded ad full screen content closed.",
                   "6.017 Ad rewarded destroy",
                   "6.017 Ad rewarded load unit=reward-unit keywords=game|mobile games",
                   "6.517 Ad rewarded loaded",
                   "6.517 Log info Reward ad loaded"}));
  EXPECT_TRUE(r.Get<AdMobReward>().rewardHint);
}

TEST(RewardedAd, EachModeGivesItsLogLinesAndOnlyRewardModeRewards) {
  // askAt is the game time of the tap. The reward case taps at 0.2, before its load ends at 0.5,
  // so it gets the not loaded line and no reward. The others tap at 1, when their load has
  // succeeded or failed.
  const struct {
    const char* mode;
    double askAt;
    Lines logs;
  } cases[] = {
      {"reward",
       0.2,
       {"0.000 Log info Rewarded ad load start", "0.200 Log info Rewarded ad not loaded",
        "0.500 Log info Reward ad loaded"}},
      {"skip",
       1,
       {"0.000 Log info Rewarded ad load start", "0.500 Log info Reward ad loaded",
        "1.017 Log info Rewarded ad full screen content opened.",
        "2.017 Log info Rewarded ad full screen content closed.", "2.517 Log info Reward ad loaded"}},
      {"nofill",
       1,
       {"0.000 Log info Rewarded ad load start", "0.500 Log error Failed to load reward ad : No fill (code 3)",
        "1.000 Log info Rewarded ad not loaded"}},
      {"showfail",
       1,
       {"0.000 Log info Rewarded ad load start", "0.500 Log info Reward ad loaded",
        "1.017 Log error Rewarded ad failed to open full screen content with error : The ad failed to open (code 1)",
        "1.517 Log info Reward ad loaded"}},
  };
  for (const auto& c : cases) {
    Harness r = Probe(kReward, Options("en_US", c.mode));
    r.WaitUntil(c.askAt);
    r.Tap("AskReward");
    r.RunFor(10);
    Lines all = r.Take();
    EXPECT_EQ(Keep(all, {"Log"}), c.logs) << c.mode;
    EXPECT_FALSE(r.Get<AdMobReward>().rewardHint) << c.mode;
    // The count covers the whole run, the tap at 1 included, so neither the failure at 0.500 nor
    // asking for the missing ad may send a second request.
    if (std::string(c.mode) == "nofill") {
      EXPECT_EQ(Keep(all, {"rewarded load"}).size(), 1u) << "a failed load is not retried";
    }
    if (std::string(c.mode) == "showfail") {
      EXPECT_TRUE(Keep(all, {"AdScreen01 true"}).empty());
    }
  }
}

TEST(RewardedAd, InTheWindowTheAdWaitsForItsCloseButtonAndClosingEarlyEarnsNothing) {
  const struct {
    // The ad opens at 1 and its countdown ends at 6, so a close at 3.5 is halfway through and one
    // at 9 is three seconds past the end.
    double closeAt;
    bool rewarded;
  } cases[] = {{3.5, false}, {9, true}};
  for (const auto& c : cases) {
    EngineOptions o = Options();
    // A headless run closes the ad by itself when the countdown ends, as the first test shows at
    // 6.000. With headless off the ad stays up, so at 9 it is still there for the button.
    o.headless = false;
    Harness r = Probe(kReward, o);
    r.WaitUntil(1);
    r.Tap("AskReward");
    r.WaitUntil(c.closeAt);
    EXPECT_TRUE(r.Shown("AdScreen01")) << c.closeAt;
    // The hint must have its final value before the button is tapped. The same check after the tap
    // confirms that closing neither grants nor takes back the reward.
    EXPECT_EQ(r.Get<AdMobReward>().rewardHint, c.rewarded) << "the reward comes when the countdown ends";
    if (c.rewarded) {
      EXPECT_EQ(r.Label("AdCountdown01"), "✓");
    }
    r.Tap("AdClose01");
    r.RunFor(1);
    EXPECT_FALSE(r.Shown("AdScreen01"));
    EXPECT_EQ(r.Get<AdMobReward>().rewardHint, c.rewarded);
    Lines logs = Keep(r.Take({"Log", "Ad"}), {"closed", "close "});
    // The three lines are the close with its reason, the closed event and the component's log
    // line. The reason comes first, so logs[0] tells an early close from a late one.
    ASSERT_EQ(logs.size(), 3u) << c.closeAt;
    EXPECT_NE(logs[0].find(c.rewarded ? "after the countdown" : "early"), std::string::npos) << logs[0];
  }
}

TEST(AdRequests, KeywordsFollowTheSystemLanguage) {
  const struct {
    // The language part decides: ja works with or without a region and encoding, and the other
    // tags here, the empty one too, give the English words.
    const char* tag;
    const char* keywords;
  } cases[] = {{"ja_JP.UTF-8", "ゲーム|モバイルゲーム"}, {"ja", "ゲーム|モバイルゲーム"},
               {"en_US", "game|mobile games"},           {"de_DE", "game|mobile games"},
               {"zh_TW", "game|mobile games"},           {"", "game|mobile games"}};
  for (const auto& c : cases) {
    Harness r = Probe(std::string(kReward) + "," + kBanners + "," + kInterstitial, Options(c.tag));
    // No time has to pass, as the requests go out at start. Four components give three lines
    // because AdMobBanner2 is off in its bind.
    Lines loads = Keep(r.Take({"Ad"}), {" load "});
    ASSERT_EQ(loads.size(), 3u) << c.tag;
    for (const auto& l : loads) EXPECT_NE(l.find(std::string("keywords=") + c.keywords), std::string::npos) << l;
  }
}

// ---- interstitial ----

TEST(Interstitial, TheFlagGatesShowingAndTheNotLoadedLine) {
  Harness r = Probe(kInterstitial);
  auto& ad = r.Get<AdMobInterstitial>();
  // Time stands at 0 throughout, so the ad, which needs 0.5 s to load, is not ready at either
  // call. The flag is the one difference: off gives no line, on gives the not loaded line.
  ad.AdMobInterstitialON = false;
  r.Call("AdMobInterstitial", "ShowAdMobInterstitial");
  EXPECT_EQ(Keep(r.Take({"Log", "Ad"}), {"Log", "show"}), Lines{}) << "off: nothing at all";
  ad.AdMobInterstitialON = true;
  r.Call("AdMobInterstitial", "ShowAdMobInterstitial");
  EXPECT_EQ(Keep(r.Take({"Log"}), {"Log"}), Lines{"0.000 Log info Interstitial ad not loaded"});
}

TEST(Interstitial, EndShowsItTwoSecondsLaterAndEachModeLogsAsWritten) {
  // The call at 1 shows the ad at 3.000, and opened follows a frame later. The ad stays up five
  // seconds, closes at 8.017, and the next one is loaded at 8.517. A failed show requests the next
  // ad at once, hence 3.517, while a failed load is not followed by another.
  const struct {
    const char* mode;
    Lines logs;
  } cases[] = {
      {"reward",
       {"0.500 Log info Interstitial ad loaded", "3.017 Log info Interstitial ad full screen content opened.",
        "8.017 Log info Interstitial ad full screen content closed.", "8.517 Log info Interstitial ad loaded"}},
      {"nofill",
       {"0.500 Log error Failed to load interstitial ad :No fill (code 3)",
        "3.000 Log info Interstitial ad not loaded"}},
      {"showfail",
       {"0.500 Log info Interstitial ad loaded",
        "3.017 Log error Interstitial ad failed to open full screen content with error : The ad failed to open (code "
        "1)",
        "3.517 Log info Interstitial ad loaded"}},
  };
  for (const auto& c : cases) {
    Harness r = Probe(kInterstitial, Options("en_US", c.mode));
    r.WaitUntil(1);
    r.Call("AdMobInterstitial", "ShowAdMobInterstitial_END");
    r.RunFor(9);
    Lines all = r.Take();
    EXPECT_EQ(Keep(all, {"Log"}), c.logs) << c.mode;
    // The delay is a scheduled call and is the same in the three modes. Whether an ad is ready is
    // decided when that call runs at 3.000, not when it is scheduled at 1.000.
    EXPECT_EQ(Keep(all, {"Schedule AdMobInterstitial", "Invoke AdMobInterstitial"}),
              (Lines{"1.000 Schedule AdMobInterstitial.ShowAdMobInterstitial 2",
                     "3.000 Invoke AdMobInterstitial.ShowAdMobInterstitial"}))
        << c.mode;
  }
}

TEST(Interstitial, AnAdShownAsTheEndingLeavesStaysOverTheTitleUntilItCloses) {
  Harness r("EndScene", Options());
  r.WaitUntil(6);
  r.Tap("ending_ContinueButton01");
  // The ad comes two seconds after the tap, so 2.1 s lies just past the show and still before the
  // scene change. The next half second takes the run past the change.
  r.RunFor(2.1);
  EXPECT_EQ(r.scene().name, "EndScene");
  EXPECT_TRUE(r.Shown("AdScreen01")) << "over the closing cover";
  r.RunFor(0.5);
  ASSERT_EQ(r.scene().name, "TitleScene");
  EXPECT_TRUE(r.Shown("AdScreen01")) << "the title's placeholder takes the running ad over";
  r.Take();
  r.RunFor(5);
  EXPECT_FALSE(r.Shown("AdScreen01"));
  Lines lines = r.Take({"Ad", "Log"});
  // The service still reports the close, but the component that would log it belonged to EndScene,
  // so no "Interstitial ad" line may appear. The two searches differ in the capital I.
  EXPECT_EQ(Keep(lines, {"interstitial"}).size(), 1u) << "closed, and the event finds no owner";
  EXPECT_TRUE(Keep(lines, {"Interstitial ad"}).empty());
}

// ---- banners ----

TEST(Banners, TheStartFlagRequestsTheButtonsOnlyFlipItAndOneBannerPerPlacement) {
  Harness r = Probe(kBanners);
  r.RunFor(0.6);
  auto& ads = AdService::Of(*r.engine);
  auto& top = r.Get<AdMobBanner1>();
  EXPECT_TRUE(r.Shown("AdBannerTop01"));
  EXPECT_FALSE(r.Shown("AdBannerBottom01")) << "AdMobBanner2ON is false in the scene";
  EXPECT_EQ(Keep(r.Take({"Ad", "Log"}), {"banner", "バナー"}),
            (Lines{"0.000 Ad banner-top make unit=banner-unit size=1080x150",
                   "0.000 Ad banner-top load unit=banner-unit keywords=game|mobile games", "0.500 Ad banner-top loaded",
                   "0.500 Log info バナー表示完了"}));

  r.Call("AdMobBanner1", "PushButton_Banner1ON");
  // The calls work against their names: PushButton_Banner1ON clears the flag and
  // PushButton_Banner1OFF sets it. Neither sends a request or removes the banner already on
  // screen.
  EXPECT_FALSE(top.AdMobBanner1ON);
  r.Call("AdMobBanner1", "PushButton_Banner1OFF");
  EXPECT_TRUE(top.AdMobBanner1ON);
  EXPECT_EQ(ads.BannersOnScreen(AdPosition::Top), 1) << "the flags leave the banner alone";
  EXPECT_TRUE(Keep(r.Take({"Ad"}), {"banner"}).empty());

  // Two starts in a row at 0.600. Each takes down the existing banner before making its own, so
  // the first new banner is gone before its load could end, and one loaded line comes at 1.100.
  r.Call("AdMobBanner1", "Banner1Start");
  r.Call("AdMobBanner1", "Banner1Start");
  r.RunFor(0.6);
  EXPECT_EQ(ads.BannersOnScreen(AdPosition::Top), 1);
  Lines lines = Keep(r.Take({"Ad", "Log"}), {"banner", "バナー"});
  EXPECT_EQ(Keep(lines, {"destroy", "make", "loaded", "バナー"}),
            (Lines{"0.600 Ad banner-top destroy", "0.600 Ad banner-top make unit=banner-unit size=1080x150",
                   "0.600 Ad banner-top destroy", "0.600 Ad banner-top make unit=banner-unit size=1080x150",
                   "1.100 Ad banner-top loaded", "1.100 Log info バナー表示完了"}));

  r.Call("AdMobBanner1", "Banner1Destroy");
  EXPECT_FALSE(r.Shown("AdBannerTop01"));
  // AdMobBanner2ON is still false here and the banner comes all the same: the flag decides about
  // the request at start, not about a direct call.
  r.Call("AdMobBanner2", "Banner2Start");
  r.RunFor(0.6);
  EXPECT_TRUE(r.Shown("AdBannerBottom01"));
  EXPECT_EQ(ads.BannersOnScreen(AdPosition::Top), 0);
}

TEST(Banners, AFailedLoadIsLoggedWithTheErrorAndNotRetried) {
  Harness r = Probe(kBanners, Options("en_US", "nofill"));
  r.RunFor(5);
  Lines lines = r.Take({"Ad", "Log"});
  EXPECT_EQ(Keep(lines, {"Log"}), Lines{"0.500 Log info バナー読み込み失敗No fill (code 3)"});
  EXPECT_EQ(Keep(lines, {" load "}).size(), 1u);
  EXPECT_FALSE(r.Shown("AdBannerTop01"));
}

// ---- consent ----

TEST(Consent, EachRegionAndAnswerRunsItsCourse) {
  // mainThread is the ad service's setting at the end of the run: true where consent is not
  // required or an answer was stored, false where the form was dismissed, failed or was not
  // reached. stored is the answer expected in Consent.json.
  const struct {
    const char* mode;
    Lines events;
    bool mainThread;
    const char* stored;
  } cases[] = {
      {"", {"update underAge=false", "updated notRequired", "showIfRequired notRequired"}, true, ""},
      {"other", {"update underAge=false", "updated notRequired", "showIfRequired notRequired"}, true, ""},
      {"eea:accept",
       {"update underAge=false", "updated required", "showIfRequired required", "load", "loaded", "show",
        "answer accept", "stored accept", "dismissed"},
       true,
       "accept"},
      {"eea:decline",
       {"update underAge=false", "updated required", "showIfRequired required", "load", "loaded", "show",
        "answer decline", "stored decline", "dismissed"},
       true,
       "decline"},
      {"eea:dismiss",
       {"update underAge=false", "updated required", "showIfRequired required", "load", "loaded", "show", "answer none",
        "dismissed"},
       false,
       ""},
      {"eea:offline",
       {"update underAge=false", "updatefailed Network error: the consent information could not be updated (code 2)"},
       false,
       ""},
      {"eea:loadfail",
       {"update underAge=false", "updated required", "showIfRequired required", "load",
        "loadfailed The consent form could not be loaded (code 1)"},
       false,
       ""},
      {"eea:showfail",
       {"update underAge=false", "updated required", "showIfRequired required", "load", "loaded", "show",
        "showfailed The consent form could not be shown (code 3)"},
       false,
       ""},
  };
  for (const auto& c : cases) {
    Harness r = Probe(kConsent, Options("en_US", "reward", c.mode));
    r.RunFor(3);
    Lines events;
    // Drops the time and the kind, since the order is what counts here. The 8 is the length of
    // "Consent " with its space, so "0.500 Consent loaded" becomes "loaded".
    for (const auto& l : r.Take({"Consent"})) events.push_back(l.substr(l.find("Consent ") + 8));
    EXPECT_EQ(events, c.events) << c.mode;
    EXPECT_EQ(AdService::Of(*r.engine).eventsOnMainThread(), c.mainThread) << c.mode;
    EXPECT_FALSE(r.Shown("ConsentForm01")) << c.mode;
    auto file = r.engine->options().saveDir / "Consent.json";
    if (*c.stored) {
      std::ifstream f(file);
      EXPECT_EQ(nlohmann::json::parse(f)["answer"], c.stored) << c.mode;
    } else {
      // A run without an answer must leave no file, since a stored answer would keep the form from
      // coming up in the next run.
      EXPECT_FALSE(std::filesystem::exists(file)) << c.mode;
    }
  }
}

TEST(Consent, TheFormWaitsForItsButtonsAndTheAnswerIsKeptForTheNextRun) {
  auto saveDir = FreshDir("consent");
  // A region with no answer behind it, so the form stays up until a button is tapped.
  EngineOptions o = Options("en_US", "reward", "eea");
  o.saveDir = saveDir;
  {
    // The inner scope ends this run before the next one opens the same save folder.
    Harness r = Probe(kConsent, o);
    r.RunFor(5);
    EXPECT_TRUE(r.Shown("ConsentForm01"));
    EXPECT_FALSE(AdService::Of(*r.engine).eventsOnMainThread());
    r.Tap("ConsentDecline01");
    r.RunFor(0.1);
    EXPECT_FALSE(r.Shown("ConsentForm01"));
    EXPECT_TRUE(AdService::Of(*r.engine).eventsOnMainThread());
  }
  Harness again = Probe(kConsent, o);
  again.RunFor(3);
  EXPECT_FALSE(again.Shown("ConsentForm01"));
  // Obtained says that an answer exists, not that it was yes: the one kept here is the decline.
  EXPECT_EQ(ConsentService::Of(*again.engine).status(), ConsentStatus::Obtained);
  EXPECT_TRUE(AdService::Of(*again.engine).eventsOnMainThread());

  // Unreadable answers are reported and asked for again.
  WriteFile(saveDir / "Consent.json", "{not json");
  Harness third = Probe(kConsent, o);
  third.RunFor(1);
  EXPECT_TRUE(third.Shown("ConsentForm01"));
  EXPECT_EQ(Keep(third.Take({"Log"}), {"unreadable"}).size(), 1u);
}

// The answers are written like the save: never through a link planted at the temporary name.
TEST(Consent, APlantedTempLinkIsNeverWrittenThrough) {
  namespace fs = std::filesystem;
  const fs::path saveDir = FreshDir("consent-link"), victim = FreshDir("consent-outside") / "victim.txt";
  WriteFile(victim, "not the game's");
  // The temporary name ends in the process id. The engine runs inside this test process, so getpid
  // gives the same id the engine sees.
  const fs::path planted = saveDir / ("Consent.json.tmp-" + std::to_string(::getpid()));
  fs::create_symlink(victim, planted);
  EngineOptions o = Options("en_US", "reward", "eea:accept");
  o.saveDir = saveDir;
  {
    Harness r = Probe(kConsent, o);
    r.RunFor(3);
    EXPECT_EQ(Keep(r.Take({"Consent"}), {"stored"}).size(), 1u);
  }
  std::ifstream in(victim);
  // The file behind the link has kept its text, and the next check finds the link still in place,
  // so it was neither followed nor replaced.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the game's");
  EXPECT_EQ(fs::read_symlink(planted), victim);
  // symlink_status looks at the entry itself and not at its target, so a link moved to the final
  // name would be noticed.
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(saveDir / "Consent.json")));
  o.consentMode = "eea";  // no answer of its own: only the kept one can close the form
  Harness again = Probe(kConsent, o);
  again.RunFor(3);
  // Obtained without a tap or a scripted answer shows that the stored file can be read back.
  EXPECT_EQ(ConsentService::Of(*again.engine).status(), ConsentStatus::Obtained);
}

TEST(Consent, TheFormOnRequestShowsEvenWhereNotRequiredAndLogsItsErrors) {
  const struct {
    const char* mode;
    bool shown;
    Lines logs;
  } cases[] = {
      {"other", true, {}},
      {"other:loadfail", false, {"2.200 Log info error loadError = The consent form could not be loaded (code 1)"}},
      {"other:showfail", false, {"2.200 Log info error showError = The consent form could not be shown (code 3)"}},
  };
  for (const auto& c : cases) {
    Harness r = Probe(kConsent, Options("en_US", "reward", c.mode));
    // By 2 s the consent steps of the start are over. The Take that follows drops their lines, so
    // the rest comes from the request alone.
    r.WaitUntil(2);
    r.Take();
    r.Call("GDPR", "LoadAndShowConsentForm");
    r.RunFor(1);
    EXPECT_EQ(r.Shown("ConsentForm01"), c.shown) << c.mode;
    EXPECT_EQ(Keep(r.Take({"Log"}), {"Log"}), c.logs) << c.mode;
    if (c.shown) {
      // An answer given on request is stored as well, even in a region that did not need one.
      r.Tap("ConsentAccept01");
      r.RunFor(0.1);
      EXPECT_FALSE(r.Shown("ConsentForm01"));
      EXPECT_TRUE(std::filesystem::exists(r.engine->options().saveDir / "Consent.json"));
    }
  }
}

TEST(Consent, TheCommandLineTakesRegionAndAnswer) {
  // The text is split at the first colon and the rest is taken whole as the answer, so
  // eea:accept:now is refused for 'accept:now'. A colon with nothing behind it is an error,
  // although a bare eea is good.
  const struct {
    const char* value;
    const char* error;  // "" when good
  } cases[] = {
      {"eea", ""},
      {"other", ""},
      {"eea:accept", ""},
      {"eea:decline", ""},
      {"other:showfail", ""},
      {"mars", "--consent takes REGION[:ANSWER] with REGION eea or other, not 'mars'"},
      {"eea:maybe", "--consent answer must be accept, decline, dismiss, loadfail, showfail or offline, not 'maybe'"},
      {"eea:accept:now",
       "--consent answer must be accept, decline, dismiss, loadfail, showfail or offline, not 'accept:now'"},
      {"eea:", "--consent answer must be accept, decline, dismiss, loadfail, showfail or offline, not ''"},
  };
  for (const auto& c : cases) {
    // The other arguments are accepted by themselves, as the good cases show, so an error here
    // comes from the --consent value.
    ParsedArgs p = ParseArgs({"--headless", "--script", "x.script", "--consent", c.value});
    EXPECT_EQ(p.error, c.error) << c.value;
  }
}

}  // namespace
}  // namespace kakera::testing
