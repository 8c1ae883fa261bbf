// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Harness.h"
#include "app/Script.h"

using kakera::testing::Harness;
using namespace kakera::testing;
using Lines = std::vector<std::string>;

namespace {

// Builds one line in the form the harness reports: the time with three decimals, a space, then the
// operation. At(1.6, "PlaySe x") gives "1.600 PlaySe x".
std::string At(double t, const std::string& what) {
  // Sixteen bytes hold ten digits before the point, the point, three decimals, the space and the
  // final zero. snprintf cuts a longer time short instead of writing past the end.
  char b[16];
  std::snprintf(b, sizeof b, "%.3f ", t);
  return b + what;
}

// Looks the name up in the handler table of the GameManager component's class, where a null result
// means that no such handler is registered. Tests use it to choose a substitute or to skip a step,
// rather than call a handler that is not there.
bool Registered(Harness& h, const std::string& handler) {
  return h.engine->scene().FindComponent("GameManager")->Class().handlers->Find(handler) != nullptr;
}

// The introduction overlay of a new game lies over everything until the tutorial ends.
void PastTutorial(Harness& h) { h.Force("tutorial01", false); }

// Presses the one visible button that calls the handler, through hit-testing as a player would.
std::string Use(Harness& h, const std::string& handler) {
  kakera::ScriptRunner runner(*h.engine, true);
  // The press is a script of a single "use" line. An empty return means that it went through, so
  // tests compare with "" for a press that must work and expect any message for one that must be
  // refused.
  auto r = runner.Run({kakera::ScriptLine{1, "use", {handler}}}, "props");
  return r.status == kakera::ScriptResult::Done ? "" : r.message;
}

// Bool fields by name, to see that a prop touches no flag.
std::vector<bool> Flags(Harness& h) {
  std::vector<bool> v;
  auto& g = h.gm();
// Each GM_FLAG entry in the list becomes one push_back, so the vector follows the order of
// GameFlags.def and a flag added there is covered without a change here. The second argument,
// saved, is ignored: flags count whether they are saved or not.
#define GM_FLAG(name, saved) v.push_back(g.name);
#include "game/GameFlags.def"
  return v;
}

// Handlers are run directly through Call, so no room has to be on screen. One harness serves the
// whole table, and since nothing waits between the rows, the clock stays at the 1.6 s where Settle
// leaves it.
TEST(PropOpeners, EachShowsItsCloseUpWithTheOpenSound) {
  const std::pair<const char*, const char*> kOpeners[] = {
      {"PushButton_Room01Ciling01", "cutInUse01_01"},       {"PushButton_Room03Art01", "cutInHint04_01"},
      {"PushButton_Room03Carry01", "cutInItemHint0304_01"}, {"PushButton_Room03Window01", "cutInHint11_01"},
      {"PushButton_Room04Table01", "cutInHint13_01"},       {"PushButton_Room04DeskC01", "cutInKakera03_01"},
      {"PushButton_Room05BoxL01", "cutInHint16_01"},        {"PushButton_Room05Carry02", "cutInItemHint0304_02"},
      {"PushButton_Room06Carry03", "cutInItemHint0304_03"}, {"PushButton_Room06Breakfast01", "cutInHint14_01"},
      {"PushButton_Room07Carry04", "cutInItemHint0304_04"}, {"PushButton_Room07Rack01", "cutInHint18_01"},
      {"PushButton_Room08Art01", "cutInHint17_01"},         {"PushButton_Room09TopRack01", "cutInEvent05_01"},
      {"PushButton_Room09UnderRack01", "cutInHint26_01"},   {"PushButton_Room10Hint29", "cutInHint29_01"},
      {"PushButton_OutSideR2Board01", "cutInAns24_01"},     {"PushButton_OutSideR2Graffiti01", "cutInHint24_01"},
      {"PushButton_OutSideR3Graffiti01", "cutInHint20_01"}, {"PushButton_OutSideL2Board01", "cutInAns25_01"},
      {"PushButton_OutSideL2Graffiti01", "cutInHint25_01"}, {"PushButton_OutSideL3Graffiti01", "cutInHint22_01"},
  };
  Harness h;
  h.Settle();
  for (auto [handler, closeup] : kOpeners) {
    h.Call(handler);
    // Schedule and FireTrigger are in the filter although none is expected: an opener that began
    // to delay a step or start an animation would add a line and fail. Take also removes what it
    // returns, so the next row starts with an empty list.
    EXPECT_EQ(h.Take({"SetShown", "PlaySe", "Schedule", "FireTrigger"}),
              (Lines{At(1.6, "SetShown " + std::string(closeup) + " true"), "1.600 PlaySe SE_UI[1] ui_open"}))
        << handler;
    EXPECT_TRUE(h.ActiveSelf(closeup));
  }
}

TEST(PropOpeners, TheBookshelfAlwaysOpensWithItsDoorShut) {
  Harness h;
  h.Settle();
  // Both doors are put into the opposite of the state the handler must set, so there is something
  // to undo. Force itself adds no SetShown line, which is why the expected list starts with the
  // close-up.
  h.Force("cutInUse09Door01", false);  // as after the key opened it
  h.Force("cutInUse09Door02", true);
  h.Call("PushButton_Room01BookShelf01");
  EXPECT_EQ(h.Take({"SetShown", "PlaySe"}),
            (Lines{"1.600 SetShown cutInUse09_01 true", "1.600 SetShown cutInUse09Door01 true",
                   "1.600 SetShown cutInUse09Door02 false", "1.600 PlaySe SE_UI[1] ui_open"}));
}

// One two-way prop. The handler in there hides the objects of first and shows those of second, and
// the handler in back does the reverse. The order inside each list counts, because the expected
// log lines are built from it. An empty first means that the prop has no separate object for its
// starting look, as with the two lamps.
struct ToggleCase {
  const char* there;
  const char* back;
  Lines first, second;
  const char* sound;
};

// The table is used by three tests: the swap itself, the check that toggles leave the flags alone,
// and the check of a new game's first looks. A row must therefore list in first what is shown at
// the start and in second what is hidden then.
const ToggleCase kToggles[] = {
    {"PushButton_Room02Blind1_1",
     "PushButton_Room02Blind1_2",
     {"cutInAns06Blinb1_1"},
     {"cutInAns06Blinb1_2"},
     "SE_Obj[6] obj_06"},
    {"PushButton_Room02Blind2_1",
     "PushButton_Room02Blind2_2",
     {"cutInAns06Blinb2_1"},
     {"cutInAns06Blinb2_2"},
     "SE_Obj[6] obj_06"},
    {"PushButton_Room02Blind3_1",
     "PushButton_Room02Blind3_2",
     {"cutInAns06Blinb3_1"},
     {"cutInAns06Blinb3_2"},
     "SE_Obj[6] obj_06"},
    {"PushButton_Hint04LLight_ON01",
     "PushButton_Hint04LLight_OFF01",
     {},
     {"cutInHint04LLightON", "cutInHint04ArtLON"},
     "SE_UI[11] dial_turn"},
    {"PushButton_Hint04RLight_ON01",
     "PushButton_Hint04RLightOFF01",
     {},
     {"cutInHint04RLightON", "cutInHint04ArtRON"},
     "SE_UI[11] dial_turn"},
    {"PushButton_Item05_RefrigOpen01",
     "PushButton_Item05_RefrigClose01",
     {"cutInAns09RefrigClose"},
     {"cutInAns09RefrigOpen"},
     "SE_Obj[8] obj_08"},
    {"PushButton_Hint11_LWinOpen01",
     "PushButton_Hint11_LWinClose01",
     {"cutInHint11WindowLClose", "cutInHint11WinLOpneButton"},
     {"cutInHint11WindowLOpne"},
     "SE_Obj[9] obj_09"},
    {"PushButton_Hint11_RWinOpen01",
     "PushButton_Hint11_RWinClose01",
     {"cutInHint11WindowRClose", "cutInHint11WinROpneButton"},
     {"cutInHint11WindowROpne"},
     "SE_Obj[9] obj_09"},
    {"PushButton_Kakera03_ChairOpen01",
     "PushButton_Kakera03_ChairClose01",
     {"cutInKakera03_Chair01"},
     {"cutInKakera03_Chair02"},
     "SE_Obj[12] obj_12"},
    {"PushButton_TopRackLOpen01",
     "PushButton_TopRackLClose01",
     {"cutInEvent05_LClose01"},
     {"cutInEvent05_LOpen01"},
     "SE_Obj[1] obj_01"},
    {"PushButton_TopRackROpen01",
     "PushButton_TopRackRClose01",
     {"cutInEvent05_RClose01"},
     {"cutInEvent05_ROpen01"},
     "SE_Obj[1] obj_01"},
    {"PushButton_UnderRackLOpen01",
     "PushButton_UnderRackLClose01",
     {"cutInHint26_LClose01"},
     {"cutInHint26_LOpen01"},
     "SE_Obj[1] obj_01"},
    {"PushButton_UnderRackROpen01",
     "PushButton_UnderRackRClose01",
     {"cutInHint26_RClose01"},
     {"cutInHint26_ROpen01"},
     "SE_Obj[1] obj_01"},
    {"PushButton_Room08CurtainOpen",
     "PushButton_Room08CurtainClose",
     {"room08CurtainClose01"},
     {"room08CurtainOpen01"},
     "SE_Obj[15] obj_15"},
    {"PushButton_Room08Bed2Move",
     "PushButton_Room08Bed2Start",
     {"room08Bed2Start01"},
     {"room08Bed2Move01"},
     "SE_Obj[12] obj_12"},
    {"PushButton_Room08Bed1Open",
     "PushButton_Room08Bed1Close",
     {"room08Bed1Close01"},
     {"room08Bed1Open01"},
     "SE_UI[3] ui_close"},
};

// Builds the log expected from one press: what is hidden, then what is shown, then the sound. For
// the left lamp, going there gives two "true" lines and dial_turn, and going back gives two
// "false" lines and dial_turn. The time is fixed at 1.600, so the result fits only presses made
// after Settle with no Wait in between.
Lines Swap(const Lines& hide, const Lines& show, const char* sound) {
  Lines l;
  for (const auto& o : hide) l.push_back("1.600 SetShown " + o + " false");
  for (const auto& o : show) l.push_back("1.600 SetShown " + o + " true");
  l.push_back(std::string("1.600 PlaySe ") + sound);
  return l;
}

TEST(PropToggles, EachSwapsItsLooksBothWaysWithOneSound) {
  Harness h;
  h.Settle();
  for (const ToggleCase& c : kToggles) {
    SCOPED_TRACE(c.there);
    // The starting look is checked before the first press, as the swap lines alone would not tell
    // whether the prop began on the right side.
    for (const auto& o : c.first) EXPECT_TRUE(h.ActiveSelf(o)) << o << " starts shown";
    for (const auto& o : c.second) EXPECT_FALSE(h.ActiveSelf(o)) << o << " starts hidden";
    // The second round starts from what the back handler left behind, so it fails if going back
    // did not fully restore the first look.
    for (int round = 0; round < 2; ++round) {  // back and forth, twice
      h.Call(c.there);
      auto there = h.Take({"SetShown", "PlaySe"});
      // Only the lines of the swap itself are compared: one per object plus the sound, so 1 + 1 +
      // 1 = 3 for bed 1, whose line for the pickup comes after them. The min matters because
      // resize would otherwise pad a log that is too short with empty strings.
      there.resize(std::min(there.size(), c.first.size() + c.second.size() + 1));  // bed 1 adds its pickup
      EXPECT_EQ(there, Swap(c.first, c.second, c.sound));
      for (const auto& o : c.second) EXPECT_TRUE(h.ActiveSelf(o)) << o;
      h.Call(c.back);
      auto back = h.Take({"SetShown", "PlaySe"});
      back.resize(std::min(back.size(), c.first.size() + c.second.size() + 1));
      EXPECT_EQ(back, Swap(c.second, c.first, c.sound));
      for (const auto& o : c.first) EXPECT_TRUE(h.ActiveSelf(o)) << o;
      for (const auto& o : c.second) EXPECT_FALSE(h.ActiveSelf(o)) << o;
    }
  }
}

// The flag must follow the last press rather than flip on each one, hence the two moves in a row.
// No Settle is needed, since flags are compared here and not log times.
TEST(PropToggles, BedTwoIsWhereTheFlagSaysAndOnlyThere) {
  Harness h;
  auto before = Flags(h);
  h.Call("PushButton_Room08Bed2Move");
  EXPECT_TRUE(h.gm().Flog_Event04_1);
  h.Call("PushButton_Room08Bed2Start");
  EXPECT_FALSE(h.gm().Flog_Event04_1);
  h.Call("PushButton_Room08Bed2Move");
  h.Call("PushButton_Room08Bed2Move");  // twice the same way: still aside
  EXPECT_TRUE(h.gm().Flog_Event04_1);
  // The bed was last moved aside, so its flag is now true. Putting it back by hand lets the whole
  // vector be compared with the first snapshot, where any difference left must come from another
  // flag.
  h.gm().Flog_Event04_1 = false;
  EXPECT_EQ(Flags(h), before) << "no other flag moves";
  // The other toggles keep no flag.
  for (const ToggleCase& c : kToggles)
    if (std::string(c.there) != "PushButton_Room08Bed2Move") h.Call(c.there);
  // The move of bed 2 was left out of the loop because it does set a flag. The snapshot still
  // holds for the other fifteen rows, which are pressed in the forward direction.
  EXPECT_EQ(Flags(h), before);
}

// Each case plays its presses in order on a fresh harness and looks at the charm after the last
// one. Opening shows it and closing hides it again as long as Flog_Item06 is false. Once the flag
// is set, not even a second opening brings it back.
TEST(PropToggles, BedOneShowsTheCharmUntilItIsTaken) {
  struct Case {
    bool taken;
    Lines presses;
    bool charmShown;
  };
  const Case kCases[] = {
      {false, {"PushButton_Room08Bed1Open"}, true},
      {false, {"PushButton_Room08Bed1Open", "PushButton_Room08Bed1Close"}, false},
      {false, {"PushButton_Room08Bed1Open", "PushButton_Room08Bed1Close", "PushButton_Room08Bed1Open"}, true},
      {true, {"PushButton_Room08Bed1Open"}, false},
      {true, {"PushButton_Room08Bed1Open", "PushButton_Room08Bed1Close", "PushButton_Room08Bed1Open"}, false},
  };
  for (const Case& c : kCases) {
    Harness h;
    h.gm().Flog_Item06 = c.taken;
    for (const auto& p : c.presses) h.Call(p);
    EXPECT_EQ(h.ActiveSelf("room08Item06"), c.charmShown) << c.taken << " " << c.presses.size();
  }
  // Taken: closing the bed leaves the charm's object alone.
  Harness h;
  h.gm().Flog_Item06 = true;
  h.Call("PushButton_Room08Bed1Open");
  // Drops what opening the bed logged, so that the count below concerns the closing press alone.
  h.Take();
  h.Call("PushButton_Room08Bed1Close");
  auto lines = h.Take({"SetShown"});
  // Searches for the object's name instead of a full line, so a SetShown with either true or false
  // would count.
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("room08Item06") != std::string::npos; }),
      0);
}

// The exact order of the lines is part of the test, and the computers differ in it: computer 1
// hides its switch before showing the monitor, computer 3 shows the monitor first. The two Pass1
// handlers add no power sound, just the panel with the dials and the ui_view sound.
TEST(PropComputers, SwitchOnForGoodAndTheEntryScreenOpensTheDials) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Room02PC1");
  h.Call("PushButton_Room02PC1Pass1");
  h.Call("PushButton_Room02PC2");
  h.Call("PushButton_Room02PC3");
  h.Call("PushButton_Room02PC3Pass1");
  h.Call("PushButton_Room02PC4");
  EXPECT_EQ(h.Take({"SetShown", "PlaySe"}),
            (Lines{"1.600 SetShown cutInAns06PCButton1 false", "1.600 SetShown cutInAns06PC1ON true",
                   "1.600 SetShown cutInAns06PCMonitor0 true", "1.600 PlaySe SE_Obj[5] obj_05",
                   "1.600 SetShown cutInAns06_Button true",    "1.600 PlaySe SE_UI[2] ui_view",
                   "1.600 SetShown cutInAns06PCButton2 false", "1.600 SetShown cutInAns06PC2ON true",
                   "1.600 SetShown cutInAns06PCMonitor2 true", "1.600 PlaySe SE_Obj[5] obj_05",
                   "1.600 SetShown cutInAns07PCMonitor0 true", "1.600 SetShown cutInAns07PCButton1 false",
                   "1.600 SetShown cutInAns07PC3ON true",      "1.600 PlaySe SE_Obj[5] obj_05",
                   "1.600 SetShown cutInAns07_Button true",    "1.600 PlaySe SE_UI[2] ui_view",
                   "1.600 SetShown cutInAns07PCButton2 false", "1.600 SetShown cutInAns07PC4ON true",
                   "1.600 SetShown cutInAns07PCMonitor2 true", "1.600 PlaySe SE_Obj[5] obj_05"}));
}

// Where the test above runs handlers directly, this one presses real buttons, so it also checks
// what the player can reach. The way in has a fixed order: desk, computer switch, entry screen,
// dials. Pressing ahead of that order must be refused.
TEST(PropComputers, InTheSceneTheDialsAreReachedOnlyThroughTheComputer) {
  Harness h;
  h.Settle();
  PastTutorial(h);
  h.Call("PushButton_Room02Desk01");
  EXPECT_NE(Use(h, "PushButton_Ans6_1"), "") << "dials hidden before the computer runs";
  EXPECT_NE(Use(h, "PushButton_Room02PC1Pass1"), "");
  EXPECT_EQ(Use(h, "PushButton_Room02PC1"), "");
  EXPECT_NE(Use(h, "PushButton_Room02PC1"), "") << "the switch is gone once on";
  EXPECT_EQ(Use(h, "PushButton_Room02PC1Pass1"), "");
  EXPECT_EQ(Use(h, "PushButton_Ans6_1"), "");
  // Closing the close-up hides the dial panel; reopened, computer 1 is still on and the entry
  // screen is needed again.
  h.Force("cutInAns06_Button", false);
  // The close-up is closed by hand after its dial panel. The objects of the running computer are
  // left as they are, which is what the check after reopening relies on.
  h.Force("cutInAns06_01", false);
  h.Call("PushButton_Room02Desk01");
  EXPECT_TRUE(h.Shown("cutInAns06PC1ON"));
  EXPECT_NE(Use(h, "PushButton_Ans6_1"), "");
  EXPECT_EQ(Use(h, "PushButton_Room02PC1Pass1"), "");
  EXPECT_EQ(Use(h, "PushButton_Ans6_1"), "");
}

// One prop that uncovers a fragment: fresh holds the log of a press while the fragment is still
// there, done the log after its flag is set. For the bag, which has no flag to test, both lists
// are the same.
struct RevealCase {
  const char* handler;
  bool kakera::GameManager::*taken;  // nullptr: the bag tests nothing
  Lines fresh, done;
};

// The three props answer differently once the fragment is taken. The air conditioner hides it
// again and plays the refusing sound, the rack only plays that sound, and the bag repeats its
// reveal.
TEST(PropReveals, AFragmentShowsOnEveryPressUntilTaken) {
  const RevealCase kCases[] = {
      {"PushButton_Room02AirCon01",
       &kakera::GameManager::Flog_Kakera09,
       {"1.600 PlaySe SE_Obj[1] obj_01", "1.600 SetShown room02Kakera09 true"},
       {"1.600 SetShown room02Kakera09 false", "1.600 PlaySe SE_UI[5] ui_refuse"}},
      {"PushButton_Kakera02Rack01",
       &kakera::GameManager::Flog_Kakera02,
       {"1.600 SetShown room03Kakera02 true", "1.600 FireTrigger room03Kakera02 Kakera02Drop",
        "1.600 PlaySe SE_Obj[10] obj_10"},
       {"1.600 PlaySe SE_UI[5] ui_refuse"}},
      {"PushButton_Room06Bag01",
       nullptr,
       {"1.600 SetShown room06Bag01 false", "1.600 SetShown room06Kakera05 true", "1.600 PlaySe SE_Obj[14] obj_14"},
       {"1.600 SetShown room06Bag01 false", "1.600 SetShown room06Kakera05 true", "1.600 PlaySe SE_Obj[14] obj_14"}},
  };
  const Lines ops = {"SetShown", "PlaySe", "FireTrigger", "Schedule"};
  for (const RevealCase& c : kCases) {
    SCOPED_TRACE(c.handler);
    Harness h;
    h.Settle();
    auto before = Flags(h);
    h.Call(c.handler);
    EXPECT_EQ(h.Take(ops), c.fresh);
    h.Call(c.handler);  // again before it is taken: revealed again
    EXPECT_EQ(h.Take(ops), c.fresh);
    EXPECT_EQ(Flags(h), before) << "a reveal sets no flag";
    // Setting the flag stands in for the pickup. The call and member access bind more tightly than
    // the pointer-to-member operator, so this reads as (h.gm()).*(c.taken). The null test must
    // come first, as the bag has no member to point at.
    if (c.taken) h.gm().*c.taken = true;
    h.Call(c.handler);
    EXPECT_EQ(h.Take(ops), c.done);
  }
  Harness h;  // the rack replays the drop on the fragment itself
  h.Call("PushButton_Kakera02Rack01");
  h.Call("PushButton_Kakera02Rack01");
  // The search runs over the raw output, where the object and the trigger appear as named fields.
  // This proves that the trigger goes to the fragment and not to the rack that was pressed.
  const std::string raw = h.out.str(), drop = R"("op":"FireTrigger","obj":"room03Kakera02","trigger":"Kakera02Drop")";
  std::size_t n = 0;
  // Moving on by one character after each hit is enough to find the next one, and the loop ends at
  // npos. Two presses must give two triggers.
  for (auto at = raw.find(drop); at != std::string::npos; at = raw.find(drop, at + 1)) ++n;
  EXPECT_EQ(n, 2u);
}

// Opening the box changes the close-up and the room view in one press, with a sound for each half.
// The inner box needs a second press, which sets its flag at once but removes the box later.
TEST(PropRoom05Boxes, LeftBoxOpensAndItsInnerBoxGoesAwayHalfASecondLater) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Hint16BoxL01");
  EXPECT_EQ(h.Take({"SetShown", "PlaySe"}),
            (Lines{"1.600 PlaySe SE_Obj[13] obj_13", "1.600 SetShown cutInHint16_BoxL02 false",
                   "1.600 SetShown cutInHint16_BoxL02Open true", "1.600 SetShown room05BoxL01 false",
                   "1.600 SetShown room05BoxLOpen01 true", "1.600 PlaySe SE_Obj[2] obj_02"}));
  h.Call("PushButton_Room05BoxL2Off");
  EXPECT_TRUE(h.gm().Flog_Event01_01);
  // The removal is due at 1.6 + 0.5 = 2.1 s, and this wait runs to 2.2 s. Until then the emptying
  // clip plays, and only the delayed step hides the box and shows the button behind it.
  h.Wait(0.6);
  EXPECT_EQ(h.Take({"PlayClip", "PlaySe", "Schedule", "Invoke", "SetShown"}),
            (Lines{"1.600 PlayClip room05BoxLOpen02", "1.600 PlaySe SE_Obj[13] obj_13",
                   "1.600 Schedule GameManager.Room05BoxL2Off 0.5", "2.100 Invoke GameManager.Room05BoxL2Off",
                   "2.100 SetShown room05BoxLOpen02 false", "2.100 SetShown room05BoxLButton01 true"}));
  // The left box must not set the flag that belongs to the right one. The next test checks the
  // reverse.
  EXPECT_FALSE(h.gm().Flog_Event01_02);
}

TEST(PropRoom05Boxes, RightBoxAfterItsLock) {
  Harness h;
  h.Settle();
  // Calls the step that follows the solved lock directly, so the puzzle does not have to be
  // played. Its log lines are dropped below, as the comparison is about the two presses that come
  // after it.
  h.Call("DelayAns16Correct");
  EXPECT_TRUE(h.Shown("room05BoxR02")) << "the inner box shows once the lock opened the outer one";
  h.Take();
  h.Call("PushButton_Room05Event01");
  h.Call("PushButton_Room05BoxR2Off");
  EXPECT_TRUE(h.gm().Flog_Event01_02);
  h.Wait(0.6);
  EXPECT_EQ(h.Take({"PlayClip", "PlaySe", "Schedule", "Invoke", "SetShown"}),
            (Lines{"1.600 PlaySe SE_Obj[13] obj_13", "1.600 SetShown room05BoxR02 false",
                   "1.600 SetShown room05BoxROpen02 true", "1.600 PlayClip room05BoxROpen02",
                   "1.600 PlaySe SE_Obj[13] obj_13", "1.600 Schedule GameManager.Room05BoxR2Off 0.5",
                   "2.100 Invoke GameManager.Room05BoxR2Off", "2.100 SetShown room05BoxROpen02 false",
                   "2.100 SetShown room05BoxRButton01 true"}));
  EXPECT_FALSE(h.gm().Flog_Event01_01);
}

// The order matters, as the tests pick entries by index: the clock at 0 is kept for last in one
// test, and the two entries at 5 and 6 are the late pair in others.
const char* const kRoom06[] = {"PushButton_Room06Clock01", "PushButton_Room06Map01",  "PushButton_Room06Box01",
                               "PushButton_Room06Books01", "PushButton_Room06CapL01", "PushButton_Room06CapR01",
                               "PushButton_Room06Camera01"};

// Every press swaps one object, sets its flag and schedules the same check half a second later.
// The check does nothing until it finds all seven flags set, so the event completes whatever the
// order of the presses.
TEST(PropRoom06Event, EachObjectChangesOnceAndTheSeventhCompletesOnTime) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Room06Map01");
  EXPECT_EQ(h.Take({"SetShown", "Schedule", "PlaySe"}),
            (Lines{"1.600 SetShown room06Map01 false", "1.600 SetShown room06Map02 true",
                   "1.600 Schedule GameManager.Room06EventEnd 0.5", "1.600 PlaySe SE_UI[3] ui_close"}));
  EXPECT_TRUE(h.gm().Flog_Ev2_2);
  // The rest but the clock, in reverse order, with a long pause: each check finds one missing.
  for (int k = 6; k >= 2; --k) h.Call(kRoom06[k]);
  // Map and the five others were pressed at 1.6 s, so six checks come due at 2.1 s. Waiting until
  // 3.6 s lets them all run while the clock is still missing.
  h.Wait(2);
  auto idle = h.Take({"Invoke", "PlaySe"});
  EXPECT_EQ(std::count(idle.begin(), idle.end(), "2.100 Invoke GameManager.Room06EventEnd"), 6);
  // The chime on SE_UI[6] marks a completion, so its absence shows that none of the six checks
  // went further.
  EXPECT_EQ(std::count_if(idle.begin(), idle.end(), [](auto& l) { return l.find("SE_UI[6]") != std::string::npos; }),
            0);
  EXPECT_TRUE(h.ActiveSelf("room06CarryOpen01"));
  EXPECT_FALSE(h.gm().Flog_Event02);
  h.Call("PushButton_Room06Clock01");
  h.Take();
  // The clock is pressed at 3.6 s. Its check completes the event at 4.1 s and schedules the
  // suitcase step 0.4 s later, at 4.5 s. The wait ends at 4.6 s and so covers both.
  h.Wait(1);
  EXPECT_EQ(h.Take({"Invoke", "SetShown", "PlaySe", "Schedule"}),
            (Lines{"4.100 Invoke GameManager.Room06EventEnd", "4.100 PlaySe SE_UI[6] chime_correct",
                   "4.100 SetShown room06CarryOpen01 false", "4.100 SetShown room06CarryClose01 true",
                   "4.100 Schedule GameManager.EventHint0304 0.4", "4.500 Invoke GameManager.EventHint0304",
                   "4.500 PlaySe SE_Obj[13] obj_13", "4.500 SetShown room06CarryClose01 false",
                   "4.500 SetShown room06CarryStand01 true", "4.500 SetShown room06Kakera11 true"}));
  EXPECT_TRUE(h.gm().Flog_Event02);
  for (const char* o : {"room06Clock02", "room06Map02", "room06Box02", "room06Books02", "room06CapL02", "room06CapR02",
                        "room06Camera02"})
    EXPECT_TRUE(h.ActiveSelf(o)) << o;
}

// Leaves out a different object each time, which shows that every one of the seven flags is
// tested. The wait of 1.5 s is longer than the 0.5 + 0.4 s a completion would take, so a wrong one
// would have shown its result by then.
TEST(PropRoom06Event, AnySixAreNotEnough) {
  for (int left = 0; left < 7; ++left) {
    Harness h;
    for (int k = 0; k < 7; ++k)
      if (k != left) h.Call(kRoom06[k]);
    h.Wait(1.5);
    EXPECT_FALSE(h.gm().Flog_Event02) << kRoom06[left] << " not pressed";
    EXPECT_TRUE(h.ActiveSelf("room06CarryOpen01"));
    EXPECT_FALSE(h.ActiveSelf("room06Kakera11"));
  }
}

TEST(PropRoom06Event, TheLastTwoWithinHalfASecondCompleteItTwice) {
  Harness h;
  h.Settle();
  for (int k = 0; k < 5; ++k) h.Call(kRoom06[k]);
  // Lets the first five checks run and find nothing complete, so that just those of the last two
  // presses are still to come.
  h.Wait(1);
  h.Call(kRoom06[5]);
  h.Wait(0.2);
  h.Call(kRoom06[6]);
  h.Take();
  // The last presses fall at 2.6 s and 2.8 s, and their checks at 3.1 s and 3.3 s both find seven
  // flags set. Each completes the event and schedules its own suitcase step, at 3.5 s and 3.7 s.
  // The second pass repeats the same sounds and SetShown lines, and the room ends as it would
  // after one pass.
  h.Wait(1.5);
  auto lines = h.Take({"Invoke", "PlaySe", "SetShown"});
  EXPECT_EQ(lines, (Lines{"3.100 Invoke GameManager.Room06EventEnd", "3.100 PlaySe SE_UI[6] chime_correct",
                          "3.100 SetShown room06CarryOpen01 false", "3.100 SetShown room06CarryClose01 true",
                          "3.300 Invoke GameManager.Room06EventEnd", "3.300 PlaySe SE_UI[6] chime_correct",
                          "3.300 SetShown room06CarryOpen01 false", "3.300 SetShown room06CarryClose01 true",
                          "3.500 Invoke GameManager.EventHint0304", "3.500 PlaySe SE_Obj[13] obj_13",
                          "3.500 SetShown room06CarryClose01 false", "3.500 SetShown room06CarryStand01 true",
                          "3.500 SetShown room06Kakera11 true", "3.700 Invoke GameManager.EventHint0304",
                          "3.700 PlaySe SE_Obj[13] obj_13", "3.700 SetShown room06CarryClose01 false",
                          "3.700 SetShown room06CarryStand01 true", "3.700 SetShown room06Kakera11 true"}));
  EXPECT_TRUE(h.gm().Flog_Event02);
  EXPECT_TRUE(h.ActiveSelf("room06CarryStand01"));
  EXPECT_FALSE(h.ActiveSelf("room06CarryClose01"));
}

// The player takes the fragment between two runs of a doubled step: with the fragment's own
// pickup where this build has it, else by what that pickup leaves behind.
void TakeFragment(Harness& h, const std::string& pickup, const std::string& object, bool kakera::GameManager::*taken) {
  // A registered pickup handler runs for real. Otherwise the two effects that matter to the
  // callers are made by hand: the object is hidden and its flag is set.
  if (Registered(h, pickup)) return h.Call(pickup);
  h.Force(object, false);
  h.gm().*taken = true;
}

// There is no Settle here, so the clock starts at 0. The last two presses come at 1.0 s and 1.2 s,
// each followed by 0.5 s to the check and 0.4 s to the suitcase step.
TEST(PropRoom06Event, ADoubledCompletionLeavesATakenFragmentTaken) {
  Harness h;
  for (int k = 0; k < 5; ++k) h.Call(kRoom06[k]);
  h.Wait(1);
  h.Call(kRoom06[5]);
  h.Wait(0.2);
  h.Call(kRoom06[6]);
  h.Wait(0.8);  // the first completion has shown fragment 11 at 1.9 s, the second comes at 2.1 s
  // Asserted, because taking a fragment that is not yet shown would make the rest of the test
  // meaningless.
  ASSERT_TRUE(h.ActiveSelf("room06Kakera11"));
  TakeFragment(h, "PushButton_Room06Kakera11", "room06Kakera11", &kakera::GameManager::Flog_Kakera11);
  h.Take();
  h.Wait(0.5);
  auto lines = h.Take({"Invoke", "SetShown"});
  // Without this count the check below could pass simply because the second run had not happened
  // yet.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "2.100 Invoke GameManager.EventHint0304"), 1) << "the second run";
  EXPECT_FALSE(h.ActiveSelf("room06Kakera11"));
  EXPECT_TRUE(h.ActiveSelf("room06CarryStand01"));
  EXPECT_TRUE(h.gm().Flog_Event02);
}

TEST(PropOneWay, BoxGlassAndScoop) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Hint18BoxOpen01");
  h.Call("PushButton_TopRackGlass01");
  h.Call("PushButton_Room10Scoop01");
  // The box press changes the close-up and the room together, five objects in all, and plays its
  // sound last. The glass plays its sound first, then goes from the close-up to the room. Three
  // presses in a row therefore give one list whose order shows where each begins.
  EXPECT_EQ(h.Take({"SetShown", "PlaySe"}),
            (Lines{"1.600 SetShown cutInHint18_BoxClose01 false", "1.600 SetShown cutInHint18_BoxOpen01 true",
                   "1.600 SetShown cutInHint18_Objects01 true", "1.600 SetShown room07Hint18_Obj01 true",
                   "1.600 SetShown room07BoxOpen01 false", "1.600 PlaySe SE_Obj[2] obj_02",
                   "1.600 PlaySe SE_Obj[2] obj_02", "1.600 SetShown cutInEvent05_Glass01 false",
                   "1.600 SetShown room09Glass01 true", "1.600 SetShown cutInAns26_Scoop01 false",
                   "1.600 SetShown cutInAns26_Hint27_2 true", "1.600 PlaySe SE_UI[17] scoop_click"}));
  EXPECT_TRUE(h.gm().Flog_Event05);
}

TEST(PropGrass, EachTuftIsCutOnceAndAlone) {
  Harness h;
  h.Settle();
  auto before = Flags(h);
  for (int k = 1; k <= 5; ++k) {
    const std::string n = "0" + std::to_string(k);
    h.Call("PushButton_Room10Event09_" + n);
    EXPECT_EQ(h.Take({"SetShown", "PlaySe", "Schedule"}),
              (Lines{"1.600 PlaySe SE_Obj[26] obj_26", "1.600 SetShown room10Grass" + n + " false",
                     "1.600 SetShown room10GrassCut" + n + " true"}));
    // After tuft k is cut, tufts 1 to k must be cut and the later ones still standing. With k = 2,
    // Grass01 and Grass02 are hidden while 03 to 05 are shown, and the cut looks are the other way
    // round.
    for (int j = 1; j <= 5; ++j) {
      const std::string m = "0" + std::to_string(j);
      EXPECT_EQ(h.ActiveSelf("room10Grass" + m), j > k) << k << " " << j;
      EXPECT_EQ(h.ActiveSelf("room10GrassCut" + m), j <= k) << k << " " << j;
    }
  }
  EXPECT_EQ(Flags(h), before);
  // The tuft carries its own button, so a cut tuft cannot be pressed again.
  PastTutorial(h);
  // Use finds a button by what is on screen, so room 10 has to be displayed first. Without that
  // the press would be refused for the wrong reason.
  h.gm().RoomNo = 10;
  h.gm().DisplayRoom();
  EXPECT_NE(Use(h, "PushButton_Room10Event09_03"), "");
}

// The crow must be chased through its places in turn. Each press hides it where it sits and starts
// a move of 0.5 s, and only the delayed step shows it at the next place. The presses are asserted
// because each one needs the result of the one before.
TEST(PropCrow, ThreePressesAtThreePlacesThenFragmentSixteen) {
  Harness h;
  h.Settle();
  PastTutorial(h);
  h.gm().RoomNo = 11;
  h.gm().DisplayRoom();
  h.Take();
  ASSERT_EQ(Use(h, "PushButton_Room11Crow01"), "");
  EXPECT_NE(Use(h, "PushButton_Room11Crow02"), "") << "not there yet";
  // The wait ends exactly when the move is due, at 2.1 s, and the step has run by then, as the
  // next press shows.
  h.Wait(0.5);
  ASSERT_EQ(Use(h, "PushButton_Room11Crow02"), "");
  h.Wait(0.5);
  ASSERT_EQ(Use(h, "PushButton_Room11Crow03"), "");
  h.Wait(0.5);
  EXPECT_EQ(h.Take({"Invoke", "SetShown", "PlaySe", "Schedule", "PlayClip"}),
            (Lines{"1.600 PlaySe SE_Obj[28] obj_28",
                   "1.600 SetShown room11Crow01 false",
                   "1.600 SetShown room11Crow01Move01 true",
                   "1.600 Schedule GameManager.Room11CrowMove01 0.5",
                   "2.100 Invoke GameManager.Room11CrowMove01",
                   "2.100 PlaySe SE_Obj[27] obj_27",
                   "2.100 SetShown room11Crow02 true",
                   "2.100 SetShown room11Crow01Move01 false",
                   "2.100 PlaySe SE_Obj[28] obj_28",
                   "2.100 SetShown room11Crow02 false",
                   "2.100 SetShown room11Crow02Move01 true",
                   "2.100 Schedule GameManager.Room11CrowMove02 0.5",
                   "2.600 Invoke GameManager.Room11CrowMove02",
                   "2.600 PlaySe SE_Obj[27] obj_27",
                   "2.600 SetShown room11Crow03 true",
                   "2.600 SetShown room11Crow02Move01 false",
                   "2.600 PlaySe SE_Obj[27] obj_27",
                   "2.600 PlayClip room11Crow03",
                   "2.600 Schedule GameManager.Room11Crow03Off 0.5",
                   "3.100 Invoke GameManager.Room11Crow03Off",
                   "3.100 PlaySe SE_Obj[28] obj_28",
                   "3.100 PlaySe SE_UI[18] stone_click",
                   "3.100 SetShown room11Crow03 false",
                   "3.100 SetShown room11Kakera16 true"}));
  EXPECT_TRUE(h.Shown("room11Kakera16"));
  EXPECT_NE(Use(h, "PushButton_Room11Crow03"), "") << "driven off for good";
}

// The button stays usable while the crow flies off, so a second press schedules the last step
// again. With presses at 2.6 s and 2.8 s it runs at 3.1 s and 3.3 s, and the repeat must do no
// harm.
TEST(PropCrow, ASecondPressWhileItFliesOffRepeatsTheOffStep) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Room11Crow01");
  h.Wait(0.5);
  h.Call("PushButton_Room11Crow02");
  h.Wait(0.5);
  h.Call("PushButton_Room11Crow03");
  h.Wait(0.2);
  h.Call("PushButton_Room11Crow03");
  h.Take();
  h.Wait(0.6);
  EXPECT_EQ(h.Take({"Invoke", "SetShown", "PlaySe"}),
            (Lines{"3.100 Invoke GameManager.Room11Crow03Off", "3.100 PlaySe SE_Obj[28] obj_28",
                   "3.100 PlaySe SE_UI[18] stone_click", "3.100 SetShown room11Crow03 false",
                   "3.100 SetShown room11Kakera16 true", "3.300 Invoke GameManager.Room11Crow03Off",
                   "3.300 PlaySe SE_Obj[28] obj_28", "3.300 PlaySe SE_UI[18] stone_click",
                   "3.300 SetShown room11Crow03 false", "3.300 SetShown room11Kakera16 true"}));
  // Taken between the two off-steps, the fragment stays taken.
  Harness t;
  // Calls the delayed moves directly instead of waiting for them, which brings the crow to its
  // third place with the clock still at 0.
  for (const char* p : {"PushButton_Room11Crow01", "Room11CrowMove01", "PushButton_Room11Crow02", "Room11CrowMove02"})
    t.Call(p);
  t.Call("PushButton_Room11Crow03");
  t.Wait(0.2);
  t.Call("PushButton_Room11Crow03");
  // The two off-steps are due at 0.5 s and 0.7 s. This wait goes from 0.2 s to 0.55 s, so the
  // fragment is out and can be taken before the second step, which the next wait to 0.85 s then
  // covers.
  t.Wait(0.35);
  ASSERT_TRUE(t.ActiveSelf("room11Kakera16"));
  TakeFragment(t, "PushButton_Room11Kakera16", "room11Kakera16", &kakera::GameManager::Flog_Kakera16);
  t.Take();
  t.Wait(0.3);
  auto invokes = t.Take({"Invoke"});
  EXPECT_EQ(std::count_if(invokes.begin(), invokes.end(),
                          [](const std::string& l) { return l.find("Room11Crow03Off") != std::string::npos; }),
            1);
  EXPECT_FALSE(t.ActiveSelf("room11Kakera16"));
  EXPECT_FALSE(t.ActiveSelf("room11Crow03"));
}

// Lock 29 sets Flog_Room12 but must leave rack 12 standing in both views. The rack goes when the
// gate of room 11 is pressed, and that button can be used only after lock 28.
TEST(PropGate, TheGateNotLockTwentyNineUncoversRackTwelve) {
  Harness h;
  h.Settle();
  h.Call("DelayAns29Correct");
  h.Wait(1);
  EXPECT_TRUE(h.gm().Flog_Room12);
  EXPECT_TRUE(h.ActiveSelf("room01BS_Rack12"));
  EXPECT_TRUE(h.ActiveSelf("cutInUse09_Rack12"));
  PastTutorial(h);
  h.gm().RoomNo = 11;
  h.gm().DisplayRoom();
  EXPECT_NE(Use(h, "PushButton_Room11Door01"), "") << "no gate button before lock Ans28";
  // Room 11 is already on screen, and no second DisplayRoom follows: the step itself has to bring
  // up the gate's button.
  h.Call("DelayAns28Correct");
  h.Wait(1);
  h.Take();
  ASSERT_EQ(Use(h, "PushButton_Room11Door01"), "");
  EXPECT_EQ(h.Take({"SetShown", "PlaySe"}),
            (Lines{"3.600 SetShown room11Gate01 false", "3.600 SetShown room11Gate02 true",
                   "3.600 SetShown room01BS_Rack12 false", "3.600 SetShown cutInUse09_Rack12 false",
                   "3.600 PlaySe SE_Obj[2] obj_02"}));
  EXPECT_NE(Use(h, "PushButton_Room11Door01"), "") << "the open gate withdraws its button";
}

// The bookshelf of room 1: each rack goes with the step that makes its room reachable (rack 12:
// the gate of room 11), and with nothing else.
struct Rack {
  // The number of the rack that must go, from 1 to 12, matching the suffix of the object names.
  int nn;
  const char* handler;
};

// Checks the whole shelf, not just the one rack, so a step that took a neighbour as well would
// fail. The room view is checked for racks 1 to 12 and the close-up from 2, as it has no rack 01.
// Passing 0 matches no rack and so demands that the full shelf is shown.
void ExpectOnlyRackGone(Harness& h, int nn) {
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(h.ActiveSelf("room01BS_Rack" + Two(k)), k != nn) << "room view, rack " << k;
    if (k > 1) {
      EXPECT_EQ(h.ActiveSelf("cutInUse09_Rack" + Two(k)), k != nn) << "close-up, rack " << k;
    }
  }
}

TEST(PropBookshelf, ANewGameShowsEveryRack) {
  Harness h;
  // Find returns -1 for an unknown name. This backs the k > 1 test above: if the close-up gained a
  // rack 01, the helper would have to check it too.
  EXPECT_EQ(h.engine->scene().Find("cutInUse09_Rack01"), -1) << "the close-up has no rack 01";
  ExpectOnlyRackGone(h, 0);
}

TEST(PropBookshelf, LocksAndTheGateTakeOnlyTheirOwnRack) {
  const Rack kRacks[] = {
      {2, "DelayAns01Correct"},  {3, "DelayAns02Correct"},        {4, "DelayAns05Correct"}, {6, "DelayAns08Correct"},
      {7, "DelayAns10Correct"},  {8, "DelayAns14Correct"},        {9, "DelayAns17Correct"}, {10, "DelayAns22Correct"},
      {11, "DelayAns27Correct"}, {12, "PushButton_Room11Door01"},
  };
  for (const Rack& r : kRacks) {
    SCOPED_TRACE(r.handler);
    // A new harness for each row, so every step acts on a full shelf and no rack removed earlier
    // can blur the result.
    Harness h;
    h.Call(r.handler);
    h.Wait(1.5);  // with the follow-ups of the step
    ExpectOnlyRackGone(h, r.nn);
  }
}

// Covers racks 1 and 5, which the test above leaves out. Rack 1 is listed twice because the
// tutorial can be played to its end or skipped, and both ways must take it.
TEST(PropBookshelf, TheTutorialAndItemOneTakeTheirRack) {
  const Rack kRacks[] = {{1, "Tutorial_Chara01_03"}, {1, "TutorialSkipStart"}, {5, "Use01MagicalSteck01"}};
  Lines missing;
  for (const Rack& r : kRacks) {
    SCOPED_TRACE(r.handler);
    Harness h;
    if (!Registered(h, r.handler)) {
      missing.push_back(r.handler);
      continue;
    }
    h.Call(r.handler);
    h.Wait(1.5);
    ExpectOnlyRackGone(h, r.nn);
  }
  // The skip comes after the loop, so the steps that are registered have been checked by then.
  // GTEST_SKIP leaves the test at once, which is why the names are gathered first.
  if (!missing.empty()) {
    std::string names;
    for (const auto& m : missing) names += " " + m;
    GTEST_SKIP() << "these steps come with the tutorial and the item uses; not in this build:" << names;
  }
}

// There is no Settle and no press: this is the scene as the harness builds it. Other tests rely on
// these looks as their starting point, so a failure here can explain failures elsewhere.
TEST(PropScene, ANewGameStartsWithTheFirstLooks) {
  Harness h;
  const char* shown[] = {"room06Clock01",       "room06Map01",          "room06Box01",
                         "room06Books01",       "room06CapL01",         "room06CapR01",
                         "room06Camera01",      "room06CarryOpen01",    "room06Bag01",
                         "cutInAns06PCButton1", "cutInAns06PCButton2",  "cutInAns07PCButton1",
                         "cutInAns07PCButton2", "room05BoxL01",         "room05BoxR01",
                         "room05BoxR02",        "cutInHint16_BoxL02",   "cutInHint18_BoxClose01",
                         "room07BoxOpen01",     "cutInEvent05_Glass01", "cutInAns26_Scoop01",
                         "room10Grass01",       "room10Grass05",        "room11Gate01",
                         "room11Crow01",        "room08Bed2Start01",    "room08Bed1Close01",
                         "room08CurtainClose01"};
  const char* hidden[] = {
      "room06Clock02",      "room06Camera02",         "cutInAns06PC1ON",       "cutInAns06PCMonitor0",
      "cutInAns06_Button",  "cutInAns07PC3ON",        "cutInAns07PCMonitor0",  "cutInAns07_Button",
      "room05BoxLOpen01",   "room05BoxLOpen02",       "room05BoxROpen02",      "room05BoxLButton01",
      "room05BoxRButton01", "cutInHint16_BoxL02Open", "room06CarryClose01",    "room06CarryStand01",
      "room02Kakera09",     "room03Kakera02",         "room06Kakera05",        "room06Kakera11",
      "room01BS_Chara02",   "cutInUse09_Chara05",     "cutInHint18_BoxOpen01", "cutInHint18_Objects01",
      "room07Hint18_Obj01", "room09Glass01",          "cutInAns26_Hint27_2",   "room10GrassCut01",
      "room10GrassCut05",   "room11Gate02",           "room11GateButton01",    "room11Crow01Move01",
      "room11Crow02",       "room11Crow02Move01",     "room11Crow03",          "room11Kakera16",
      "room08Bed2Move01",   "room08Bed1Open01",       "room08CurtainOpen01"};
  for (const char* o : shown) EXPECT_TRUE(h.ActiveSelf(o)) << o;
  for (const char* o : hidden) EXPECT_FALSE(h.ActiveSelf(o)) << o;
  // The toggles' starting looks come from their own table, so a prop added there is checked here
  // too.
  for (const ToggleCase& c : kToggles) {
    for (const auto& o : c.first) EXPECT_TRUE(h.ActiveSelf(o)) << o;
    for (const auto& o : c.second) EXPECT_FALSE(h.ActiveSelf(o)) << o;
  }
}

TEST(PropScene, Room06ObjectsAndTheBagArePressedInTheRoom) {
  Harness h;
  h.Settle();
  PastTutorial(h);
  h.gm().RoomNo = 6;
  h.gm().DisplayRoom();
  for (const char* p : kRoom06) {
    EXPECT_EQ(Use(h, p), "") << p;
    // The first press replaces the object, and the second finds no button to hit. That is what
    // keeps a one-way prop from being pressed twice in play, as calling the handler directly would
    // still run it.
    EXPECT_NE(Use(h, p), "") << p << " changes once";
  }
  EXPECT_EQ(Use(h, "PushButton_Room06Bag01"), "");
  // Called directly, the bag's handler repeats its reveal on every call. In the room the bag
  // vanishes with the first press, so the player cannot get there.
  EXPECT_NE(Use(h, "PushButton_Room06Bag01"), "");
  // The presses take no game time, so the checks are due after 0.5 s and the suitcase step 0.4 s
  // after that. One second covers both, and the suitcase then stands and can be pressed.
  h.Wait(1);
  EXPECT_TRUE(h.Shown("room06Kakera11"));
  EXPECT_TRUE(h.Shown("room06Kakera05"));
  EXPECT_EQ(Use(h, "PushButton_Room06Carry03"), "") << "the standing suitcase opens its clue";
  EXPECT_TRUE(h.Shown("cutInItemHint0304_03"));
}

}  // namespace
