// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Harness.h"

using namespace kakera::testing;

namespace {

// Three presses on the same ghost meet three states: no charm, the charm with the bed in the way,
// and both conditions met. They share one game, so the clock runs on from one part to the next.
TEST(Ghosts, RoomEightNeedsTheCharmAndBedTwoPushedAside) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Room08Goust01");
  EXPECT_EQ(h.Take(kChainOps), (Lines{"1.600 PlaySe SE_UI[5] ui_refuse"}));

  // With the charm but the bed in place: the cannot-use pose, silently, and the ghost stays.
  h.gm().Flog_Item06 = true;
  h.Call("PushButton_Room08Goust01");
  // The pose chain takes 0.3 + 1.5 = 1.8 s and ends at 3.4. Waiting 2 s leaves the clock at 3.6,
  // which is the first stamp of the last part.
  h.Wait(2);
  EXPECT_EQ(h.Take(kChainOps),
            (Lines{"1.600 SetShown chara01Room08wait01 false", "1.600 Schedule GameManager.CantUse06_01 0.3",
                   "1.900 Invoke GameManager.CantUse06_01", "1.900 SetShown chara01Room08Use06_02 true",
                   "1.900 Schedule GameManager.CantUse06_02 1.5", "3.400 Invoke GameManager.CantUse06_02",
                   "3.400 SetShown chara01Room08Use06_02 false", "3.400 SetShown chara01Room08wait01 true"}));
  EXPECT_TRUE(h.ActiveSelf("room08Ghost01"));
  // The failed attempt must set neither flag, or the ghost would count as dealt with while it is
  // still standing there.
  EXPECT_FALSE(h.gm().Flog_Event04_2 || h.gm().Flog_Use06_1);

  // This flag is the one condition that changes between the second press and the third.
  h.gm().Flog_Event04_1 = true;
  h.Call("PushButton_Room08Goust01");
  // Flog_Event04_2 is set by the press itself. Flog_Use06_1 is checked only after the step at 3.6
  // + 0.3 = 3.9.
  EXPECT_TRUE(h.gm().Flog_Event04_2);
  h.Wait(0.31);
  EXPECT_TRUE(h.gm().Flog_Use06_1);
  // From 3.91 this reaches 6.21, past the last step at 3.9 + 1 + 1.2 = 6.1.
  h.Wait(2.3);
  EXPECT_EQ(h.Take(kChainOps),
            (Lines{"3.600 SetShown chara01Room08wait01 false", "3.600 Schedule GameManager.Use06_01 0.3",
                   "3.900 Invoke GameManager.Use06_01", "3.900 PlaySe SE_UI[3] ui_close",
                   "3.900 SetShown chara01Room08Use06_01 true", "3.900 Schedule GameManager.Use06_02 1",
                   "4.900 Invoke GameManager.Use06_02", "4.900 PlaySe SE_Obj[16] obj_16",
                   "4.900 FireTrigger room08Ghost01 GhostOFF", "4.900 SetShown room08ArtOff01 false",
                   "4.900 SetShown room08ArtON01 true", "4.900 Schedule GameManager.Use06_03 1.2",
                   "6.100 Invoke GameManager.Use06_03", "6.100 SetShown room08Ghost01 false",
                   "6.100 SetShown chara01Room08Use06_01 false", "6.100 SetShown chara01Room08wait01 true"}));
}

// The use flag and the way down are set at different moments: Flog_Use06_2 is there at 1.81, just
// after the first step at 1.8, while Flog_OutSideL2 must still be false then.
TEST(Ghosts, LeftLandingOneLetsTheStairDown) {
  Harness h;
  h.Settle();
  h.Call("PushButton_OutSideL1_Use06");
  EXPECT_EQ(h.Take(kChainOps), (Lines{"1.600 PlaySe SE_UI[5] ui_refuse"}));
  h.gm().Flog_Item06 = true;
  h.Call("PushButton_OutSideL1_Use06");
  h.Wait(0.21);
  EXPECT_TRUE(h.gm().Flog_Use06_2);
  EXPECT_FALSE(h.gm().Flog_OutSideL2);
  // The clock goes from 1.81 to 4.11, past the last step at 1.8 + 1 + 1.2 = 4.0. The SoundManager
  // call at 3.1 falls between two steps of the GameManager chain, so the trace holds them
  // interleaved by time.
  h.Wait(2.3);
  EXPECT_TRUE(h.gm().Flog_OutSideL2);
  EXPECT_EQ(h.Take(kChainOps),
            (Lines{"1.600 SetShown chara01OutSideL1wait01 false", "1.600 Schedule GameManager.OutSideLUse06_01 0.2",
                   "1.800 Invoke GameManager.OutSideLUse06_01", "1.800 PlaySe SE_UI[3] ui_close",
                   "1.800 SetShown chara01OutSideLUse06 true", "1.800 Schedule GameManager.OutSideLUse06_02 1",
                   "2.800 Invoke GameManager.OutSideLUse06_02", "2.800 PlaySe SE_Obj[16] obj_16",
                   "2.800 FireTrigger outSideL01_Ghost01 GhostOFF", "2.800 PlayClip outSideL01_StairB01",
                   "2.800 SetShown moveButtonOutSideL01_D true", "2.800 Schedule GameManager.OutSideLUse06_03 1.2",
                   "3.100 Invoke SoundManager.OutSide_Eat01", "3.100 PlaySe SE_Game[0] game_unlock",
                   "4.000 Invoke GameManager.OutSideLUse06_03", "4.000 SetShown outSideL01_Ghost01 false",
                   "4.000 SetShown outSideL01_StairB01 false", "4.000 SetShown chara01OutSideLUse06 false",
                   "4.000 SetShown chara01OutSideL1wait01 true"}));
}

// The attempt without the item comes first and has to put everything back, since the same spot
// must accept the item afterwards.
TEST(Room12Spot, ItemSevenIsPlaced_WithoutItThePlayerShrugsAndTheSpotReturns) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Room12Item07");
  // Taken before any wait, so the trace ends with the scheduled step and shows that the press
  // itself does not hide the spot.
  EXPECT_EQ(h.Take(kChainOps),
            (Lines{"1.600 SetShown chara01Room12wait01 false", "1.600 Schedule GameManager.Room12CantUse07_01 0.3"}));
  // The wait ends exactly when the step is due, 1.6 + 0.3 = 1.9. The step has to run within it, as
  // the spot is already hidden on the next line.
  h.Wait(0.3);
  EXPECT_FALSE(h.ActiveSelf("room12Use07"));
  h.Wait(1.2);
  EXPECT_TRUE(h.ActiveSelf("room12Use07"));
  EXPECT_TRUE(h.ActiveSelf("chara01Room12wait01"));
  EXPECT_FALSE(h.gm().Flog_Use07);
  // Drops the remaining lines of the shrug, so that the next trace begins with the press at 3.1.
  h.Take();

  h.gm().Flog_Item07 = true;
  h.Call("PushButton_Room12Item07");
  // The chain ends at 3.1 + 0.3 + 1.2 = 4.6, and the wait carries the clock to 4.7.
  h.Wait(1.6);
  EXPECT_EQ(h.Take(kChainOps),
            (Lines{"3.100 SetShown chara01Room12wait01 false", "3.100 Schedule GameManager.Room12Use07_01 0.3",
                   "3.400 Invoke GameManager.Room12Use07_01", "3.400 PlaySe SE_UI[17] scoop_click",
                   "3.400 SetShown chara01Room12Use07_01 true", "3.400 SetShown room12Item07 true",
                   "3.400 SetShown room12Use07 false", "3.400 Schedule GameManager.Room12Use07_02 1.2",
                   "4.600 Invoke GameManager.Room12Use07_02", "4.600 SetShown chara01Room12Use07_01 false",
                   "4.600 SetShown chara01Room12wait01 true", "4.600 SetShown room12Kakera18 true"}));
  EXPECT_TRUE(h.gm().Flog_Use07);
}

// One row for each web: how it refuses without the item, and what must change when it burns.
struct WebCase {
  const char* press;
  // Compared as a whole and in order. The first web and the landing web play the same two sounds
  // the opposite way round.
  Lines refusal;
  const char* web;
  // The three webs of room 11 share one flag, so it tells that the item was used there but not on
  // which web. The burnt flags tell the webs apart.
  const char* useFlag;
  const char* burntFlag;  // "" on the landing
};
const WebCase kWebs[] = {
    {"PushButton_Room11Web01",
     {"1.600 PlaySe SE_UI[5] ui_refuse", "1.600 PlaySe SE_Obj[24] obj_24"},
     "room11Web01",
     "Flog_Use08_1",
     "Flog_Event09_01"},
    {"PushButton_Room11Web02", {"1.600 PlaySe SE_UI[5] ui_refuse"}, "room11Web02", "Flog_Use08_1", "Flog_Event09_02"},
    {"PushButton_Room11Web03", {"1.600 PlaySe SE_UI[5] ui_refuse"}, "room11Web03", "Flog_Use08_1", "Flog_Event09_03"},
    {"PushButton_OutSideR1_Use08",
     {"1.600 PlaySe SE_Obj[24] obj_24", "1.600 PlaySe SE_UI[5] ui_refuse"},
     "outSideR01_Web01",
     "Flog_Use08_2",
     ""},
};

// Each web gets two games, one without the item and one with it, so that both presses fall at
// 1.600 and the stamps in the table and below hold for every row.
TEST(SpiderWebs, EachRefusesInItsOwnWay_AndBurnsOnTime) {
  for (const WebCase& c : kWebs) {
    SCOPED_TRACE(c.press);
    {
      Harness none;
      none.Settle();
      none.Call(c.press);
      // Three seconds without any further line show that a refusal schedules nothing.
      none.Wait(3);
      EXPECT_EQ(none.Take(kChainOps), c.refusal);
    }
    Harness h;
    h.Settle();
    h.gm().Flog_Item08 = true;
    h.Call(c.press);
    // 1.81 is just past the first step at 1.6 + 0.2 = 1.8, which must have set the use flag.
    h.Wait(0.21);
    EXPECT_TRUE(h.Flag(c.useFlag));
    if (*c.burntFlag) {
      // This brings the clock to 3.26, short of the fire at 1.6 + 1.7 = 3.3. The next wait ends at
      // 3.36, past it, so the flag is pinned to a window of a tenth of a second.
      h.Wait(1.45);
      EXPECT_FALSE(h.Flag(c.burntFlag));
      h.Wait(0.1);
      EXPECT_TRUE(h.Flag(c.burntFlag)) << "set with the fire at +1.7";
    }
    // Runs up to 4.0 on the scene clock, whatever was waited before: the landing row comes here at
    // 1.81 and the others at 3.36. By 4.0 the web must be hidden, which happens at 3.8.
    h.Wait(4.0 - kakera::ToSeconds(h.engine->scene().now));
    Lines lines = h.Take(kChainOps);
    // Only the two lines common to all rows are looked for, because poses and sounds differ from
    // web to web.
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("3.300 FireTrigger ") + c.web + " Tap_Item08_1"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("3.800 SetShown ") + c.web + " false"), lines.end());
  }
}

// The crackle, obj_25, sounds twice here: at 2.8 when the fire appears and again at 3.3 when the
// web catches. The landing web plays it only at 3.3. The steps fall at 1.6 + 0.2 = 1.8, then 2.8,
// 3.3 and 3.8.
TEST(SpiderWebs, WebTwoCracklesWhenTheFireShows) {
  Harness h;
  h.Settle();
  h.gm().Flog_Item08 = true;
  h.Call("PushButton_Room11Web02");
  h.Wait(2.3);
  EXPECT_EQ(h.Take(kChainOps),
            (Lines{"1.600 SetShown chara01Room11wait01 false", "1.600 Schedule GameManager.Use08Web02Off_01 0.2",
                   "1.800 Invoke GameManager.Use08Web02Off_01", "1.800 SetShown chara01Room11Use08L01 true",
                   "1.800 Schedule GameManager.Use08Web02Off_02 1", "2.800 Invoke GameManager.Use08Web02Off_02",
                   "2.800 SetShown chara01Room11Use08L01 false", "2.800 SetShown chara01Room11FireL01 true",
                   "2.800 PlaySe SE_Obj[25] obj_25", "2.800 Schedule GameManager.Use08Web02Off_03 0.5",
                   "3.300 Invoke GameManager.Use08Web02Off_03", "3.300 PlaySe SE_Obj[25] obj_25",
                   "3.300 FireTrigger room11Web02 Tap_Item08_1", "3.300 Schedule GameManager.Use08Web02Off_04 0.5",
                   "3.800 Invoke GameManager.Use08Web02Off_04", "3.800 SetShown room11Web02 false",
                   "3.800 SetShown chara01Room11FireL01 false", "3.800 SetShown chara01Room11wait01 true"}));
}

// The web is gone at 3.8, but the stair clip started then needs one more step, at 3.8 + 0.5 = 4.3,
// to finish.
TEST(SpiderWebs, TheLandingWebGivesWayToTheStair) {
  Harness h;
  h.Settle();
  h.gm().Flog_Item08 = true;
  h.Call("PushButton_OutSideR1_Use08");
  // The clock stands at 3.75, just before the web is hidden, and the way up must still be closed.
  // The second wait ends at 4.75, after the whole chain.
  h.Wait(2.15);
  EXPECT_FALSE(h.gm().Flog_OutSideR2);
  h.Wait(1);
  EXPECT_TRUE(h.gm().Flog_OutSideR2);
  EXPECT_EQ(h.Take(kChainOps), (Lines{"1.600 SetShown chara01OutSideR1wait01 false",
                                      "1.600 Schedule GameManager.Use08OSR1Web01Off_01 0.2",
                                      "1.800 Invoke GameManager.Use08OSR1Web01Off_01",
                                      "1.800 SetShown chara01OutSideR1Use08 true",
                                      "1.800 Schedule GameManager.Use08OSR1Web01Off_02 1",
                                      "2.800 Invoke GameManager.Use08OSR1Web01Off_02",
                                      "2.800 SetShown chara01OutSideR1Use08 false",
                                      "2.800 SetShown chara01OutSideR1Fire01 true",
                                      "2.800 Schedule GameManager.Use08OSR1Web01Off_03 0.5",
                                      "3.300 Invoke GameManager.Use08OSR1Web01Off_03",
                                      "3.300 PlaySe SE_Obj[25] obj_25",
                                      "3.300 FireTrigger outSideR01_Web01 Tap_Item08_1",
                                      "3.300 Schedule GameManager.Use08OSR1Web01Off_04 0.5",
                                      "3.800 Invoke GameManager.Use08OSR1Web01Off_04",
                                      "3.800 SetShown outSideR01_Web01 false",
                                      "3.800 SetShown chara01OutSideR1Fire01 false",
                                      "3.800 SetShown chara01OutSideR1wait01 true",
                                      "3.800 PlayClip outSideR01_StairB01",
                                      "3.800 SetShown moveButtonOutSideR01_U true",
                                      "3.800 Schedule GameManager.OutSideR1HashigoOff 0.5",
                                      "4.300 Invoke GameManager.OutSideR1HashigoOff",
                                      "4.300 PlaySe SE_Obj[2] obj_02",
                                      "4.300 SetShown outSideR01_StairB01 false"}));
}

// The code withdraws few of its buttons itself; the scene places the others on what the chains
// hide, so that a finished site, pickup or rescue step stops offering its button.
TEST(GameSceneBindings, FinishedSitesNoLongerOfferTheirButton) {
  struct Case {
    const char* handler;
    // Flags set and flags cleared just before the press. A site needs its item in hand; a bottle
    // can be taken only while none is carried.
    std::vector<std::string> given, cleared;
  } cases[] = {
      {"PushButton_Use01Button01", {"Flog_Item01"}, {}},
      {"PushButton_Room09Use02", {"Flog_Item02"}, {}},
      {"PushButton_Room09Use03", {"Flog_Item03"}, {}},
      {"PushButton_Room09Use04", {"Flog_Item04"}, {}},
      {"PushButton_Room09Use05_01", {"Flog_Item05"}, {}},
      {"PushButton_Room09Use05_02", {"Flog_Item05"}, {}},
      {"PushButton_Room09Use05_03", {"Flog_Item05"}, {}},
      {"PushButton_Room08Goust01", {"Flog_Item06", "Flog_Event04_1"}, {}},
      {"PushButton_OutSideL1_Use06", {"Flog_Item06"}, {}},
      {"PushButton_Room12Item07", {"Flog_Item07"}, {}},
      {"PushButton_Room11Web01", {"Flog_Item08"}, {}},
      {"PushButton_Room11Web02", {"Flog_Item08"}, {}},
      {"PushButton_Room11Web03", {"Flog_Item08"}, {}},
      {"PushButton_OutSideR1_Use08", {"Flog_Item08"}, {}},
      {"PushButton_Room06Bottle02", {}, {"Flog_Item05"}},
      {"PushButton_Room08Item05_3", {}, {"Flog_Item05"}},
      {"PushButton_Room08Item06", {}, {}},
      {"PushButton_Room10Item07", {}, {}},
      {"PushButton_Room05Item08", {}, {}},
      {"PushButton_Room12Item09", {}, {}},
      {"PushButton_Room09CharaB02", {}, {}},
      {"PushButton_Room09Chara02Wait", {}, {}},
      {"PushButton_OutSidRCharaB03", {}, {}},
      {"PushButton_OutSideRChara03Wait", {}, {}},
      {"PushButton_OutSidLCharaB04", {}, {}},
      {"PushButton_OutSideLChara04Wait", {}, {}},
      {"PushButton_Room12CharaB05", {}, {}},
      {"PushButton_Room12Chara05Wait", {}, {}},
      {"PushButton_Room06CharaBlack01", {}, {}},
      {"PushButton_Room07CharaBlack01", {}, {}},
      {"PushButton_Room08CharaBlack01", {}, {}},
  };
  // One game serves all rows, so flags and hidden objects carry over and the order matters. The
  // Room09Use05 rows set Flog_Item05, which the first bottle then needs cleared. Taking that
  // bottle sets it again, so the second bottle clears it once more.
  Harness h;
  h.Settle();
  const auto& scene = h.engine->scene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    // The buttons are found by the handler bound to them in the scene, not by object name. Several
    // objects may carry the same handler, and none of them may stay active.
    std::vector<int> carriers;
    for (std::size_t i = 0; i < scene.nodes.size(); ++i)
      for (const auto& call : scene.nodes[i].def->calls)
        if (call.comp == "GameManager" && call.handler == c.handler) carriers.push_back(static_cast<int>(i));
    // Without a carrier the last loop would check nothing and the row would pass, so a renamed
    // handler has to fail here.
    ASSERT_FALSE(carriers.empty()) << "no object carries it";
    for (const auto& f : c.given) h.SetFlags({f});
    for (const auto& f : c.cleared) h.SetFlags({f}, false);
    h.Call(c.handler);
    // Longer than the chains traced above; the longest, on the right landing, takes 4.3 - 1.6 =
    // 2.7 s.
    h.Wait(3);
    for (int id : carriers) EXPECT_FALSE(scene.nodes[id].activeSelf) << scene.nodes[id].name() << " still offers it";
  }
}

}  // namespace
