// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "Harness.h"
#include "engine/FieldAccess.h"

using kakera::testing::Harness;
using namespace kakera::testing;
using Lines = std::vector<std::string>;

namespace {

// Traces are filtered to these operations and then compared whole. A handler that also scheduled a
// step, loaded a scene or deleted the save would therefore fail, though no check names it.
const std::vector<std::string> kOps = {"Invoke",  "SetShown",  "PlaySe",    "Schedule",
                                       "OpenUrl", "LoadScene", "DeleteSave"};

// The lines carry no time stamp, to match what Steps leaves of a trace.
Lines Hides(const std::vector<std::string>& names) {
  Lines v;
  for (const auto& n : names) v.push_back("SetShown " + n + " false");
  return v;
}

// The full trace of one PushButtonClear: the sound, then 80 hides. The order is part of the
// expectation, so an object added to the handler has to be added here at the same place.
Lines UpperLayerClose() {
  Lines v = {"PlaySe SE_UI[3] ui_close"};
  std::vector<std::string> names = {"itemBG_Black"};
  for (int k = 1; k <= 9; ++k) names.push_back("item0" + std::to_string(k));
  for (int k = 1; k <= 4; ++k) names.push_back("FriendChara0" + std::to_string(k));
  names.insert(names.end(), {"UI_kakeraBase01", "SettingBG_Black", "FinalAnsBG01", "notEnoughBG01", "hintBase01"});
  for (int k = 1; k <= 31; ++k) names.push_back("hintAns" + Two(k));
  names.insert(names.end(), {"hint_Chara02", "hint_Chara03", "hint_Chara04", "hint_CharacterB01", "hint_CharacterB02",
                             "hint_CharacterB03", "hint_CharacterB04", "hint_Use01", "hint_Use09"});
  for (int k = 1; k <= 20; ++k) names.push_back("hintKakera" + Two(k));
  names.push_back("ADCheckBase01");
  for (const auto& l : Hides(names)) v.push_back(l);
  return v;
}

TEST(Overlays, ClearClosesTheUpperLayerAndForgetsEveryRequest) {
  Harness h;
  h.Settle();
  h.Call("PushButtonClear");  // nothing open: only the sound changes anything
  // The hides are traced even for objects that are already hidden, so the same list serves here
  // and after the overlays have been opened.
  EXPECT_EQ(Steps(h.Take(kOps)), UpperLayerClose());

  for (const char* open : {"itemBG_Black", "item05", "FriendChara03", "UI_kakeraBase01", "SettingBG_Black",
                           "notEnoughBG01", "hintBase01", "hintAns31", "hint_CharacterB02", "hintKakera20"})
    h.SetShown(open, true);
  // One request from each of three groups: answers, uses and fragments. Clear must reset their
  // flags as well as hide the windows, or a forgotten request would still count later.
  h.Call("PushButton_Hint01");
  h.Call("PushButton_HintUse09");
  h.Call("PushButton_HintKakera20");
  // Drops the lines of the opening calls, leaving the trace to the second clear.
  h.Take();
  h.Call("PushButtonClear");
  EXPECT_EQ(Steps(h.Take(kOps)), UpperLayerClose());
  for (const char* open :
       {"itemBG_Black", "item05", "UI_kakeraBase01", "SettingBG_Black", "hintAns31", "ADCheckBase01"})
    EXPECT_FALSE(h.ActiveSelf(open)) << open;
  EXPECT_FALSE(h.gm().Hint_Ans01);
  EXPECT_FALSE(h.gm().Hint_Use9);
  EXPECT_FALSE(h.gm().Hint_Kakera20);
}

// Including the .def with these two macros turns each entry into a string: the root for a
// close-up, the box alone for a box. The order of the .def is thus the order in which the hides
// are expected.
const std::vector<std::string> kCloseUps = {
#define GM_CLOSEUP(root) #root,
#define GM_BOX(box, root) #box,
#include "game/CloseUps.def"
};

TEST(Overlays, CutInClearClosesAllFiftyFiveCloseUpsAndBoxes) {
  // The expected trace is built from the same list, so a lost entry would shrink the expectation
  // unnoticed. The fixed count catches that.
  ASSERT_EQ(kCloseUps.size(), 55u);
  Harness h;
  h.Settle();
  h.Call("PushButton_Room01DoorR01");
  h.SetShown("cutInAns06_01", true);
  h.SetShown("cutInAns06_Button", true);
  h.Take();
  h.Call("PushButton_CutInClear");
  Lines want = {"PlaySe SE_UI[3] ui_close"};
  for (const auto& l : Hides(kCloseUps)) want.push_back(l);
  EXPECT_EQ(Steps(h.Take(kOps)), want);
  EXPECT_FALSE(h.ActiveSelf("cutInAns01_01"));
  EXPECT_FALSE(h.ActiveSelf("cutInAns06_01"));
  EXPECT_FALSE(h.ActiveSelf("cutInAns06_Button"));
}

// Closing does not stop what a close-up has started: a lock set just before still opens.
TEST(Overlays, CutInClearLeavesAStartedLockChainRunning) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Room01DoorR01");
  // How often each of the three buttons is pressed: the first 2 times, the second 5 and the third
  // 4, eleven presses in all.
  const int combination[] = {2, 5, 4};
  for (int d = 0; d < 3; ++d)
    for (int k = 0; k < combination[d]; ++k) h.Call("PushButton_Ans1_" + std::to_string(d + 1));
  // No time passes between the last press and the closing, so whatever the lock has scheduled is
  // still pending when its close-up disappears.
  h.Call("PushButton_CutInClear");
  EXPECT_FALSE(h.ActiveSelf("cutInAns01_01"));
  h.Wait(1.4);
  EXPECT_TRUE(h.gm().Flog_Ans01);
  EXPECT_TRUE(h.ActiveSelf("moveButtonRoom01_R"));
}

TEST(Overlays, CutInBoxClearHidesOnlyTheThreeButtonBoxes) {
  Harness h;
  h.Settle();
  h.gm().Flog_Use07 = true;
  h.Call("PushButton_Room12Ans31");
  h.Call("PushButton_Ans31Password01");
  h.SetShown("cutInAns07_01", true);
  h.SetShown("cutInAns07_Button", true);
  // Makes sure the box is really open, since the check that it is hidden at the end would
  // otherwise prove nothing.
  ASSERT_TRUE(h.Shown("cutInAns31_Buttons01"));
  h.Take();
  h.Call("PushButton_CutInBoxClear");
  // The trace names three boxes though this test opened only two of them: the handler hides them
  // without asking which is open.
  EXPECT_EQ(Steps(h.Take(kOps)), (Lines{"PlaySe SE_UI[0] ui_click", "SetShown cutInAns06_Button false",
                                        "SetShown cutInAns07_Button false", "SetShown cutInAns31_Buttons01 false"}));
  EXPECT_TRUE(h.Shown("cutInAns31_01"));
  EXPECT_TRUE(h.Shown("cutInAns07_01"));
  EXPECT_FALSE(h.Shown("cutInAns31_Buttons01"));
}

// The codes are spliced into handler names and object names, and their order is the order in which
// the handlers update the marks.
const char* const kLanguages[] = {"JPN", "ENG", "KOR", "TWA", "CHN"};

// After any language button exactly the pressed language shows its selected look.
TEST(Overlays, LanguageButtonsMarkOnlyThePressedLanguage) {
  Harness h;
  h.Settle();
  for (int pressed = 0; pressed < 5; ++pressed) {
    SCOPED_TRACE(kLanguages[pressed]);
    // The second press hits a language that is already selected and must give the same trace and
    // the same marks, so the button sets a state and does not toggle it.
    for (int again = 0; again < 2; ++again) {
      h.Call(std::string("PushButton_Languag_") + kLanguages[pressed] + "ON");
      Lines want = {"PlaySe SE_UI[0] ui_click"};
      for (int k = 0; k < 5; ++k) {
        const std::string lang = kLanguages[k];
        // Each language has two marks of which one shows. Pressing KOR, k = 2, hides
        // languageMarkKOROff01 and shows languageMarkKOROn01; the other four get the reverse.
        want.push_back("SetShown languageMark" + lang + "Off01 " + (k == pressed ? "false" : "true"));
        want.push_back("SetShown languageMark" + lang + "On01 " + (k == pressed ? "true" : "false"));
      }
      EXPECT_EQ(Steps(h.Take(kOps)), want);
      for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(h.ActiveSelf(std::string("languageMark") + kLanguages[k] + "On01"), k == pressed);
        EXPECT_EQ(h.ActiveSelf(std::string("languageMark") + kLanguages[k] + "Off01"), k != pressed);
      }
    }
  }
}

struct MenuCase {
  const char* name;
  std::vector<std::string> before;  // handlers called first
  const char* handler;
  // Lines of the tested handler alone, those of the preparing calls being dropped. An empty list
  // means that the handler must do nothing.
  Lines trace;
  const char* object;  // shown afterwards (true) or hidden
  bool shown;
};

const MenuCase kMenu[] = {
    {"open the menu",
     {},
     "PushButton_SettingButton01",
     {"SetShown SettingBG_Black true", "PlaySe SE_UI[2] ui_view"},
     "SettingBG_Black",
     true},
    {"open the language page",
     {"PushButton_SettingButton01"},
     "PushButton_LanguageSetting",
     {"SetShown settingLanguagePage01 true", "PlaySe SE_UI[2] ui_view"},
     "settingLanguagePage01",
     true},
    {"close the language page",
     {"PushButton_SettingButton01", "PushButton_LanguageSetting"},
     "PushButton_Close_LanguageCI",
     {"PlaySe SE_UI[3] ui_close", "SetShown settingLanguagePage01 false"},
     "settingLanguagePage01",
     false},
    {"cancel the restart",
     {"PushButton_SettingButton01", "PushButton_Restart"},
     "PushButton_RestartClear",
     {"PlaySe SE_UI[5] ui_refuse", "SetShown RestartCHeck_Base01 false"},
     "RestartCHeck_Base01",
     false},
    {"ClearDisplay does nothing", {"PushButton_SettingButton01"}, "ClearDisplay", {}, "SettingBG_Black", true},
    {"ClearCharacter does nothing", {"PushButton_SettingButton01"}, "ClearCharacter", {}, "SettingBG_Black", true},
};

TEST(Overlays, MenuPagesRestartCancelAndTheEmptyHandlers) {
  for (const MenuCase& c : kMenu) {
    SCOPED_TRACE(c.name);
    // A new game for each row, so that no page opened by an earlier row is still there.
    Harness h;
    h.Settle();
    for (const auto& b : c.before) h.Call(b);
    h.Take();
    h.Call(c.handler);
    EXPECT_EQ(Steps(h.Take(kOps)), c.trace);
    EXPECT_EQ(h.Shown(c.object), c.shown);
    // Leaves time for a delayed effect to show itself. After a cancelled restart above all, the
    // scene must still be the same three seconds later.
    h.Wait(3);
    EXPECT_EQ(h.engine->scene().name, "GameScene");
  }
}

// The expected addresses are read from the GameManager fields, so they can change without touching
// this test. What is checked is that each button opens its own field.
TEST(Overlays, OutsideLinksOpenTheirConfiguredAddresses) {
  Harness h;
  h.Settle();
  const std::pair<const char*, std::string> links[] = {
      {"PushButton_ReviewStar", h.gm().storePageUrl},
      {"PushButton_PlayTarvin", h.gm().developerPageUrl},
      {"PushButton_Twitter", h.gm().twitterUrl},
      {"PushButton_Instagram", h.gm().instagramUrl},
  };
  // Four distinct addresses are required at the end. Two fields holding the same one would
  // otherwise hide a button that opens the wrong link.
  std::set<std::string> seen;
  for (const auto& [handler, address] : links) {
    SCOPED_TRACE(handler);
    EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
    seen.insert(address);
    h.Call(handler);
    // Log is part of the filter here, so a handler that also writes a log line fails.
    EXPECT_EQ(Steps(h.Take({"PlaySe", "OpenUrl", "Log"})), (Lines{"PlaySe SE_UI[0] ui_click", "OpenUrl " + address}));
  }
  EXPECT_EQ(seen.size(), 4u);
}

// The menu as the player reaches it, by taps from the upper bar.
TEST(Overlays, TheMenuWorksByTaps) {
  Harness h;
  h.Settle();
  h.SetShown(h.gm().tutorial01, false);  // as after the introduction
  h.SetShown(h.gm().upperUI, true);
  for (const char* button : {"upperMenuButton01", "settingLanguageButton01", "languageButtonKOR01"})
    EXPECT_EQ(h.Tap(button), button);
  EXPECT_TRUE(h.Shown("languageMarkKOROn01"));
  EXPECT_FALSE(h.Shown("languageMarkKOROff01"));
  EXPECT_EQ(h.Tap("languageCloseButton01"), "languageCloseButton01");
  EXPECT_FALSE(h.Shown("settingLanguagePage01"));
  for (const char* button : {"settingReviewButton01", "settingRestartButton01", "restartCheckNoButton01"})
    EXPECT_EQ(h.Tap(button), button);
  // The trace has not been taken since the start, so this covers every tap so far: the review
  // button opened its link and no other tap opened one.
  EXPECT_EQ(Steps(h.Take({"OpenUrl"})), Lines{"OpenUrl " + h.gm().storePageUrl});
  EXPECT_FALSE(h.Shown("RestartCHeck_Base01"));
  EXPECT_EQ(h.Tap("settingCloseButton01"), "settingCloseButton01");
  EXPECT_FALSE(h.Shown("SettingBG_Black"));
}

}  // namespace
