// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Harness.h"

using namespace kakera::testing;

namespace {

// The last friend: the player walks up (three steps pending at once), then the handshake.
TEST(Rescue, TheLastFriendInRoomTwelve) {
  Harness h;
  h.Settle();
  // The first half. The press acts at 1.600, the time at which Settle leaves the game, and starts
  // timers of 0.3, 1.2 and 2 s, which run out at 1.900, 2.800 and 3.600.
  h.Call("PushButton_Room12CharaB05");
  // As long as the longest of the three timers, so Friend05_ON has just run and the second press
  // below falls at 3.600 too.
  h.Wait(2.0);
  // Each line holds the game time and then the step. The order counts within one moment as well: a
  // picture that is replaced is hidden before its successor is shown.
  EXPECT_EQ(h.Take(kChainOps), (Lines{"1.600 PlaySe SE_UI[7] ui_page",
                                      "1.600 SetShown room12Chara05B_Wait01 false",
                                      "1.600 SetShown room12_Chara05BWait_Buton01 false",
                                      "1.600 SetShown room12Chara05_Ef01 true",
                                      "1.600 SetShown room12Chara05B_ON01 true",
                                      "1.600 Schedule GameManager.Chara05Remember01 1.2",
                                      "1.600 Schedule GameManager.Friend05_ON 2",
                                      "1.600 SetShown chara01Room12wait01 false",
                                      "1.600 SetShown room12Chara01_Goto01 true",
                                      "1.600 Schedule GameManager.Friend01_Wait02 0.3",
                                      "1.900 Invoke GameManager.Friend01_Wait02",
                                      "1.900 SetShown chara01Room12wait02 true",
                                      "2.800 Invoke GameManager.Chara05Remember01",
                                      "2.800 SetShown chara01Room12wait02 false",
                                      "2.800 SetShown room12Chara01_Remember01 true",
                                      "3.600 Invoke GameManager.Friend05_ON",
                                      "3.600 SetShown room12Chara01_Remember01 false",
                                      "3.600 SetShown chara01Room12wait02 true",
                                      "3.600 SetShown room12Chara05B_ON01 false",
                                      "3.600 SetShown room12Chara05_Wait01 true",
                                      "3.600 SetShown room12_Chara05Wait_Buton01 true",
                                      "3.600 SetShown room12Chara05_Ef02 true"}));
  // Two flags for two halves: Flog_Event11 is set by now, while Flog_Character05 waits for the
  // second press.
  EXPECT_TRUE(h.gm().Flog_Event11);
  EXPECT_FALSE(h.gm().Flog_Character05);
  h.Call("PushButton_Room12Chara05Wait");
  // Set at the press itself, 1.4 s before the pictures that report the rescue.
  EXPECT_TRUE(h.gm().Flog_Character05);
  // The second timer is started by the first one's handler, so the delays add up: 3.6 + 0.8 + 0.6
  // = 5.0.
  h.Wait(1.4);
  // Two numberings meet in the last steps: FriendChara04 and icon_Chara04 go by slot,
  // cutInUse09_Chara05 and room01BS_Chara05 by the friend's number, one higher.
  EXPECT_EQ(h.Take(kChainOps), (Lines{"3.600 SetShown chara01Room12wait02 false",
                                      "3.600 SetShown room12Chara01_HandShake01 true",
                                      "3.600 SetShown room12Chara05_Ef02 false",
                                      "3.600 SetShown room12_Chara05Wait_Buton01 false",
                                      "3.600 Schedule GameManager.Friend05_Smail01 0.8",
                                      "4.400 Invoke GameManager.Friend05_Smail01",
                                      "4.400 PlaySe SE_UI[8] fanfare_big",
                                      "4.400 PlaySe SE_Obj[29] obj_29",
                                      "4.400 SetShown room12Chara05_Face01 false",
                                      "4.400 SetShown room12Chara05_Face02 true",
                                      "4.400 Schedule GameManager.Friend05_Smail02 0.6",
                                      "5.000 Invoke GameManager.Friend05_Smail02",
                                      "5.000 SetShown room12Chara01_HandShake01 false",
                                      "5.000 SetShown chara01Room12wait01 true",
                                      "5.000 SetShown room12Chara05_Wait01 false",
                                      "5.000 SetShown itemBG_Black true",
                                      "5.000 SetShown FriendChara04 true",
                                      "5.000 SetShown icon_Chara04_0 false",
                                      "5.000 SetShown icon_Chara04_1 true",
                                      "5.000 SetShown cutInUse09_Chara05 true",
                                      "5.000 SetShown room01BS_Chara05 true"}));
}

// Runs the same two halves as the test above, with two differences to keep: the event flag is set
// at the first press, not later, and the first effect is hidden again when the first half ends.
TEST(Rescue, TheFriendOnLeftLandingThree) {
  Harness h;
  h.Settle();
  h.Call("PushButton_OutSidLCharaB04");
  EXPECT_TRUE(h.gm().Flog_Event08) << "set at the first press";
  h.Wait(2.0);
  // Two timers here, 1.5 and 2 s, running out at 3.100 and 3.600. The closing step hides
  // outSideL03Chara04_Ef01, which has no counterpart in room twelve.
  EXPECT_EQ(h.Take(kChainOps),
            (Lines{"1.600 PlaySe SE_UI[7] ui_page", "1.600 SetShown outSideL03Chara04_BlaxkWait false",
                   "1.600 SetShown OSL_Chara04BWait_Buton01 false", "1.600 SetShown outSideL03Chara04_Ef01 true",
                   "1.600 SetShown outSideL03Chara04_ON01 true", "1.600 Schedule GameManager.Chara04Remember01 1.5",
                   "1.600 Schedule GameManager.Friend04_ON 2", "3.100 Invoke GameManager.Chara04Remember01",
                   "3.100 SetShown chara01OutSideL3wait01 false", "3.100 SetShown outSideLchara01_Remember01 true",
                   "3.600 Invoke GameManager.Friend04_ON", "3.600 SetShown outSideLchara01_Remember01 false",
                   "3.600 SetShown chara01OutSideL3wait01 true", "3.600 SetShown outSideL03Chara04_ON01 false",
                   "3.600 SetShown outSideL03Chara04_Wait01 true", "3.600 SetShown OSL_Chara04Wait_Buton01 true",
                   "3.600 SetShown outSideL03Chara04_Ef02 true", "3.600 SetShown outSideL03Chara04_Ef01 false"}));
  h.Call("PushButton_OutSideLChara04Wait");
  h.Wait(1.4);
  // This friend has two faces. Both old ones are hidden before both smiles are shown, and friend
  // 04 then fills slot 03.
  EXPECT_EQ(h.Take(kChainOps), (Lines{"3.600 SetShown chara01OutSideL3wait01 false",
                                      "3.600 SetShown outSideLchara01_HandShake01 true",
                                      "3.600 SetShown outSideL03Chara04_Ef02 false",
                                      "3.600 SetShown OSL_Chara04Wait_Buton01 false",
                                      "3.600 Schedule GameManager.Friend04_Open01 0.8",
                                      "4.400 Invoke GameManager.Friend04_Open01",
                                      "4.400 PlaySe SE_UI[8] fanfare_big",
                                      "4.400 PlaySe SE_Obj[29] obj_29",
                                      "4.400 SetShown outSideL03Chara04_LFace01 false",
                                      "4.400 SetShown outSideL03Chara04_GFace01 false",
                                      "4.400 SetShown outSideL03Chara04_LSmaile01 true",
                                      "4.400 SetShown outSideL03Chara04_GSmaile01 true",
                                      "4.400 Schedule GameManager.Friend04_Open02 0.6",
                                      "5.000 Invoke GameManager.Friend04_Open02",
                                      "5.000 SetShown outSideLchara01_HandShake01 false",
                                      "5.000 SetShown chara01OutSideL3wait01 true",
                                      "5.000 SetShown outSideL03Chara04_Wait01 false",
                                      "5.000 SetShown itemBG_Black true",
                                      "5.000 SetShown FriendChara03 true",
                                      "5.000 SetShown icon_Chara03_0 false",
                                      "5.000 SetShown icon_Chara03_1 true",
                                      "5.000 SetShown cutInUse09_Chara04 true",
                                      "5.000 SetShown room01BS_Chara04 true"}));
  EXPECT_TRUE(h.gm().Flog_Character04);
}

// Every friend: which flag marks the first half and when, the friend's slot and figures, and
// whether the first effect is still up when the friend is free.
TEST(Rescue, EveryFriendFillsItsOwnSlotWhateverTheOrder) {
  struct Case {
    // pressA starts the first half and pressD the second; freed is the flag that pressD sets at
    // once.
    const char* pressA;
    const char* pressD;
    const char* freed;
    // The flag of the first half. eventAtA tells whether the press itself sets it or whether it
    // comes during the 2 s that follow.
    const char* event;
    bool eventAtA;
    // One less than the friend's number: friend 05 has slot 4 and so fills FriendChara04.
    int slot;
    const char* nn;  // the friend's number
    const char* firstEffect;
    bool firstEffectStays;
  } cases[] = {
      {"PushButton_Room09CharaB02", "PushButton_Room09Chara02Wait", "Flog_Character02", "Flog_Event06", false, 1, "02",
       "room09Chara02_Ef01", true},
      {"PushButton_OutSidRCharaB03", "PushButton_OutSideRChara03Wait", "Flog_Character03", "Flog_Event07", true, 2,
       "03", "outSideR03Chara03_Ef01", false},
      {"PushButton_OutSidLCharaB04", "PushButton_OutSideLChara04Wait", "Flog_Character04", "Flog_Event08", true, 3,
       "04", "outSideL03Chara04_Ef01", false},
      {"PushButton_Room12CharaB05", "PushButton_Room12Chara05Wait", "Flog_Character05", "Flog_Event11", false, 4, "05",
       "room12Chara05_Ef01", true},
  };
  Harness h;  // rescued last to first in one game: the slots do not follow the order
  h.Settle();
  // Friend 05 comes first and must fill slot 4 while the others are still empty, so a slot chosen
  // by counting rescues would fail in the first round.
  for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
    const Case& c = *it;
    SCOPED_TRACE(c.pressA);
    const std::string slot = "0" + std::to_string(c.slot);
    h.Call(c.pressA);
    // Read before any time passes: true for friends 03 and 04, false for 02 and 05.
    EXPECT_EQ(h.Flag(c.event), c.eventAtA);
    h.Wait(2.0);
    EXPECT_TRUE(h.Flag(c.event));
    EXPECT_FALSE(h.Flag(c.freed));
    h.Call(c.pressD);
    EXPECT_TRUE(h.Flag(c.freed));
    // The slot fills 1.4 s after the second press, so it must still be empty at 1.3 s and be
    // filled once the next 0.1 s has passed.
    h.Wait(1.3);
    EXPECT_FALSE(h.ActiveSelf("FriendChara" + slot));
    h.Wait(0.1);
    EXPECT_TRUE(h.ActiveSelf("FriendChara" + slot));
    EXPECT_TRUE(h.ActiveSelf("icon_Chara" + slot + "_1"));
    EXPECT_FALSE(h.ActiveSelf("icon_Chara" + slot + "_0"));
    EXPECT_TRUE(h.ActiveSelf(std::string("cutInUse09_Chara") + c.nn));
    EXPECT_TRUE(h.ActiveSelf(std::string("room01BS_Chara") + c.nn));
    EXPECT_EQ(h.ActiveSelf(c.firstEffect), c.firstEffectStays);
    // The steps are not compared in this test; the call just empties the record between friends.
    h.Take();
  }
}

// One lock that a friend's shadow covers. The press is refused until friendFlag is set; after that
// it plays the clips of both covers, and followUp, 1.5 s later, hides the covers and the latch and
// shows the hint.
struct LockCase {
  const char* press;
  const char* followUp;
  const char* friendFlag;
  // In the order in which their clips start and in which they are hidden; swapping the two would
  // break the comparison of steps.
  const char* covers[2];
  const char* latch;
  const char* hint;
  // Read by the reach test alone, which taps at its centre.
  const char* dial;
};
// Rooms 06, 07 and 08 need friends 02, 03 and 04. The reach test pairs these rows with its own
// list of openers by index, so a row added or moved here must be matched there.
const LockCase kLocks[] = {
    {"PushButton_Room06CharaBlack01",
     "Room06CharaBlackOff",
     "Flog_Character02",
     {"cutInAns18_CharaBlack01", "cutInAns18_Chara02B"},
     "room06SideWindLock01",
     "Hint18Button",
     "ans18Dial1"},
    {"PushButton_Room07CharaBlack01",
     "Room07CharaBlackOff",
     "Flog_Character03",
     {"cutInAns20_CharaBlack01", "cutInAns20_Chara03B"},
     "room07SideWindLock01",
     "Hint20Button",
     "ans20Dial1"},
    {"PushButton_Room08CharaBlack01",
     "Room08CharaBlackOff",
     "Flog_Character04",
     {"cutInAns22_CharaBlack01", "cutInAns22_Chara04B"},
     "room08DoorLock01",
     "Hint22Button",
     "ans22Dial1"},
};

TEST(FriendLocks, ClosedUntilTheFriendIsFree_ThenTheCoverGoesIn1_5s) {
  for (const LockCase& c : kLocks) {
    SCOPED_TRACE(c.press);
    // A new game for each lock, so that each case starts at 1.600 with no friend free.
    Harness h;
    h.Settle();
    h.Call(c.press);
    // Longer than the 1.5 s follow-up would take, so a refused press that still started one would
    // show up in the record.
    h.Wait(2);
    EXPECT_EQ(h.Take(kChainOps), (Lines{"1.600 PlaySe SE_UI[5] ui_refuse"}));
    EXPECT_TRUE(h.ActiveSelf(c.covers[0]) && h.ActiveSelf(c.covers[1]));
    // The flag alone decides: it is set directly, without playing the rescue. The time is now 1.6
    // + 2 = 3.6.
    h.SetFlags({c.friendFlag});
    h.Call(c.press);
    // Exactly the follow-up's delay, so its steps at 5.100 are the last ones recorded.
    h.Wait(1.5);
    const std::string f = c.followUp;
    EXPECT_EQ(h.Take(kChainOps),
              (Lines{"3.600 PlaySe SE_UI[6] chime_correct", std::string("3.600 PlayClip ") + c.covers[0],
                     std::string("3.600 PlayClip ") + c.covers[1], "3.600 Schedule GameManager." + f + " 1.5",
                     // the shadow's clip carries the unlock sound
                     "3.617 Invoke SoundManager.CutIn_UnlockSound01", "3.617 PlaySe SE_Game[0] game_unlock",
                     "5.100 Invoke GameManager." + f, std::string("5.100 SetShown ") + c.covers[0] + " false",
                     std::string("5.100 SetShown ") + c.covers[1] + " false",
                     std::string("5.100 SetShown ") + c.latch + " false",
                     std::string("5.100 SetShown ") + c.hint + " true", "5.100 PlaySe SE_Obj[2] obj_02"}));
  }
}

// The cover really lies over the lock's dials: a tap on a dial reaches the cover until it is gone.
TEST(FriendLocks, TheCoverKeepsTheDialsOutOfReach) {
  // Opener i brings up the view with the dial of kLocks[i], so both lists must keep the same
  // order.
  const char* openers[] = {"PushButton_Room06Window01", "PushButton_Room07Window01", "PushButton_Room08DoorD01"};
  for (std::size_t i = 0; i < std::size(kLocks); ++i) {
    const LockCase& c = kLocks[i];
    SCOPED_TRACE(c.press);
    Harness h;
    h.Settle();
    auto& scene = h.engine->scene();
    scene.nodes[scene.Find("tutorial01")].activeSelf = false;  // as once the introduction is over
    h.Call(openers[i]);
    const int dial = scene.Find(c.dial);
    // Measured once, so that the same point is tapped before and after the cover goes.
    auto r = scene.WorldRect(dial);
    const int hit = scene.HitTest(r.x + r.w / 2, r.y + r.h / 2);
    // Must stop here on a miss, because hit is used as an index into the nodes right below.
    ASSERT_GE(hit, 0);
    const std::string& hitName = scene.nodes[hit].name();
    // Either cover will do: which of the two lies on top is left open.
    EXPECT_TRUE(hitName == c.covers[0] || hitName == c.covers[1]) << hitName;
    h.SetFlags({c.friendFlag});
    h.Call(c.press);
    // 0.1 s more than the covers need to go, so the second tap must reach the dial itself.
    h.Wait(1.6);
    EXPECT_EQ(scene.HitTest(r.x + r.w / 2, r.y + r.h / 2), dial);
  }
}

TEST(Room12Light, OnShowsTheSilhouetteWhileTheFriendIsNotFree_OffLeavesItAlone) {
  Harness h;
  h.Settle();
  EXPECT_FALSE(h.ActiveSelf("room12Chara05B_Wait01")) << "dark room: not offered";
  h.Call("PushButton_Event10LightON");
  // The first six steps work the switch and the light. The last two offer the silhouette and its
  // button, and come just while the friend is not free.
  EXPECT_EQ(h.Take(kChainOps),
            (Lines{"1.600 PlaySe SE_UI[20] ui_soft", "1.600 SetShown cutInAns31_SwichOff01 false",
                   "1.600 SetShown cutInAns31_SwichOn01 true", "1.600 SetShown cutInAns31_EfLight01 true",
                   "1.600 SetShown room12EfLight01 true", "1.600 SetShown room12Shadow01 false",
                   "1.600 SetShown room12Chara05B_Wait01 true", "1.600 SetShown room12_Chara05BWait_Buton01 true"}));
  EXPECT_TRUE(h.gm().Flog_Event10);
  h.Call("PushButton_Event10LightOFF");
  // Turns the five pictures of switch and light back and has no step for the silhouette, which
  // therefore stays up in the dark, as checked below.
  EXPECT_EQ(h.Take(kChainOps),
            (Lines{"1.600 PlaySe SE_UI[20] ui_soft", "1.600 SetShown cutInAns31_SwichOff01 true",
                   "1.600 SetShown cutInAns31_SwichOn01 false", "1.600 SetShown cutInAns31_EfLight01 false",
                   "1.600 SetShown room12EfLight01 false", "1.600 SetShown room12Shadow01 true"}));
  EXPECT_FALSE(h.gm().Flog_Event10);
  EXPECT_TRUE(h.ActiveSelf("room12Chara05B_Wait01"));

  // Between the two presses the friend is not free yet: the light brings the silhouette back.
  h.Call("PushButton_Room12CharaB05");
  // Lets the first half finish. It has hidden the silhouette, but Flog_Character05 is still unset,
  // and that is what the light goes by.
  h.Wait(2);
  h.Call("PushButton_Event10LightON");
  EXPECT_TRUE(h.ActiveSelf("room12Chara05B_Wait01") && h.ActiveSelf("room12_Chara05BWait_Buton01"));
  h.Call("PushButton_Room12Chara05Wait");
  // Past the 1.4 s of the second half, so the rescue is complete before the silhouette is pressed
  // again.
  h.Wait(1.5);
  // Needed because the second half has no step that hides the silhouette the light brought back.
  // Without this press it would still be up at the last check, whatever the light did.
  h.Call("PushButton_Room12CharaB05");  // press the silhouette that came back: a fresh first half
  h.Wait(2);
  h.Call("PushButton_Event10LightOFF");
  // Drops the steps so far, so that the count below covers the light going on and nothing else.
  h.Take();
  h.Call("PushButton_Event10LightON");
  Lines on = h.Take(kChainOps);
  // Eight steps at the first light, six now: the two that offered the silhouette are gone.
  EXPECT_EQ(on.size(), 6u) << "free: the silhouette stays away";
  EXPECT_FALSE(h.ActiveSelf("room12Chara05B_Wait01"));
}

}  // namespace
