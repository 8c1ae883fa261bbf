// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "Harness.h"
#include "engine/FieldAccess.h"

using kakera::testing::Harness;
using namespace kakera::testing;
using Lines = std::vector<std::string>;

namespace {

// One row of expected results. EveryLockConfirmsThenOpensOnTime dials `want`, waits `d1` for the
// confirmation and `d2` more for the consequence, then checks the names listed here. An empty
// string or list means there is nothing of that kind to check.
struct LockCase {
  int n;
  std::vector<int> want;  // the combination from dial 0
  // Seconds: `d1` runs from the press that completes the combination to the confirmation, `d2`
  // from there to the consequence. Lock 1 confirms at 0.5 s and opens at 0.5 + 0.8 = 1.3 s.
  double d1, d2;
  std::vector<std::string> indicators;
  // Must still be false after the confirmation and true after the consequence. Lock 19 lists none,
  // since its flag is set by taking the item; ExtraButtonsOfTheCloseUps covers that.
  std::vector<std::string> flagsInOrder;  // set by the consequence
  // `rack` is a two-digit suffix that completes two node names: "02" stands for room01BS_Rack02
  // and cutInUse09_Rack02.
  std::string moveButton, rack;           // shown / hidden, "" for none
  std::string hidden;                     // the locked part the consequence hides
};

// The thirty locks as the puzzles are designed (combinations, delays, what each opens).
const LockCase kLocks[] = {
    {1,
     {2, 5, 4},
     0.5,
     0.8,
     {"ans01Correct"},
     {"Flog_Room02", "Flog_Ans01"},
     "moveButtonRoom01_R",
     "02",
     "cutInAns01Door01"},
    {2,
     {2, 0, 3, 5},
     0.5,
     0.8,
     {"ans02Correct"},
     {"Flog_Room03", "Flog_Ans02"},
     "moveButtonRoom01_L",
     "03",
     "room01doorL01"},
    {3, {1, 2, 4}, 0.5, 0.8, {"ans03Correct"}, {"Flog_Ans03"}, "", "", "cutInAns03Door01"},
    {4, {3, 6}, 0.5, 0.8, {"ans04Correct"}, {"Flog_Ans04"}, "", "", "cutInAns04Door01"},
    {5, {7, 3}, 0.5, 0.8, {"ans05Correct"}, {"Flog_Room04", "Flog_Ans05"}, "moveButtonRoom01_D", "04", "room01Floor01"},
    {6, {3, 5, 4}, 0.5, 0.8, {"ans06Correct"}, {"Flog_Ans06"}, "", "", "cutInAns06_Button"},
    {7, {5, 5, 3}, 0.5, 0.8, {"ans07Correct"}, {"Flog_Ans07"}, "", "", "cutInAns07PCMonitor0"},
    {8,
     {6, 3, 5},
     0.5,
     0.8,
     {"ans08Correct"},
     {"Flog_Room06", "Flog_Ans08"},
     "moveButtonRoom02_D",
     "06",
     "room02Floor01"},
    {9, {4, 2, 3}, 0.5, 0.8, {"ans09Correct"}, {"Flog_Ans09"}, "", "", "Hint09Button"},
    {10,
     {4, 3, 4},
     0.5,
     0.8,
     {"ans10Correct"},
     {"Flog_Room07", "Flog_Ans10"},
     "moveButtonRoom03_U",
     "07",
     "room03Ciling01"},
    {11, {2, 3, 1}, 0.5, 0.8, {"ans11Correct"}, {"Flog_Ans11"}, "", "", "cutInAns11_BlackBoard"},
    {12, {1, 2, 0, 3}, 0.5, 0.8, {"ans12LCorrect", "ans12RCorrect"}, {"Flog_Ans12"}, "", "", "Hint12Button"},
    {13, {4, 6, 2}, 0.5, 0.8, {"ans13LCorrect", "ans13RCorrect"}, {"Flog_Ans13"}, "", "", "Hint13Button"},
    {14,
     {2, 7, 6},
     0.5,
     0.8,
     {"ans14Correct"},
     {"Flog_Room08", "Flog_Ans14"},
     "moveButtonRoom04_L",
     "08",
     "room04doorL01"},
    {15, {6, 5, 3}, 0.5, 0.8, {"ans15Correct"}, {"Flog_Ans15"}, "", "", "cutInAns15_TVRack01"},
    {16, {3, 1, 2}, 0.5, 0.8, {"ans16Correct"}, {"Flog_Ans16"}, "", "", "room05BoxR01"},
    {17,
     {5, 3, 7},
     0.5,
     0.8,
     {"ans17Correct"},
     {"Flog_Room09", "Flog_Ans17"},
     "moveButtonRoom05_R",
     "09",
     "room05doorR01"},
    {18,
     {3, 1, 2},
     0.5,
     0.8,
     {"ans18Correct"},
     {"Flog_OutSideR1", "Flog_Ans18"},
     "moveButtonRoom06_R",
     "",
     "room06SideWind01"},
    {19, {2, 1, 3}, 0.5, 0.8, {"ans19Correct"}, {}, "", "", "cutInAns19_BoxClose01"},
    {20,
     {4, 5},
     0.5,
     0.8,
     {"ans20Correct"},
     {"Flog_OutSideL1", "Flog_Ans20"},
     "moveButtonRoom07_L",
     "",
     "room07SideWind01"},
    {21, {4, 3}, 0.5, 0.8, {"ans21Correct"}, {"Flog_Ans21"}, "", "", "cutInAns21_TableClose01"},
    {22,
     {5, 4, 2},
     0.5,
     0.8,
     {"ans22Correct"},
     {"Flog_Room10", "Flog_Ans22"},
     "moveButtonRoom08_D",
     "10",
     "room08DoorD01"},
    {24,
     {3, 1, 2},
     0.5,
     0.8,
     {"ans24Correct"},
     {"Flog_OutSideR3", "Flog_Ans24"},
     "moveButtonOutSideR02_U",
     "",
     "cutInAns24_Board01"},
    {25,
     {1, 4, 2},
     0.8,
     0.8,
     {"ans25Correct"},
     {"Flog_OutSideL3", "Flog_Ans25"},
     "moveButtonOutSideL02_D",
     "",
     "outSideL02_StairB01"},
    {26, {4, 3, 2}, 0.5, 0.8, {"ans26Correct"}, {"Flog_Ans26"}, "", "", "cutInAns26_Buttons"},
    {27,
     {4, 2, 1, 3},
     0.5,
     0.8,
     {"ans27Correct"},
     {"Flog_Room11", "Flog_Ans27"},
     "moveButtonRoom10_R",
     "11",
     "room10Door01"},
    {28, {3, 1, 2, 3}, 0.5, 0.8, {"ans28Correct"}, {"Flog_Ans28"}, "room11GateButton01", "", ""},
    {29,
     {1, 3, 5},
     0.5,
     0.8,
     {"ans29Correct"},
     {"Flog_Room12", "Flog_Ans29"},
     "moveButtonRoom11_R",
     "",
     "cutInAns29_GateDoor02"},
    {30, {5, 1, 2}, 0.5, 0.8, {"ans30Correct"}, {"Flog_Ans30"}, "", "", "cutInAns30_Close01"},
};

// Sets a combination by real presses on the dial buttons of the scene.
void Dial(Harness& h, int lock, const std::vector<int>& want, int first = 0) {
  // Presses are relative: each one moves a dial on by one, so `want` is reached only from dials
  // standing at 0. For lock 1, {2, 5, 4} presses _1 twice, _2 five times and _3 four times; a 0
  // presses nothing. `first` skips handlers: lock 23 with {3, 1} and first = 3 presses _4 three
  // times and _5 once.
  for (std::size_t d = 0; d < want.size(); ++d)
    for (int k = 0; k < want[d]; ++k)
      h.Call("PushButton_Ans" + std::to_string(lock) + "_" + std::to_string(first + d + 1));
}

// Checks both sides of each delay: the confirmation comes at `d1` with the flags still unset, and
// the consequence has come once `d2` is over too. Lock 23 is not in the table, as it has two
// answers and a test of its own.
TEST(DialLocks, EveryLockConfirmsThenOpensOnTime) {
  for (const LockCase& c : kLocks) {
    SCOPED_TRACE("Ans" + Two(c.n));
    // A new game for each lock, so that flags and hidden parts left by one row can't satisfy the
    // checks of the next.
    Harness h;
    h.Wait(0.1);
    Dial(h, c.n, c.want);
    // Drops the lines logged while dialling. The dial clicks are PlaySe lines too, so without this
    // `confirm[0]` would be a click and not the confirmation.
    h.Take();
    const double t0 = kakera::ToSeconds(h.engine->scene().now);
    // The extra 0.02 s carries the clock just past the deadline, while staying far short of the
    // consequence.
    h.Wait(c.d1 + 0.02);
    auto confirm = h.Take({"Invoke", "SetShown", "Schedule", "PlaySe"});
    char at[16];
    // Trace lines begin with the time in three decimals. With t0 at 0.1 and `d1` at 0.5 this
    // prints "0.600", and the five characters compared below are the whole time as long as it
    // stays under 10 s.
    std::snprintf(at, sizeof at, "%.3f", t0 + c.d1);
    ASSERT_FALSE(confirm.empty());
    EXPECT_EQ(confirm[0].substr(0, 5), std::string(at).substr(0, 5)) << confirm[0];
    for (const auto& ind : c.indicators) EXPECT_TRUE(h.ActiveSelf(ind)) << ind;
    EXPECT_NE(std::find_if(confirm.begin(), confirm.end(),
                           [](auto& l) { return l.find("PlaySe SE_UI[6]") != std::string::npos; }),
              confirm.end());
    for (const auto& f : c.flagsInOrder) EXPECT_FALSE(h.Flag(f)) << f << " before the consequence";
    // Counted from the last press this reaches d1 + d2 + 0.04 s, for lock 1 1.34 s against a
    // consequence due at 1.3 s.
    h.Wait(c.d2 + 0.02);
    for (const auto& f : c.flagsInOrder) EXPECT_TRUE(h.Flag(f)) << f;
    if (!c.moveButton.empty()) {
      EXPECT_TRUE(h.ActiveSelf(c.moveButton)) << c.moveButton;
    }
    if (!c.rack.empty()) {
      EXPECT_FALSE(h.ActiveSelf("room01BS_Rack" + c.rack));
      EXPECT_FALSE(h.ActiveSelf("cutInUse09_Rack" + c.rack));
    }
    if (!c.hidden.empty()) {
      EXPECT_FALSE(h.ActiveSelf(c.hidden)) << c.hidden;
    }
  }
}

TEST(DialLocks, DialsWrapShowTheirPictureAndSpareHandlersOnlyClick) {
  Harness h;
  h.Take();
  for (int k = 0; k < 5; ++k) h.Call("PushButton_Ans3_1");  // five values: back at 0
  EXPECT_EQ(h.gm().Ans03buttonNO[0], 0);
  auto lines = h.Take({"SetPicture", "PlaySe"});
  // The picture change is the last of the two kinds of line, so no click follows it.
  EXPECT_EQ(lines.back(), "0.000 SetPicture");
  EXPECT_EQ(h.engine->scene().nodes[h.gm().Ans03button_0[0].id].picture, h.gm().Ans03buttonPicture[0]);
  // Lock 4 has seven handlers but five value slots: handlers 6 and 7 click and nothing else.
  h.Call("PushButton_Ans4_6");
  h.Call("PushButton_Ans4_7");
  EXPECT_EQ(h.Take({"PlaySe", "SetPicture", "Schedule"}),
            (Lines{"0.000 PlaySe SE_UI[10] dial_click", "0.000 PlaySe SE_UI[10] dial_click"}));
  // All five slots are compared, so a spare handler that wrote to any of them would fail here; the
  // Schedule filter above likewise shows that it queued no test.
  EXPECT_EQ(h.gm().Ans04buttonNO, std::vector<int>(5, 0));
}

// The combination is completed once, by the fourth press of dial 3. The press of handler 6 leaves
// the tested dials as they are but queues a second test, which also finds them right.
TEST(DialLocks, OnlyTheTestedDialsCount_AndEveryPressRetests) {
  Harness h;
  Dial(h, 1, {0, 0, 0, 1, 2, 3});  // dials 3..5 are not part of the combination
  Dial(h, 1, {2, 5, 4});
  h.Call("PushButton_Ans1_6");  // an untested dial of a set lock queues one more run
  // Past 0.5 + 0.8 = 1.3 s, so both runs have reached their consequence.
  h.Wait(1.4);
  auto invokes = h.Take({"Invoke"});
  auto count = [&](const char* what) {
    return std::count_if(invokes.begin(), invokes.end(), [&](auto& l) { return l.find(what) != std::string::npos; });
  };
  EXPECT_EQ(count("Ans01_Correct00"), 2);
  EXPECT_EQ(count("DelayAns01Correct"), 2);
}

// Three separate games, one for each moment at which the dials can move: before the confirmation,
// between it and the consequence, and away and back again before the confirmation. The dials are
// read when the queued test runs, not when it is queued.
TEST(DialLocks, BrokenBeforeTheConfirmationNothingHappens_AfterItTheConsequenceStillRuns) {
  {
    Harness h;
    Dial(h, 1, {2, 5, 4});
    h.Wait(0.2);
    // Dial 1 goes from 2 to 3, so the test due at 0.5 s no longer finds 2, 5, 4.
    h.Call("PushButton_Ans1_1");  // turned away within 0.5 s
    h.Wait(2);
    EXPECT_FALSE(h.ActiveSelf("ans01Correct"));
    EXPECT_FALSE(h.gm().Flog_Ans01);
  }
  {
    Harness h;
    Dial(h, 1, {2, 5, 4});
    // 0.6 s lies between the confirmation at 0.5 s and the consequence at 1.3 s.
    h.Wait(0.6);
    h.Call("PushButton_Ans1_1");  // after the confirmation: the consequence runs anyway
    h.Wait(1);
    EXPECT_TRUE(h.gm().Flog_Ans01);
  }
  {
    Harness h;  // completed twice within 0.5 s: two full runs
    Dial(h, 1, {2, 5, 4});
    // Six presses are a full turn and bring dial 1 from 2 back to 2. No time passes between the
    // calls, so the tests queued by both completions fall due at 0.5 s and find the lock set.
    for (int k = 0; k < 6; ++k) h.Call("PushButton_Ans1_1");
    h.Take();
    h.Wait(1.5);
    auto lines = h.Take({"PlaySe"});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "0.500 PlaySe SE_UI[6] chime_correct"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "1.300 PlaySe SE_Obj[0] obj_00"), 2);
  }
}

// Handlers 1 to 3 turn half Y and handlers 4 and 5 half R. Each half hands out its own item, and
// the shared hint button goes once both are open.
TEST(DialLocks, TwoAnswerLockHandsOutBothItemsAndHidesItsHintAfterTheSecond) {
  Harness h;
  h.Settle();
  Dial(h, 23, {3, 1}, 3);  // half R first
  h.Wait(1.45);
  auto lines = h.Take({"Invoke"});
  // Settle ends at 1.6 s here, so the steps come 0.5 s after the last press, then 0.7 s, then 0.2
  // s later. This lock's second delay is 0.7 s, not the 0.8 s of the table.
  EXPECT_EQ(lines, (Lines{"2.100 Invoke GameManager.Ans23R_Correct00", "2.800 Invoke GameManager.DelayAns23RCorrect",
                          "3.000 Invoke GameManager.Ans23_Item04"}));
  EXPECT_TRUE(h.gm().Flog_Item04);
  h.Wait(0.2);
  EXPECT_TRUE(h.ActiveSelf("Hint23Button")) << "one case open: the hint stays";
  // Half R is spent: setting it again does nothing, while half Y still opens.
  h.Call("PushButton_Ans23_4");
  // With the press above this makes six, taking dial 4 from 3 round to 3 and completing half R
  // again.
  for (int k = 0; k < 5; ++k) h.Call("PushButton_Ans23_4");
  Dial(h, 23, {4, 5, 2});
  h.Wait(1.6);
  EXPECT_TRUE(h.gm().Flog_Item03);
  EXPECT_TRUE(h.gm().Flog_Ans23_1 && h.gm().Flog_Ans23_2);
  EXPECT_FALSE(h.ActiveSelf("Hint23Button"));
  // Holds what was logged since the Take after the first run of half R, so a single
  // DelayAns23RCorrect in it would mean that the spent half ran again.
  auto all = h.Take({"Invoke"});
  EXPECT_EQ(
      std::count_if(all.begin(), all.end(), [](auto& l) { return l.find("DelayAns23RCorrect") != std::string::npos; }),
      0);
}

TEST(DialLocks, ExtraButtonsOfTheCloseUps) {
  Harness h;
  // Item 5 in the fridge: refused while carried, taken once spent.
  h.gm().Flog_Item05 = true;
  h.Take();
  h.Call("PushButton_Ans09Item05_1");
  // The refusal sound alone: a SetShown line here would mean that the item had moved after all.
  EXPECT_EQ(h.Take({"PlaySe", "SetShown"}), (Lines{"0.000 PlaySe SE_UI[5] ui_refuse"}));
  h.gm().Flog_Item05 = false;
  h.Call("PushButton_Ans09Item05_1");
  EXPECT_FALSE(h.ActiveSelf("cutInAns09Item05"));
  EXPECT_TRUE(h.ActiveSelf("icon_Item05_1"));
  // Ans19 opens its box but its flag waits for the item.
  Dial(h, 19, {2, 1, 3});
  h.Wait(1.4);
  EXPECT_FALSE(h.gm().Flog_Ans19);
  h.Call("PushButton_Ans19_Item02");
  EXPECT_TRUE(h.gm().Flog_Item02 && h.gm().Flog_Ans19);
  // Ans29: the outer gate door at once, the inner one and the room door 0.5 s later.
  Dial(h, 29, {1, 3, 5});
  // Just past 0.5 + 0.8 = 1.3 s: the gate part is gone and the flag set, but room11Door01 still
  // stands until 1.8 s. A longer wait would miss that state.
  h.Wait(1.31);
  EXPECT_FALSE(h.ActiveSelf("cutInAns29_GateDoor02"));
  EXPECT_TRUE(h.ActiveSelf("room11Door01"));
  EXPECT_TRUE(h.gm().Flog_Room12);
  h.Wait(0.5);
  EXPECT_FALSE(h.ActiveSelf("room11Door01"));
}

TEST(DialLocks, OpenersShowTheirCloseUpWithTheirSound) {
  Harness h;
  h.Take();
  h.Call("PushButton_Room01DoorR01");
  h.Call("PushButton_Room12Ans30");
  // The trace order counts: each close-up is shown before its sound plays. The two openers use
  // different sounds, so both lines are spelled out.
  EXPECT_EQ(h.Take({"SetShown", "PlaySe"}),
            (Lines{"0.000 SetShown cutInAns01_01 true", "0.000 PlaySe SE_UI[1] ui_open",
                   "0.000 SetShown cutInAns30_01 true", "0.000 PlaySe SE_UI[11] dial_turn"}));
}

// The box opens with switches 2, 4 and 9 off and the others on. The test first sets one switch too
// many, then corrects that one alone.
TEST(SwitchPanel, OnlyTheRightPatternOpensTheBox) {
  Harness h;
  // Without this flag the same button plays the refusal that WithoutItemSevenThePlayerShrugs
  // checks, and the panel stays closed.
  h.gm().Flog_Use07 = true;
  h.Call("PushButton_Room12Ans31");
  h.Call("PushButton_Ans31Password01");
  EXPECT_TRUE(h.Shown("cutInAns31_Buttons01"));
  for (const char* sw : {"PushButton_Ans31Button02OFF", "PushButton_Ans31Button04OFF", "PushButton_Ans31Button05OFF",
                         "PushButton_Ans31Button09OFF"})
    h.Call(sw);
  // Long enough for any queued test and the steps after it, so the flag is false because the
  // pattern is wrong and not because time is short.
  h.Wait(2);
  EXPECT_FALSE(h.gm().Flog_Ans31) << "switch 5 is one too many";
  h.Take();
  h.Call("PushButton_Ans31Button05ON");
  h.Wait(2);
  EXPECT_TRUE(h.gm().Flog_Ans31);
  EXPECT_TRUE(h.ActiveSelf("cutInAns31_Open01"));
  EXPECT_FALSE(h.ActiveSelf("cutInAns31_Buttons01"));
  auto lines = h.Take({"Invoke"});
  // An ASSERT, as the lines below index the list. The clock stood at 2.0 s when switch 5 went back
  // on: the test follows after 0.1 s, then the steps after 0.5, 0.8 and 0.3 s more.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "2.100 Invoke GameManager.Ans31Correct");
  EXPECT_EQ(lines[1], "2.600 Invoke GameManager.Ans31_Correct00");
  EXPECT_EQ(lines[2], "3.400 Invoke GameManager.DelayAns31Correct");
  EXPECT_EQ(lines[3], "3.700 Invoke GameManager.Ans31Open");
}

TEST(SwitchPanel, SwitchNineOffWaitsLonger_AndAFlipInTimeCancels) {
  Harness h;
  // The first three presses already make the right pattern; switch 1 then breaks it, so that
  // turning it back on can complete it again.
  for (const char* sw : {"PushButton_Ans31Button02OFF", "PushButton_Ans31Button04OFF", "PushButton_Ans31Button09OFF",
                         "PushButton_Ans31Button01OFF"})
    h.Call(sw);
  h.Take();
  h.Call("PushButton_Ans31Button01ON");  // completes the pattern: tested 0.1 s later
  h.Call("PushButton_Ans31Button09ON");  // switch 9 off: its test waits 0.2 s
  // Switch 9 queues a test even though its flip breaks the pattern. No time passes between the two
  // presses, so both tests, at 0.1 s and 0.2 s, look at the broken pattern and nothing opens.
  EXPECT_EQ(h.Take({"Schedule"}),
            (Lines{"0.000 Schedule GameManager.Ans31Correct 0.1", "0.000 Schedule GameManager.Ans31Correct 0.2"}));
  h.Wait(2);
  EXPECT_FALSE(h.gm().Flog_Ans31);
}

TEST(SwitchPanel, WithoutItemSevenThePlayerShrugs) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Room12Ans31");
  // Covers the whole scene, from the press at 1.6 s to 3.2 s: the shrug starts after 0.3 s and the
  // waiting figure is back 1.2 s later, at 3.1 s.
  h.Wait(1.6);
  EXPECT_EQ(h.Take({"SetShown", "PlaySe", "Invoke"}),
            (Lines{"1.600 SetShown chara01Room12wait01 false", "1.900 Invoke GameManager.Room12CantUse07_01",
                   "1.900 SetShown room12Use07 false", "1.900 SetShown chara01Room12Use07_02 true",
                   "3.100 Invoke GameManager.Room12CantUse07_02", "3.100 SetShown chara01Room12Use07_02 false",
                   "3.100 SetShown chara01Room12wait01 true", "3.100 SetShown room12Use07 true"}));
  EXPECT_FALSE(h.ActiveSelf("cutInAns31_01"));
}

// The other tests call handlers by name, which works without a button. Here the scene itself must
// have a button for each, or a player could not reach them.
TEST(GameSceneBindings, EveryDialAndOpenerIsABoundButton) {
  Harness h;
  const auto& scene = h.engine->scene();
  std::set<std::string> bound;
  for (const auto& n : scene.nodes)
    for (const auto& c : n.def->calls) bound.insert(c.comp + "." + c.handler);
  auto& g = h.gm();
  // Handler names carry the lock number without a leading zero (PushButton_Ans1_1), while `nn` is
  // padded, so the number is counted instead. This relies on DialLocks.def listing the locks in
  // order from 1 with no gaps.
  int lock = 0;
// Each row of the .def becomes these checks in the test body. The smaller of `handlers` and
// `slots` is the number of dials that work: lock 4, with seven handlers and five slots, needs five
// images and buttons 1 to 5. Every dial must also start on picture 0, which Dial counts from.
#define GM_DIAL(nn, images, pictures, slots, handlers, values)                                              \
  ++lock;                                                                                                   \
  EXPECT_EQ(g.Ans##nn##button_0.size(), static_cast<std::size_t>(std::min(handlers, slots)));               \
  for (int k = 1; k <= std::min(handlers, slots); ++k)                                                      \
    EXPECT_TRUE(bound.count("GameManager.PushButton_Ans" + std::to_string(lock) + "_" + std::to_string(k))) \
        << lock << "_" << k;                                                                                \
  for (auto img : g.Ans##nn##button_0) EXPECT_EQ(scene.nodes[img.id].picture, g.Ans##nn##buttonPicture.at(0));
#include "game/DialLocks.def"
  // Openers, items and switches have no row in DialLocks.def, so this sample of them is named by
  // hand.
  for (const char* opener : {"PushButton_Room01DoorR01", "PushButton_Room05TVRack01", "PushButton_OutSideL2Board01",
                             "PushButton_Room12Ans30", "PushButton_Room12Ans31", "PushButton_Ans31Password01",
                             "PushButton_Ans04Item01", "PushButton_Ans09RackOpen01", "PushButton_Ans12_BookLOpen01",
                             "PushButton_Ans19_Item02", "PushButton_Ans31Button09ON"})
    EXPECT_TRUE(bound.count(std::string("GameManager.") + opener)) << opener;
}

}  // namespace
