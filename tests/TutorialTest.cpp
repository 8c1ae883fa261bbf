// SPDX-License-Identifier: GPL-3.0-or-later
// The introduction of a new game: its pages in time, the skip from each of its states, and the
// state it leaves for this and later visits.
#include <gtest/gtest.h>

#include "Harness.h"

using kakera::testing::Harness;
using Lines = std::vector<std::string>;

namespace {

// ExpectGameOn checks these one by one with Shown, so a picture left on screen is reported by its
// own name. The group object tutorial01 is checked apart from them, by its own active flag.
const char* const kIntroParts[] = {"tutorial_BG01",   "tutorial_Book01",     "tutorial_Book02",     "tutorial_Book03",
                                   "tutorial_Book04", "tutorial_Chara01_01", "tutorial_Chara01_02", "tutoSkip01"};

// Taps the centre of the object's world rectangle, as a player would, and requires the engine to
// report that same object. If something lies over that point, another id comes back and the test
// fails, which calling the handler directly would not show.
void Tap(Harness& h, const std::string& name) {
  auto& scene = h.engine->scene();
  int id = scene.Find(name);
  kakera::Rect r = scene.WorldRect(id);
  ASSERT_EQ(h.engine->Tap(r.x + r.w / 2, r.y + r.h / 2), id) << name << " is covered";
}

// Take drops trace lines of other ops, such as Log or Call, so the exact lists below hold only
// presses, timed runs, visibility, sounds and clips.
const std::vector<std::string> kOps = {"Press", "Invoke", "SetShown", "Schedule", "PlaySe", "PlayClip"};

// What both ways out of the introduction leave.
void ExpectGameOn(Harness& h) {
  auto& g = h.gm();
  EXPECT_TRUE(g.Flog_Tutorial01);
  EXPECT_TRUE(g.Flog_Tutorial02);
  EXPECT_TRUE(g.Flog_Character01);
  EXPECT_FALSE(h.ActiveSelf("tutorial01"));
  for (const char* part : kIntroParts) EXPECT_FALSE(h.Shown(part)) << part;
  EXPECT_TRUE(h.Shown("chara01Room01wait01"));
  EXPECT_TRUE(h.Shown("upperUI"));
  EXPECT_TRUE(h.Shown("moveButtonRoom01"));
  EXPECT_FALSE(h.ActiveSelf("room01BS_Rack01"));
  // This is a real press and adds its own lines to the trace, so a caller that goes on to check
  // the trace has to empty it first.
  Tap(h, "upperMenuButton01");  // nothing of the introduction is left over the game
}

// Settle ends at 1.6 s, where the first tap lands. The 1.4 s wait leads to the second tap at 3.0,
// after page 3 has appeared at 2.6, and the 3.5 s wait ends at 6.5, just past the last step at
// 6.4.
TEST(Tutorial, TwoPagesTheHeroThenTheGame) {
  Harness h;
  h.Settle();
  EXPECT_FALSE(h.Shown("upperUI"));
  EXPECT_FALSE(h.Shown("moveButtonRoom01"));
  Tap(h, "tutorial_Book01");
  h.Wait(1.4);
  EXPECT_TRUE(h.gm().Flog_Tutorial01);
  Tap(h, "tutorial_Book03");
  h.Wait(3.5);
  // The list is compared whole and in order, so an additional line fails it, and so do two lines
  // swapped within the same moment. Each Schedule line can be checked against its Invoke: 1.6 + 1
  // = 2.6, 3.0 + 1.5 = 4.5 and 4.5 + 1.9 = 6.4.
  EXPECT_EQ(h.Take(kOps), (Lines{
                              "1.600 Press tutorial_Book01",
                              "1.600 SetShown tutorial_Book01 false",
                              "1.600 SetShown tutorial_Book02 true",
                              "1.600 Schedule GameManager.Tutorial_Book03 1",
                              "1.600 PlaySe SE_UI[0] ui_click",
                              "1.600 PlaySe SE_Tuto[0] tuto_page",  // the page button's second call, SoundManager's
                              "2.000 Invoke SoundManager.TutorialBookSound02",
                              "2.000 PlaySe SE_Tuto[1] tuto_turn",  // page 2 turning
                              "2.600 Invoke GameManager.Tutorial_Book03",
                              "2.600 SetShown tutorial_Book02 false",
                              "2.600 SetShown tutorial_Book03 true",
                              "3.000 Press tutorial_Book03",
                              "3.000 SetShown tutorial_Book03 false",
                              "3.000 SetShown tutorial_Book04 true",
                              "3.000 SetShown tutorial_Chara01_01 true",
                              "3.000 Schedule GameManager.Tutorial_Chara01_02 1.5",
                              "3.000 PlaySe SE_UI[0] ui_click",
                              "3.000 PlaySe SE_Tuto[2] tuto_chime",
                              "3.400 Invoke SoundManager.TutorialBookSound04",
                              "3.400 PlaySe SE_Tuto[0] tuto_page",  // page 4 turning
                              "4.500 Invoke GameManager.Tutorial_Chara01_02",
                              "4.500 SetShown tutorial_Chara01_02 true",
                              "4.500 SetShown tutorial_Book04 false",
                              "4.500 SetShown tutorial_Chara01_01 false",
                              "4.500 PlayClip tutorial_BG01",
                              "4.500 Schedule GameManager.Tutorial_Chara01_03 1.9",
                              // the backdrop's fade carries the hero's sounds
                              "4.700 Invoke SoundManager.TutorialCharaSound01",
                              "4.700 PlaySe SE_Tuto[0] tuto_page",
                              "5.100 Invoke SoundManager.TutorialCharaSound02",
                              "5.100 PlaySe SE_Tuto[1] tuto_turn",
                              "5.500 Invoke SoundManager.TutorialCharaSound03",
                              "5.500 PlaySe SE_Tuto[0] tuto_page",
                              "5.500 PlaySe SE_Tuto[1] tuto_turn",
                              "5.900 Invoke SoundManager.TutorialCharaSound04",
                              "5.900 PlaySe SE_Tuto[2] tuto_chime",
                              "6.300 Invoke SoundManager.TutorialCharaSound05",
                              "6.300 PlaySe SE_Tuto[3] tuto_pop",
                              "6.400 Invoke GameManager.Tutorial_Chara01_03",
                              "6.400 PlaySe SE_UI[6] chime_correct",
                              "6.400 SetShown tutorial_Chara01_02 false",
                              "6.400 SetShown chara01Room01wait01 true",
                              "6.400 SetShown tutorial_BG01 false",
                              "6.400 SetShown tutorial01 false",
                              "6.400 SetShown upperUI true",
                              "6.400 SetShown moveButtonRoom01 true",
                              "6.400 SetShown room01BS_Rack01 false",
                              "6.400 SetShown tutoSkip01 false",
                          }));
  ExpectGameOn(h);
}

// The skip from each state of the introduction: (handler, then wait) before the skip, and the
// picture on screen when it is pressed.
struct SkipCase {
  const char* state;
  // Handlers run in this order, each followed by its wait in seconds. They are called by name and
  // not tapped, so the setup does not depend on what covers the buttons.
  std::vector<std::pair<const char*, double>> before;
  const char* showing;
};
// The waits sit between the timed steps. Page 3 follows the first press by 1 s, so 0.5 still shows
// page 2 and 1.2 shows page 3. The hero alone runs from 1.5 s to 3.4 s after the second press, so
// 2.0 falls inside that span.
const SkipCase kSkips[] = {
    {"page 1", {}, "tutorial_Book01"},
    {"page 2", {{"PushButton_Tutorial_Book01", 0.5}}, "tutorial_Book02"},
    {"page 3", {{"PushButton_Tutorial_Book01", 1.2}}, "tutorial_Book03"},
    {"page 4", {{"PushButton_Tutorial_Book01", 1.2}, {"PushButton_Tutorial_Book03", 0.5}}, "tutorial_Book04"},
    {"hero alone", {{"PushButton_Tutorial_Book01", 1.2}, {"PushButton_Tutorial_Book03", 2.0}}, "tutorial_Chara01_02"},
};

// Each case gets a new Harness, so neither game state nor pending schedules pass from one case to
// the next.
TEST(Tutorial, TheSkipEndsItFromEveryState) {
  for (const SkipCase& c : kSkips) {
    SCOPED_TRACE(c.state);
    Harness h;
    h.Settle();
    for (const auto& [handler, wait] : c.before) {
      h.Call(handler);
      h.Wait(wait);
    }
    ASSERT_TRUE(h.Shown(c.showing));
    // Empties the trace, so that the comparison after the tap sees only what the skip itself did.
    h.Take();
    // The scene clock counts microseconds: 1600000 becomes 1.6 and is printed as "1.600 ", the
    // same form the trace summaries use.
    const double s = h.engine->scene().now / 1e6;
    char at[16];
    std::snprintf(at, sizeof at, "%.3f ", s);
    const std::string t = at;
    Tap(h, "tutoSkip01");
    // The expected lines are the same for every state, because the skip hides all four pages
    // whether or not they are showing. tutorial_Chara01_02 is not among them.
    EXPECT_EQ(h.Take(kOps), (Lines{t + "Press tutoSkip01", t + "PlaySe SE_UI[6] chime_correct",
                                   t + "Schedule GameManager.TutorialSkipStart 1", t + "PlayClip tutorial_BG01",
                                   t + "SetShown tutorial_Book01 false", t + "SetShown tutorial_Book02 false",
                                   t + "SetShown tutorial_Book03 false", t + "SetShown tutorial_Book04 false",
                                   t + "SetShown tutorial_Chara01_01 false", t + "SetShown tutoSkip01 false"}));
    // The hero picture is exempt, since the press does not hide it; ExpectGameOn checks that it is
    // gone in the end.
    if (std::string(c.showing) != "tutorial_Chara01_02") {
      EXPECT_FALSE(h.ActiveSelf(c.showing)) << "the page goes at the press";
    }
    // The press alone does not finish the introduction. This flag is still false here and true
    // once the delayed steps have run.
    EXPECT_FALSE(h.gm().Flog_Tutorial02);
    // Long enough for TutorialSkipStart 1 s after the press and, in the hero case, for
    // Tutorial_Chara01_03, which is still due 3.4 - 2.0 = 1.4 s later.
    h.Wait(3.5);
    Lines rest = h.Take({"Invoke"});
    std::snprintf(at, sizeof at, "%.3f ", s + 1);
    EXPECT_NE(std::find(rest.begin(), rest.end(), at + std::string("Invoke GameManager.TutorialSkipStart")),
              rest.end());
    ExpectGameOn(h);
    h.Take();  // the menu press of the check above
    // Three more seconds and an unfiltered Take show that no forgotten schedule, sound or log line
    // still turns up once the game is on.
    h.Wait(3);
    auto left = h.Take();
    EXPECT_TRUE(left.empty()) << "nothing left to run: " << (left.empty() ? "" : left[0]);
  }
}

// A page that goes before its turn is heard takes its sound with it.
TEST(Tutorial, ASkipRightAfterAPressSilencesThePageStillTurning) {
  // In the timeline test both presses are followed by their page sound 0.4 s later. Skipping after
  // 0.2 s therefore comes while that sound is still pending.
  for (const char* before : {"PushButton_Tutorial_Book01", "PushButton_Tutorial_Book03"}) {
    Harness h;
    h.Settle();
    // The second press needs page 3 on screen, so the first press and its 1 s page change come
    // before it.
    if (std::string(before) == "PushButton_Tutorial_Book03") {
      h.Call("PushButton_Tutorial_Book01");
      h.Wait(1.2);
    }
    // The first press's own TutorialBookSound02 may already have run during the setup; left in the
    // trace, it would fail the check below.
    h.Take();
    h.Call(before);
    h.Wait(0.2);
    h.Call("PushButton_TutorialSkip01");
    h.Wait(3);
    for (const std::string& line : h.Take({"Invoke"}))
      EXPECT_EQ(line.find("TutorialBookSound"), std::string::npos) << before << ": " << line;
  }
}

// The second press comes at 1.6 + 1.2 = 2.8 s, so the normal end is due at 2.8 + 1.5 + 1.9 = 6.2.
// The skip at 4.4 adds its own end at 5.4 and leaves the other one pending, so the closing steps
// run twice and must give the same state.
TEST(Tutorial, SkippingInTheLastSecondsRunsBothEndsToTheSameState) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Tutorial_Book01");
  h.Wait(1.2);
  h.Call("PushButton_Tutorial_Book03");
  h.Wait(1.6);  // the hero alone, the backdrop fading
  h.Take();
  h.Call("PushButton_TutorialSkip01");
  h.Wait(2);
  Lines steps;  // the game's own steps; the backdrop's sounds play on regardless
  for (const std::string& line : h.Take({"Invoke"}))
    if (line.find("SoundManager.") == std::string::npos) steps.push_back(line);
  EXPECT_EQ(steps,
            (Lines{"5.400 Invoke GameManager.TutorialSkipStart", "6.200 Invoke GameManager.Tutorial_Chara01_03"}));
  ExpectGameOn(h);
}

// Children draw above their parent, later siblings above earlier ones: the prompt under the page
// must come after the opaque backdrop, or it shows only while the backdrop fades.
TEST(Tutorial, ThePromptToTurnThePageDrawsAboveTheBackdrop) {
  Harness h;
  const auto& scene = h.engine->scene();
  std::vector<int> order;
  // Visits a node before its children and the children in list order, which is the drawing order.
  // The lambda receives itself as an argument because it cannot refer to its own name while that
  // is still being deduced.
  auto walk = [&](auto&& self, int id) -> void {
    order.push_back(id);
    for (int c : scene.nodes[id].children) self(self, c);
  };
  for (int root : scene.roots) walk(walk, root);
  // Position in that walk; a larger number is drawn later and so lies on top.
  auto at = [&](const char* name) { return std::find(order.begin(), order.end(), scene.Find(name)) - order.begin(); };
  EXPECT_TRUE(h.Shown("tutorialTapHint"));
  EXPECT_GT(at("tutorialTapHint"), at("tutorial_BG01"));
}

TEST(Tutorial, ALaterVisitStartsInTheGame) {
  Harness h;
  h.Settle();
  h.Call("PushButton_TutorialSkip01");
  // Passes the 1 s delay of TutorialSkipStart. Saved any earlier, the progress would still hold
  // Flog_Tutorial02 as false.
  h.Wait(1.1);
  h.gm().SaveProgressNow();

  // A second game on the same save directory has only the saved file to tell it that the
  // introduction is over.
  Harness again("GameScene", h.SaveDir());
  EXPECT_TRUE(again.gm().Flog_Tutorial02);
  EXPECT_FALSE(again.ActiveSelf("tutorial01"));
  // The flags are loaded at once, but the game's buttons appear only during the wait that follows,
  // so this is checked before it.
  EXPECT_FALSE(again.Shown("upperUI"));
  again.Wait(1.6);
  ExpectGameOn(again);
}

}  // namespace
