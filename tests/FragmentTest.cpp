// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Harness.h"

using kakera::testing::Harness;
using namespace kakera::testing;
using Lines = std::vector<std::string>;

namespace {

// Drives the game through its twenty fragment pickups and the panel that shows them, and compares
// the recorded steps with expected lists. kPickups gives each fragment's handler, the object it
// hides and the delay to its panel; kEmptyPanel is the start of an opening, to which the tests
// append what the held flags add. A test settles a game, calls handlers by name, moves time on
// with Wait and reads the steps with Take. Take hands over what was recorded since the Take before
// it, so the order of these calls decides what a check sees.
struct Pickup {
  const char* handler;
  const char* object;
  // Seconds from the pickup to the panel's opening: 0.5 for fragment 20, 0.1 for the rest.
  double panelAfter;
};
// Fragment NN is row NN-1.
const Pickup kPickups[] = {
    {"PushButton_Room02Kakera01", "cutInAns06_Kakera01", 0.1},    {"PushButton_Room03Kakera02", "room03Kakera02", 0.1},
    {"PushButton_Room04Kakera03", "cutInKakera03_Kakera03", 0.1}, {"PushButton_Room05Kakera04", "room05Kakera04", 0.1},
    {"PushButton_Room06Kakera05", "room06Kakera05", 0.1},         {"PushButton_Room07Kakera06", "room07Kakera06", 0.1},
    {"PushButton_Room08Kakera07", "room08Kakera07", 0.1},         {"PushButton_Room09Kakera08", "room09Kakera08", 0.1},
    {"PushButton_Room02Kakera09", "room02Kakera09", 0.1},         {"PushButton_Room03Kakera10", "room03Kakera10", 0.1},
    {"PushButton_Room06Kakera11", "room06Kakera11", 0.1},         {"PushButton_Room07Kakera12", "room07Kakera12", 0.1},
    {"PushButton_Room05Kakera13", "room05Kakera13", 0.1},         {"PushButton_Room08Kakera14", "room08Kakera14", 0.1},
    {"PushButton_Room10Kakera15", "room10Kakera15", 0.1},         {"PushButton_Room11Kakera16", "room11Kakera16", 0.1},
    {"PushButton_Room11Kakera17", "room11Kakera17", 0.1},         {"PushButton_Room12Kakera18", "room12Kakera18", 0.1},
    {"PushButton_Room12Kakera19", "room12Kakera19", 0.1},         {"PushButton_Room01Kakera20", "room01Kakera20", 0.5},
};

const Lines kEmptyPanel = {"SetShown itemBG_Black true", "SetShown UI_kakeraBase01 true", "PlaySe SE_UI[2] ui_view"};

// Every fragment in turn, in one game: the pickup's steps, the count and label, the panel on time,
// and the escape mark at the ninth opening and the perfect mark at the twentieth.
TEST(Fragments, EachPickupCountsLaysItsSignPieceAndOpensThePanel) {
  Harness h;
  h.Settle();
  for (int k = 0; k < 20; ++k) {
    const Pickup& p = kPickups[k];
    const std::string nn = Two(k + 1);
    SCOPED_TRACE("fragment " + nn);
    h.Call(p.handler);
    // Read before time moves on, since the panel is due at t0 + panelAfter.
    const double t0 = kakera::ToSeconds(h.engine->scene().now);
    char delay[8];
    // One decimal, as in the recorded step: std::to_string would give 0.100000 where the record
    // says 0.1.
    std::snprintf(delay, sizeof delay, "%.1f", p.panelAfter);
    // Steps leaves out the time that starts each recorded line, so order and text alone are
    // compared here.
    EXPECT_EQ(Steps(h.Take({"SetShown", "PlayClip", "SetLabel", "Schedule", "PlaySe"})),
              (Lines{"SetShown " + std::string(p.object) + " false", "PlayClip UI_kakeraPiece" + nn,
                     "SetLabel KakeraValue " + std::to_string(k + 1),
                     "Schedule GameManager.PushButton_Kakera01 " + std::string(delay),
                     "SetShown signNormPiece" + nn + " true"}));
    EXPECT_TRUE(h.Flag("Flog_Kakera" + nn));
    EXPECT_EQ(h.gm().KScore, k + 1);
    EXPECT_EQ(h.Label("KakeraValue"), std::to_string(k + 1));

    // The extra 0.02 s is a little more than one frame of 1/60 s, so a step that falls due between
    // two frames has run as well.
    h.Wait(p.panelAfter + 0.02);
    auto panel = h.Take({"Invoke", "SetShown", "PlaySe", "Schedule"});
    ASSERT_FALSE(panel.empty());
    // A raw line begins with its time; what follows the first space is the step itself.
    EXPECT_EQ(panel[0].substr(panel[0].find(' ') + 1), "Invoke GameManager.PushButton_Kakera01");
    // Steps run on frames, so the opening may be off the exact moment by about one frame.
    EXPECT_NEAR(At(panel[0]), t0 + p.panelAfter, 0.017);
    Lines want = kEmptyPanel;
    // The panel goes through all the fragments held, not just the new one: at k = 2 it shows
    // pieces 01, 02 and 03 and hides each one's pickup again right after its piece.
    for (int j = 0; j <= k; ++j) {
      want.push_back("SetShown UI_kakeraPiece" + Two(j + 1) + " true");
      want.push_back("SetShown " + std::string(kPickups[j].object) + " false");
    }
    // k counts from 0, so 8 is the ninth fragment and 19 the twentieth. The mark's sound and timer
    // come after the last piece.
    if (k == 8) want.insert(want.end(), {"PlaySe SE_UI[8] fanfare_big", "Schedule GameManager.KakeraEscapeEf01 0.7"});
    if (k == 19) want.insert(want.end(), {"PlaySe SE_UI[21] ui_pop", "Schedule GameManager.KakeraPerfectEf01 0.7"});
    EXPECT_EQ(Steps({panel.begin() + 1, panel.end()}), want);
    EXPECT_TRUE(h.ActiveSelf("UI_kakeraPiece" + nn));
    h.Call("PushButtonClear");
    h.Wait(0.8);  // past a mark's 0.7 s
    // Empties the record, so the next round's first Take begins with its own pickup.
    h.Take();
  }
  EXPECT_TRUE(h.ActiveSelf("UI_kakeraEscape01"));
  EXPECT_TRUE(h.ActiveSelf("UI_kakeraPerfect01"));
}

TEST(Fragments, ThePanelIsRebuiltFromTheFlagsAtEveryOpening) {
  Harness h;
  h.Settle();
  // Nothing is held yet: the opening is the bare panel and neither mark is given.
  h.Call("PushButton_Kakera01");
  EXPECT_EQ(Steps(h.Take({"SetShown", "PlaySe", "Schedule", "PlayClip"})), kEmptyPanel);
  EXPECT_FALSE(h.gm().Flog_KakeraEscapeOK);
  EXPECT_FALSE(h.gm().Flog_KakeraPerfect);

  // Flags from a restore, pickups still shown in their rooms: the opening hides them again.
  h.SetFlags({"Flog_Kakera03"});
  h.SetFlags({"Flog_Kakera17"});
  // Setting the flag alone leaves the pickup on show. Without this check, finding it hidden at the
  // end would prove nothing.
  ASSERT_TRUE(h.ActiveSelf("room11Kakera17"));
  Lines want = kEmptyPanel;
  // In order of fragment number, and with no step at all for fragments that are not held.
  want.insert(want.end(), {"SetShown UI_kakeraPiece03 true", "SetShown cutInKakera03_Kakera03 false",
                           "SetShown UI_kakeraPiece17 true", "SetShown room11Kakera17 false"});
  // The second opening must record the same steps although the pickups are hidden by then: the
  // panel keeps no memory of the first.
  for (int opening = 0; opening < 2; ++opening) {
    h.Call("PushButtonClear");
    h.Take();
    h.Call("PushButton_Kakera01");
    EXPECT_EQ(Steps(h.Take({"SetShown", "PlaySe", "Schedule", "PlayClip"})), want);
  }
  EXPECT_FALSE(h.ActiveSelf("room11Kakera17"));
  EXPECT_FALSE(h.ActiveSelf("UI_kakeraPiece04"));
  EXPECT_EQ(h.gm().KScore, 0);  // the panel never counts
}

struct MarkCase {
  const char* name;
  // Fragment numbers from 1, set as flags without any pickup, so the count plays no part.
  std::vector<int> taken;
  // Sets Flog_KakeraEscapeOK before the opening, as if an earlier one had given the mark; escape
  // below is then false.
  bool escapeAlreadyGiven;
  Lines sounds;          // at the opening
  bool escape, perfect;  // marks shown 0.7 s later
};

// Both ends are included, and skip leaves one number out: Range(1, 20, 9) gives nineteen numbers.
// The default 0 skips nothing in a range that starts at 1.
std::vector<int> Range(int from, int to, int skip = 0) {
  std::vector<int> v;
  for (int k = from; k <= to; ++k)
    if (k != skip) v.push_back(k);
  return v;
}

// The escape mark depends on fragments 01 to 09 and not on how many are held: nineteen without 09
// do not earn it. The perfect mark needs all twenty.
const MarkCase kMarks[] = {
    {"nine without a count",
     Range(1, 9),
     false,
     {"PlaySe SE_UI[2] ui_view", "PlaySe SE_UI[8] fanfare_big"},
     true,
     false},
    {"nineteen without 09", Range(1, 20, 9), false, {"PlaySe SE_UI[2] ui_view"}, false, false},
    {"eight of the nine and more", Range(2, 20), false, {"PlaySe SE_UI[2] ui_view"}, false, false},
    {"all twenty at once",
     Range(1, 20),
     false,
     {"PlaySe SE_UI[2] ui_view", "PlaySe SE_UI[8] fanfare_big", "PlaySe SE_UI[21] ui_pop"},
     true,
     true},
    {"the twentieth after the escape",
     Range(1, 20),
     true,
     {"PlaySe SE_UI[2] ui_view", "PlaySe SE_UI[21] ui_pop"},
     false,
     true},
};

TEST(Fragments, EachMarkIsGivenOnceAndBothComeTogether) {
  for (const MarkCase& c : kMarks) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.Settle();
    for (int k : c.taken) h.SetFlags({"Flog_Kakera" + Two(k)});
    if (c.escapeAlreadyGiven) h.SetFlags({"Flog_KakeraEscapeOK"});
    h.Call("PushButton_Kakera01");
    EXPECT_EQ(Steps(h.Take({"PlaySe"})), c.sounds);
    // The flags are set at the opening itself, well before the marks can be seen.
    EXPECT_EQ(h.gm().Flog_KakeraEscapeOK, c.escape || c.escapeAlreadyGiven);
    EXPECT_EQ(h.gm().Flog_KakeraPerfect, c.perfect);
    // 0.65 s stops just short of the mark's 0.7 s, and the 0.07 s below brings it to 0.72 s, just
    // past.
    h.Wait(0.65);
    EXPECT_FALSE(h.ActiveSelf("UI_kakeraEscape01"));
    EXPECT_FALSE(h.ActiveSelf("UI_kakeraPerfect01"));
    h.Wait(0.07);
    EXPECT_EQ(h.ActiveSelf("UI_kakeraEscape01"), c.escape);
    EXPECT_EQ(h.ActiveSelf("UI_kakeraPerfect01"), c.perfect);
    Lines clips;
    if (c.escape) clips.push_back("PlayClip UI_kakeraEscape01");
    if (c.perfect) clips.push_back("PlayClip UI_kakeraPerfect01");
    EXPECT_EQ(Steps(h.Take({"PlayClip"})), clips);

    // The next opening gives nothing more.
    h.Call("PushButton_Kakera01");
    EXPECT_EQ(Steps(h.Take({"PlaySe", "Schedule"})), Lines{"PlaySe SE_UI[2] ui_view"});
  }
}

TEST(Fragments, AMarkGivenBeforeTheSaveIsNotGivenAgain) {
  Harness h;
  h.Settle();
  // Nine pickups at one instant, each asking for the panel 0.1 s later; the 0.2 s wait is past
  // them all.
  for (int k = 1; k <= 9; ++k) h.Call(kPickups[k - 1].handler);
  h.Wait(0.2);
  ASSERT_TRUE(h.gm().Flog_KakeraEscapeOK);
  h.gm().SaveProgressNow();

  // A second game on the first one's save directory. The count of 9 shows that the save was read
  // before the marks are judged.
  Harness again("GameScene", h.SaveDir());
  again.Settle();
  EXPECT_EQ(again.gm().KScore, 9);
  again.Call("PushButton_Kakera01");
  EXPECT_EQ(Steps(again.Take({"PlaySe", "Schedule"})), Lines{"PlaySe SE_UI[2] ui_view"});
}

// A pickup shown again after it was taken still hides and opens the panel, but the count
// keeps matching the fragments held.
TEST(Fragments, TakingTheSameFragmentTwiceCountsItOnce) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Room07Kakera06");
  h.Call("PushButton_Room07Kakera06");
  EXPECT_EQ(h.gm().KScore, 1);
  EXPECT_EQ(h.Label("KakeraValue"), "1");
  EXPECT_EQ(Steps(h.Take({"Schedule"})),
            (Lines{"Schedule GameManager.PushButton_Kakera01 0.1", "Schedule GameManager.PushButton_Kakera01 0.1"}));
}

}  // namespace
