// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Harness.h"
#include "ads/AdMobReward.h"
#include "engine/FieldAccess.h"

using kakera::testing::Harness;
using namespace kakera::testing;
using Lines = std::vector<std::string>;

namespace {

kakera::AdMobReward& Ads(Harness& h) { return h.Get<kakera::AdMobReward>(); }

struct HintCase {
  std::string handler, flag, picture, figure;
  double coverOff;
};

// The 56 requests in the order their hints open.
std::vector<HintCase> AllHints() {
  std::vector<HintCase> v;
  for (int k = 1; k <= 31; ++k)
    v.push_back({"PushButton_Hint" + Two(k), "Hint_Ans" + Two(k), "hintAns" + Two(k), "hint_CharacterB01", 0.6});
  for (int n = 2; n <= 4; ++n)
    v.push_back({"PushButton_HintChara0" + std::to_string(n), "Hint_Chara0" + std::to_string(n),
                 "hint_Chara0" + std::to_string(n), "hint_CharacterB0" + std::to_string(n), 0.6});
  v.push_back({"PushButton_HintUse01", "Hint_Use1", "hint_Use01", "hint_CharacterB01", 0.6});
  v.push_back({"PushButton_HintUse09", "Hint_Use9", "hint_Use09", "hint_CharacterB01", 0.6});
  for (int k = 1; k <= 20; ++k)
    v.push_back({"PushButton_HintKakera" + Two(k), "Hint_Kakera" + Two(k), "hintKakera" + Two(k), "hint_CharacterB01",
                 k == 1 ? 0.6 : 0.5});
  return v;
}

const std::vector<std::string> kOps = {"Invoke", "SetShown", "PlaySe", "Schedule"};

Lines Opening(const HintCase& c) {
  char off[8];
  std::snprintf(off, sizeof off, "%.1f", c.coverOff);
  return {"SetShown blackIn02 true",        "SetShown ADCheckBase01 false",
          "SetShown hintBase01 true",       "SetShown " + c.picture + " true",
          "SetShown " + c.figure + " true", "Schedule GameManager.BlackInOff01 " + std::string(off)};
}

// Each request in turn in one game: dialog, reward seen in the next frame, the hint with its
// picture and figure 0.01 s later, the cover lifted after the hint's delay, then closed.
TEST(Hints, EveryRequestOpensItsHintAfterTheReward) {
  Harness h;
  h.Settle();
  for (const HintCase& c : AllHints()) {
    SCOPED_TRACE(c.handler);
    h.Call(c.handler);
    EXPECT_EQ(Steps(h.Take(kOps)), (Lines{"PlaySe SE_UI[9] ui_tick", "SetShown ADCheckBase01 true"}));
    EXPECT_TRUE(h.Flag(c.flag));

    Ads(h).rewardHint = true;
    h.engine->FixedFrame();
    EXPECT_FALSE(Ads(h).rewardHint);
    EXPECT_EQ(Steps(h.Take(kOps)), (Lines{"Schedule GameManager.CI_HintOpen01 0.01", "SetShown blackIn02 true",
                                          "SetShown blackOut02 false"}));
    h.Wait(0.02);
    auto open = h.Take(kOps);
    ASSERT_FALSE(open.empty());
    Lines want = {"Invoke GameManager.CI_HintOpen01"};
    for (const auto& l : Opening(c)) want.push_back(l);
    EXPECT_EQ(Steps(open), want);
    EXPECT_TRUE(h.Flag(c.flag)) << "kept until the cover lifts";

    h.Wait(c.coverOff + 0.02);
    auto off = h.Take(kOps);
    ASSERT_FALSE(off.empty());
    EXPECT_EQ(Steps(off), (Lines{"Invoke GameManager.BlackInOff01", "SetShown blackIn02 false"}));
    EXPECT_NEAR(At(off[0]) - At(open[0]), c.coverOff, 0.017);
    EXPECT_FALSE(h.Flag(c.flag));
    EXPECT_TRUE(h.Shown(c.picture));
    EXPECT_TRUE(h.Shown(c.figure));

    h.Call("PushButtonClear");
    EXPECT_FALSE(h.Shown(c.picture));
    EXPECT_FALSE(h.Shown(c.figure));
    h.Take();
  }
}

TEST(Hints, TwoRequestsOpenBothInTheOrderOfTheFlags) {
  Harness h;
  h.Settle();
  const auto all = AllHints();
  const HintCase& fragment7 = all[36 + 6];
  const HintCase& lock5 = all[4];
  h.Call(fragment7.handler);  // asked first, opens second
  h.Call(lock5.handler);
  h.Take();
  Ads(h).rewardHint = true;
  h.Wait(0.04);
  Lines want = {"Schedule GameManager.CI_HintOpen01 0.01", "SetShown blackIn02 true", "SetShown blackOut02 false",
                "Invoke GameManager.CI_HintOpen01"};
  for (const auto* c : {&lock5, &fragment7})
    for (const auto& l : Opening(*c)) want.push_back(l);
  EXPECT_EQ(Steps(h.Take({"Invoke", "SetShown", "Schedule"})), want);
  // The first cover-off forgets both; the second only hides the cover again.
  h.Wait(0.51);
  EXPECT_FALSE(h.gm().Hint_Ans05);
  EXPECT_FALSE(h.gm().Hint_Kakera07);
  h.Wait(0.1);
  EXPECT_EQ(Steps(h.Take({"Invoke"})), (Lines{"Invoke GameManager.BlackInOff01", "Invoke GameManager.BlackInOff01"}));
  EXPECT_TRUE(h.Shown("hintAns05"));
  EXPECT_TRUE(h.Shown("hintKakera07"));
  EXPECT_FALSE(h.Shown("blackIn02"));
}

// The confirm darkens for half a second; without a reward the dialog and the request stay.
TEST(Hints, ConfirmWithoutARewardLeavesTheDialogAsked) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Hint12");
  h.Take();
  h.Call("PushButton_ADCheckHint00");
  EXPECT_EQ(Steps(h.Take(kOps)),
            (Lines{"PlaySe SE_UI[0] ui_click", "SetShown blackOut02 true", "Schedule GameManager.ADCheckHint00 0.5"}));
  h.Wait(0.48);
  EXPECT_TRUE(h.ActiveSelf("blackOut02"));
  h.Wait(0.04);
  EXPECT_EQ(Steps(h.Take(kOps)), (Lines{"Invoke GameManager.ADCheckHint00", "SetShown blackOut02 false"}));
  h.Wait(2);
  EXPECT_TRUE(h.Take(kOps).empty());
  EXPECT_TRUE(h.Shown("ADCheckBase01"));
  EXPECT_TRUE(h.gm().Hint_Ans12);
}

// A reward with nothing asked for opens nothing, and the cover it raised does not stay over
// the screen.
TEST(Hints, ARewardWithoutARequestOpensNothing) {
  Harness h;
  h.Settle();
  h.Call("PushButton_HintKakera03");
  h.Call("PushButtonClear");  // the dialog closed: the request is forgotten
  EXPECT_FALSE(h.gm().Hint_Kakera03);
  h.Take();
  Ads(h).rewardHint = true;
  h.Wait(0.1);
  EXPECT_EQ(Steps(h.Take({"Invoke", "SetShown", "Schedule"})),
            (Lines{"Schedule GameManager.CI_HintOpen01 0.01", "SetShown blackIn02 true", "SetShown blackOut02 false",
                   "Invoke GameManager.CI_HintOpen01", "SetShown blackIn02 false"}));
  EXPECT_FALSE(h.Shown("hintBase01"));
  EXPECT_FALSE(h.Shown("blackIn02"));
  EXPECT_FALSE(Ads(h).rewardHint);
}

TEST(Hints, AfterClosingOnlyTheNewRequestOpens) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Hint03");
  h.Call("PushButtonClear");
  h.Call("PushButton_HintChara04");
  Ads(h).rewardHint = true;
  h.Wait(0.05);
  EXPECT_TRUE(h.Shown("hint_Chara04"));
  EXPECT_TRUE(h.Shown("hint_CharacterB04"));
  EXPECT_FALSE(h.ActiveSelf("hintAns03"));
  EXPECT_FALSE(h.ActiveSelf("hint_CharacterB01"));
}

TEST(Hints, ARequestIsNotKeptAcrossVisits) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Hint07");
  h.gm().SaveProgressNow();
  Harness again("GameScene", h.SaveDir());
  again.Settle();
  EXPECT_FALSE(again.gm().Hint_Ans07);
  Ads(again).rewardHint = true;
  again.Wait(0.05);
  EXPECT_FALSE(again.Shown("hintBase01"));
}

// Taps through the scene: the hint button of a lock's close-up, the dialog's confirm, the hint
// panel's close button; in the fragment panel a taken piece lies over its hint button.

TEST(Hints, TheSceneButtonsCarryTheRequestConfirmAndClose) {
  Harness h;
  h.Settle();
  h.SetShown(h.gm().tutorial01, false);  // as after the introduction
  h.Call("PushButton_Room01DoorR01");
  EXPECT_EQ(h.Tap("hintButtonAns01"), "hintButtonAns01");
  EXPECT_TRUE(h.gm().Hint_Ans01);
  EXPECT_TRUE(h.Shown("ADCheckBase01"));
  EXPECT_EQ(h.Tap("ADCheckYesButton01"), "ADCheckYesButton01");
  EXPECT_TRUE(h.ActiveSelf("blackOut02"));
  EXPECT_TRUE(h.Shown("AdScreen01")) << "the advertisement plays";
  h.Wait(5.0 + 0.7);  // its reward, at the end of the countdown, opens the hint
  EXPECT_FALSE(h.Shown("AdScreen01"));
  EXPECT_TRUE(h.Shown("hintAns01"));
  EXPECT_EQ(h.Tap("hintCloseButton01"), "hintCloseButton01");
  EXPECT_FALSE(h.Shown("hintBase01"));

  h.Call("PushButton_Room07Kakera06");
  h.Wait(0.2);
  ASSERT_TRUE(h.Shown("UI_kakeraBase01"));
  EXPECT_EQ(h.Tap("hintButtonKakera06"), "UI_kakeraPiece06");
  EXPECT_FALSE(h.gm().Hint_Kakera06);
  EXPECT_EQ(h.Tap("hintButtonKakera07"), "hintButtonKakera07");
  EXPECT_TRUE(h.gm().Hint_Kakera07);
  EXPECT_EQ(h.Tap("ADCheckNoButton01"), "ADCheckNoButton01");
  EXPECT_FALSE(h.gm().Hint_Kakera07);
  EXPECT_FALSE(h.Shown("UI_kakeraBase01"));
}

}  // namespace
