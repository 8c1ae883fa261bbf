// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Harness.h"

using namespace kakera::testing;

namespace {

// Drives the garden puzzle of room 9 through the GameManager handlers its buttons call, and
// compares the resulting trace and flags with exact expectations. Tests build a harness, let it
// settle to 1.600, set up flags or pick up items, press, let the clock run where a delayed chain
// matters, then take the trace. The stage table feeds both the timing test and the refusal test,
// while the remaining tests cover repeats, the life of the bottle and the climb check. Taking the
// trace also empties it, so each comparison covers just what happened since the last take.
const char* const kHouseFragments[] = {"Flog_Kakera01", "Flog_Kakera02", "Flog_Kakera03",
                                       "Flog_Kakera04", "Flog_Kakera05", "Flog_Kakera06",
                                       "Flog_Kakera07", "Flog_Kakera08", "Flog_Kakera09"};

// One call per name, because SetFlags takes an initializer_list, which can't be built from an
// array at run time.
void SetHouseFragments(Harness& h) {
  for (const char* f : kHouseFragments) h.SetFlags({f});
}

struct StageCase {
  // Handler name on GameManager; it also labels a failing row.
  const char* press;
  // The item needed comes first, then the earlier waterings the stage builds on. The refusal test
  // drops the entries starting with Flog_Item and keeps the others.
  std::vector<std::string> given;  // flags set before the press
  const char* used;                // set at the press
  Lines trace;                     // from the press at 1.600 to the end of the stage
};

// Times are scene seconds, counted from the press at 1.600. In the first row, +0.3 gives 1.900,
// +1.3 more gives 3.200 and +0.5 more gives 3.700. SoundManager steps fall between these and must
// stay in time order. In each row the waiting figure is hidden at the press and shown again by the
// last line. Waterings 1 and 2 swap the bottle's icons at 1.900; watering 3 has no such lines,
// since it keeps the bottle.
const StageCase kStages[] = {
    {"PushButton_Room09Use02",
     {"Flog_Item02"},
     "Flog_Use02",
     {"1.600 SetShown room09Chara01_Wait01 false", "1.600 Schedule GameManager.Use02Champagne01 0.3",
      "1.900 Invoke GameManager.Use02Champagne01", "1.900 PlaySe SE_Obj[18] obj_18",
      "1.900 SetShown room09Chara01_Item02 true", "1.900 Schedule GameManager.Use02Champagne02 1.3",
      "2.800 Invoke SoundManager.Room09_Champagne01", "2.800 PlaySe SE_Game[0] game_unlock",
      "3.200 Invoke GameManager.Use02Champagne02", "3.200 PlaySe SE_Obj[19] obj_19",
      "3.200 SetShown room09Ceiling01 false", "3.200 SetShown room09EF_Shine01 true",
      "3.200 Schedule GameManager.Use02Champagne03 0.5", "3.700 Invoke GameManager.Use02Champagne03",
      "3.700 SetShown room09Chara01_Item02 false", "3.700 SetShown room09Chara01_Wait01 true"}},
    {"PushButton_Room09Use03",
     {"Flog_Item03"},
     "Flog_Use03",
     {"1.600 SetShown room09Chara01_Wait01 false", "1.600 SetShown room09SoilButton01 false",
      "1.600 Schedule GameManager.Use03Soil01 0.3", "1.900 Invoke GameManager.Use03Soil01",
      "1.900 PlaySe SE_Obj[20] obj_20", "1.900 SetShown room09Chara01_Soil01 true", "1.900 SetShown room09Soil01 true",
      "1.900 Schedule GameManager.Use03Soil02 1.3", "3.200 Invoke GameManager.Use03Soil02",
      "3.200 SetShown room09Chara01_Soil01 false", "3.200 SetShown room09Chara01_Wait01 true"}},
    {"PushButton_Room09Use04",
     {"Flog_Item04"},
     "Flog_Use04",
     {"1.600 SetShown room09Chara01_Wait01 false", "1.600 SetShown room09SeedButton01 false",
      "1.600 Schedule GameManager.Use03Seed01 0.3", "1.900 Invoke GameManager.Use03Seed01",
      "1.900 PlaySe SE_Obj[21] obj_21", "1.900 SetShown room09Chara01_Seed01 true",
      "1.900 Schedule GameManager.Use03Seed02 1.5", "3.400 Invoke GameManager.Use03Seed02",
      "3.400 PlaySe SE_Obj[22] obj_22", "3.400 SetShown room09Seed01 true",
      "3.400 Schedule GameManager.Use03Seed03 0.5", "3.900 Invoke GameManager.Use03Seed03",
      "3.900 SetShown room09Chara01_Seed01 false", "3.900 SetShown room09Chara01_Wait01 true"}},
    {"PushButton_Room09Use05_01",
     {"Flog_Item05"},
     "Flog_Use05_1",
     {"1.600 SetShown room09Chara01_Wait01 false", "1.600 Schedule GameManager.Use03Plant01_01 0.3",
      "1.900 Invoke GameManager.Use03Plant01_01", "1.900 SetShown room09Chara01_Bottle01 true",
      "1.900 SetShown icon_Item05_0 true", "1.900 SetShown icon_Item05_1 false",
      "1.900 Schedule GameManager.Use03Plant01_02 1.5", "2.900 Invoke SoundManager.Room09_WaterSpray01",
      "2.900 PlaySe SE_Game[1] game_spray", "3.400 Invoke GameManager.Use03Plant01_02",
      "3.400 PlaySe SE_Obj[23] obj_23", "3.400 SetShown room09Seed01 false", "3.400 SetShown room09Plant01 true",
      "3.400 Schedule GameManager.Use03Plant01_03 0.5", "3.600 Invoke SoundManager.Room09_DrinkWater01",
      "3.600 PlaySe SE_Game[0] game_unlock", "3.900 Invoke GameManager.Use03Plant01_03",
      "3.900 SetShown room09Chara01_Bottle01 false", "3.900 SetShown room09Chara01_Wait01 true"}},
    {"PushButton_Room09Use05_02",
     {"Flog_Item05", "Flog_Use05_1"},
     "Flog_Use05_2",
     {"1.600 SetShown room09Chara01_Wait01 false", "1.600 Schedule GameManager.Use03Plant02_01 0.3",
      "1.900 Invoke GameManager.Use03Plant02_01", "1.900 SetShown room09Chara01_Bottle01 true",
      "1.900 SetShown icon_Item05_0 true", "1.900 SetShown icon_Item05_1 false",
      "1.900 Schedule GameManager.Use03Plant02_02 1.5", "2.900 Invoke SoundManager.Room09_WaterSpray01",
      "2.900 PlaySe SE_Game[1] game_spray", "3.400 Invoke GameManager.Use03Plant02_02",
      "3.400 PlaySe SE_Obj[23] obj_23", "3.400 SetShown room09Plant01 false", "3.400 SetShown room09Plant02 true",
      "3.400 Schedule GameManager.Use03Plant02_03 0.5", "3.600 Invoke SoundManager.Room09_DrinkWater01",
      "3.600 PlaySe SE_Game[0] game_unlock", "3.900 Invoke GameManager.Use03Plant02_03",
      "3.900 SetShown room09Chara01_Bottle01 false", "3.900 SetShown room09Chara01_Wait01 true"}},
    // The climb check fails here (no friend, no fragments): a refusal at +1.8, the plant grows all the same.
    {"PushButton_Room09Use05_03",
     {"Flog_Item05", "Flog_Use05_1", "Flog_Use05_2"},
     "Flog_Use05_3",
     {"1.600 SetShown room09Chara01_Wait01 false", "1.600 Schedule GameManager.Use03Plant03_01 0.3",
      "1.900 Invoke GameManager.Use03Plant03_01", "1.900 SetShown room09Chara01_Bottle01 true",
      "1.900 Schedule GameManager.Use03Plant03_02 1.5", "2.900 Invoke SoundManager.Room09_WaterSpray01",
      "2.900 PlaySe SE_Game[1] game_spray", "3.400 Invoke GameManager.Use03Plant03_02",
      "3.400 PlaySe SE_Obj[23] obj_23", "3.400 SetShown room09Plant02 false", "3.400 SetShown room09Plant03 true",
      "3.400 SetShown room09Plant04 true", "3.400 Schedule GameManager.Use03Plant03_03 0.5",
      "3.400 PlaySe SE_UI[5] ui_refuse", "3.600 Invoke SoundManager.Room09_DrinkWater01",
      "3.600 PlaySe SE_Game[0] game_unlock", "3.900 Invoke GameManager.Use03Plant03_03",
      "3.900 SetShown room09Chara01_Bottle01 false", "3.900 SetShown room09Chara01_Wait01 true"}},
};

TEST(Garden, EveryStagePlaysItsChainOnTime) {
  for (const StageCase& c : kStages) {
    SCOPED_TRACE(c.press);
    // A new engine per row, so flags, plants and pending steps of one stage can't leak into the
    // next, and each press happens at 1.600 as the table expects.
    Harness h;
    h.Settle();
    for (const auto& f : c.given) h.SetFlags({f});
    h.Call(c.press);
    // Read before any frame runs, so the flag must be set by the press itself and not by a later
    // step of the chain.
    EXPECT_TRUE(h.Flag(c.used)) << "set at the press";
    // Runs to about 4.1, past the latest table entry at 3.900, so a stray later step up to then
    // would show up as an extra line.
    h.Wait(2.5);
    EXPECT_EQ(h.Take(kChainOps), c.trace);
  }
}

TEST(Garden, WithoutTheItemEveryStageRefuses_AndNothingIsMarked) {
  for (const StageCase& c : kStages) {
    Harness h;
    h.Settle();
    for (const auto& f : c.given)
      if (f.rfind("Flog_Item", 0) != 0) h.SetFlags({f});
    h.Call(c.press);
    h.Wait(2.5);
    EXPECT_EQ(h.Take(kChainOps), (Lines{"1.600 PlaySe SE_UI[5] ui_refuse"})) << c.press;
    EXPECT_FALSE(h.Flag(c.used)) << c.press;
  }
}

TEST(Garden, RepeatsAndWateringsOutOfOrderDoNothingAtAll) {
  Harness h;
  h.Settle();
  // Gives the champagne by flag, while the bottle comes from its own handler, so its icon is set
  // up too for the check at the end.
  h.SetFlags({"Flog_Item02"});
  h.Call("PushButton_Room06Bottle02");
  h.Call("PushButton_Room09Use02");
  h.Wait(2.5);
  // Drops the lines of the pickup and the first champagne; only the three presses below are
  // judged.
  h.Take();
  h.Call("PushButton_Room09Use02");     // champagne again
  h.Call("PushButton_Room09Use05_02");  // watering 2 before watering 1
  h.Call("PushButton_Room09Use05_03");  // watering 3 before watering 2
  h.Wait(2.5);
  // Not even the refusal sound is allowed. The bottle is held, so what stops these waterings is
  // the missing earlier one, not a missing item.
  EXPECT_EQ(h.Take(kChainOps), Lines{});
  EXPECT_TRUE(h.gm().Flog_Item05) << "the bottle stays held";
  EXPECT_TRUE(h.ActiveSelf("icon_Item05_1"));
  EXPECT_FALSE(h.gm().Flog_Use05_2 || h.gm().Flog_Use05_3);
}

// Item 5 is found three times: the first two waterings use it up, the third leaves it in the bar.
TEST(Garden, TheBottleIsTakenThreeTimesAndSpentTwice) {
  Harness h;
  h.Settle();
  // The first bottle. The next one is then refused while this is held, and stays on its shelf.
  h.Call("PushButton_Ans09Item05_1");
  h.Take();
  h.Call("PushButton_Room06Bottle02");
  EXPECT_EQ(h.Take(kChainOps), (Lines{"1.600 PlaySe SE_UI[5] ui_refuse"})) << "one bottle at a time";
  EXPECT_TRUE(h.ActiveSelf("room06Bottle01"));

  h.Call("PushButton_Room09Use05_01");
  // Stops near 1.88, just short of the step at 1.900 that spends the bottle.
  h.Wait(0.28);
  EXPECT_TRUE(h.gm().Flog_Item05);
  h.Wait(0.04);  // +0.3: the bottle is spent and the next one can be taken
  EXPECT_FALSE(h.gm().Flog_Item05);
  EXPECT_TRUE(h.ActiveSelf("icon_Item05_0"));
  // Taken while the first watering's chain is still running; the rest of that chain must not spend
  // this new bottle, as watering 2 needs it.
  h.Call("PushButton_Room06Bottle02");
  EXPECT_TRUE(h.gm().Flog_Item05);
  EXPECT_FALSE(h.ActiveSelf("room06Bottle01"));
  // With 0.28 and 0.04 already waited this makes about 2.52 after the press, past the chain's last
  // step at +2.3.
  h.Wait(2.2);

  h.Call("PushButton_Room09Use05_02");
  h.Wait(2.5);
  EXPECT_FALSE(h.gm().Flog_Item05);
  EXPECT_TRUE(h.ActiveSelf("room09Plant02"));
  h.Call("PushButton_Room08Item05_3");
  h.Call("PushButton_Room09Use05_03");
  h.Wait(2.5);
  EXPECT_TRUE(h.gm().Flog_Item05) << "watering 3 keeps the bottle";
  EXPECT_TRUE(h.ActiveSelf("icon_Item05_1"));
  EXPECT_FALSE(h.ActiveSelf("icon_Item05_0"));
  EXPECT_TRUE(h.ActiveSelf("room09Plant03") && h.ActiveSelf("room09Plant04"));
  EXPECT_FALSE(h.ActiveSelf("room09Plant02"));
  // Set even though the climb is refused: this flag doesn't depend on the friend or the fragments,
  // unlike the goal button below.
  EXPECT_TRUE(h.gm().Flog_RoofTop);
  EXPECT_FALSE(h.ActiveSelf("moveButtonRoom09_Goal")) << "no friend, no fragments";
}

TEST(Garden, TheLastWateringOffersTheClimbWhenTheCheckPasses) {
  Harness h;
  h.Settle();
  h.SetFlags({"Flog_Item05", "Flog_Use05_1", "Flog_Use05_2", "Flog_Character02"});
  SetHouseFragments(h);
  h.Call("PushButton_Room09Use05_03");
  // Ends near 3.45, after the climb check at 3.400 and before the drinking sound at 3.600, so the
  // check's two lines are the last in the trace. A longer wait would push them away from the end.
  h.Wait(1.85);
  Lines lines = h.Take(kChainOps);
  EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
            (Lines{"3.400 SetShown moveButtonRoom09_Goal true", "3.400 PlaySe SE_Obj[2] obj_02"}));
}

TEST(Garden, TheClimbCheckNamesWhatIsMissing) {
  struct Case {
    const char* what;
    bool friendFree;
    std::vector<int> fragments;
    // The two missing columns are read only when passes is false; they pick which notices the
    // refusal shows.
    bool passes, friendMissing, fragmentsMissing;
  };
  std::vector<int> house = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Nineteen fragments, more than the nine required, so a check that merely counted them would
  // wrongly pass.
  std::vector<int> notNine = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  std::vector<int> outer = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  const Case cases[] = {
      {"friend and fragments 1..9", true, house, true, false, false},
      {"all but the friend", false, house, false, true, false},
      {"fragment 9 missing, 10..20 do not stand in", true, notNine, false, false, true},
      {"only the outer fragments", true, outer, false, false, true},
      {"nothing", false, {}, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.Settle();
    if (c.friendFree) h.SetFlags({"Flog_Character02"});
    // Pads to two digits to match the field names: 7 gives Flog_Kakera07 and 12 gives
    // Flog_Kakera12.
    for (int k : c.fragments) h.SetFlags({std::string("Flog_Kakera") + (k < 10 ? "0" : "") + std::to_string(k)});
    // The check answers within the call, so no wait is needed and the lines carry 1.600. Success
    // here plays the big fanfare, not the sound heard when the last watering runs the check.
    h.Call("PushButton_Room09ClearButton");
    if (c.passes) {
      EXPECT_EQ(h.Take(kChainOps),
                (Lines{"1.600 SetShown moveButtonRoom09_Goal true", "1.600 PlaySe SE_UI[8] fanfare_big"}));
    } else {
      // Both notices are written in either state, so the one that doesn't apply is expected as an
      // explicit false. With only the friend missing, the figure's line ends in true and the
      // fragments' line in false.
      EXPECT_EQ(h.Take(kChainOps),
                (Lines{"1.600 PlaySe SE_UI[5] ui_refuse", "1.600 SetShown notEnoughBG01 true",
                       std::string("1.600 SetShown notEnoughChara01 ") + (c.friendMissing ? "true" : "false"),
                       std::string("1.600 SetShown notEnoughKakera01 ") + (c.fragmentsMissing ? "true" : "false")}));
      EXPECT_FALSE(h.ActiveSelf("moveButtonRoom09_Goal"));
    }
  }
}

}  // namespace
