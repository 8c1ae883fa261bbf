// SPDX-License-Identifier: GPL-3.0-or-later
// The climb from room 9 and the timed ending on the roof, checked by trace.
#include <gtest/gtest.h>

#include <cstdio>

#include "Harness.h"

using kakera::testing::Harness;
using Lines = std::vector<std::string>;

namespace {

// The trace lines since the last take, but the start-up's own steps.
Lines Steps(Harness& h) {
  // Kinds are left out by name instead of picked by name, so an unexpected kind of line still
  // turns up in the comparison and fails it.
  return kakera::testing::TakeTrace(h.out, kakera::testing::AllBut({"Restore", "SceneStart"}));
}

// A tap through hit-testing, which must land on the object itself.
void Tap(Harness& h, const std::string& name) {
  auto& scene = h.engine->scene();
  int id = scene.Find(name);
  kakera::Rect r = scene.WorldRect(id);
  // A fatal assertion in a helper returns only from the helper. The test goes on, so after a
  // covered tap more failures may follow, and the first one is the one to read.
  ASSERT_EQ(h.engine->Tap(r.x + r.w / 2, r.y + r.h / 2), id) << name << " is covered";
}

// Room 9 with the climb button shown, as the climb check leaves it; friends 2 .. 1+friends free.
void ReadyToClimb(Harness& h, int score, int friends) {
  auto& g = h.gm();
  g.Flog_Tutorial02 = true;
  // Settling brings the scene clock to 1.600, the stamp on the first lines of the tests below.
  h.Settle();
  g.KScore = score;
  // Entry 0 is character 02, so friends may be at most 4. With friends = 2, characters 02 and 03
  // are free.
  bool* free[] = {&g.Flog_Character02, &g.Flog_Character03, &g.Flog_Character04, &g.Flog_Character05};
  for (int i = 0; i < friends; ++i) *free[i] = true;
  h.SetShown(g.tutorial01, false);  // as a game with the tutorial done restores it
  // DisplayRoom works from RoomNo, so the number has to be set first.
  g.RoomNo = 9;
  g.DisplayRoom();
  h.SetShown(g.room09Plant04, true);
  h.SetShown(g.moveButtonRoom09_Goal, true);
  // Drops the lines made by this setup, so that a test's first take begins with its own tap.
  h.Take();
}

TEST(Climb, TheButtonAsksAndSaves_CancelPutsThePlayerBack) {
  Harness h;
  ReadyToClimb(h, 9, 1);
  Tap(h, "moveButtonRoom09_Goal");
  // The game is saved as soon as the question is asked, before the player has answered it.
  EXPECT_EQ(Steps(h), (Lines{"1.600 Press moveButtonRoom09_Goal", "1.600 PlaySe SE_UI[2] ui_view",
                             "1.600 SetShown FinalAnsBG01 true", "1.600 SetShown room09Chara01_Wait01 false",
                             "1.600 SetShown room09Chara01_Climb01 true", "1.600 Save"}));
  Tap(h, "finalAnsBackButton01");
  // Cancelling swaps the two figures back and does not save again.
  EXPECT_EQ(Steps(h), (Lines{"1.600 Press finalAnsBackButton01", "1.600 PlaySe SE_UI[5] ui_refuse",
                             "1.600 SetShown FinalAnsBG01 false", "1.600 SetShown room09Chara01_Wait01 true",
                             "1.600 SetShown room09Chara01_Climb01 false"}));
  EXPECT_EQ(h.gm().RoomNo, 9);
  EXPECT_FALSE(h.gm().Flog_Endding);
  // Five seconds is longer than the 3 s that an escape waits before it moves the panel, so a step
  // scheduled by mistake would have run by now.
  h.Wait(5);
  EXPECT_TRUE(Steps(h).empty()) << "a cancelled climb leaves nothing pending";
  Tap(h, "moveButtonRoom09_Goal");
  EXPECT_TRUE(h.Shown("FinalAnsBG01")) << "the climb can be asked again";
}

// The perfect run, step by step: escape at 1.600, the cover pressed at 9.600, the end at 30.000.
TEST(Climb, ThePerfectEndingInFull) {
  Harness h;
  // Twenty fragments and all four friends: one less of either gives the normal ending, as the rows
  // of kEndings show.
  ReadyToClimb(h, 20, 4);
  Tap(h, "moveButtonRoom09_Goal");
  h.Take();
  Tap(h, "finalAnsEscapeButton01");
  // The cover arrives at 4.600, so its press at 9.600 comes after all the roof steps have run.
  h.Wait(8);
  Lines toCover = Steps(h);
  // DelayRoom09Up and Chara01Top01 are both due at 4.600 and run in the order they were scheduled.
  // The walk sound has no Schedule line of its own. It comes one frame after the walking figure is
  // shown, at 5.617.
  EXPECT_EQ(toCover, (Lines{
                         "1.600 Press finalAnsEscapeButton01",
                         "1.600 PlaySe SE_UI[8] fanfare_big",
                         "1.600 SetShown upperUI false",
                         "1.600 SetShown FinalAnsBG01 false",
                         "1.600 SetShown moveButtonRoom09 false",
                         "1.600 Schedule GameManager.DelayRoom09Up 3",
                         "1.600 FireTrigger panelRooms from9toTopFloor",
                         "1.600 SetShown outSideT01_BG00 true",
                         "1.600 SetShown room09Wall01 true",
                         "1.600 SetShown outSideT01_Flower01 true",
                         "1.600 SetShown chara01OutSideT1Climb01 true",
                         "1.600 Schedule GameManager.Chara01Top01 3",
                         "1.600 Schedule GameManager.SignBoardON 0.1",
                         "1.600 SetShown room09Plant04 false",
                         "1.700 Invoke GameManager.SignBoardON",
                         "1.700 SetShown outSideT02_SignNorm01 false",
                         "1.700 SetShown outSideT02_SignPerf01 true",
                         "4.600 Invoke GameManager.DelayRoom09Up",
                         "4.600 MovePanel -1000 -2000",
                         "4.600 SetShown clearWhiteOut01 true",
                         "4.600 Schedule GameManager.EndRememberSE 2",
                         "4.600 SetShown clearTextObj03 true",
                         "4.600 SetShown clearTextEng03 true",
                         "4.600 Invoke GameManager.Chara01Top01",
                         "4.600 SetShown chara01OutSideT1Climb01 false",
                         "4.600 SetShown chara01OutSideT1Wait01 true",
                         "4.600 Schedule GameManager.Chara01Walk01 1",
                         "5.600 Invoke GameManager.Chara01Walk01",
                         "5.600 SetShown chara01OutSideT1Wait01 false",
                         "5.600 SetShown chara01OutSideT1Walk01 true",
                         "5.617 Invoke SoundManager.ClearCharaWalk01",
                         "5.617 PlaySe SE_End[0] end_walk",
                         "6.600 Invoke GameManager.EndRememberSE",
                         "6.600 PlaySe SE_Obj[30] obj_30",
                     }));
  // Room 19 is the roof as the climb reaches it. The number becomes 20 once the panel has moved on
  // to the ending.
  EXPECT_EQ(h.gm().RoomNo, 19);
  EXPECT_TRUE(h.gm().Flog_Endding);
  EXPECT_FALSE(h.Shown("upperUI"));

  Tap(h, "clearWhiteOnButton01");
  // 9.6 + 20.4 = 30.0, which is 2.4 s after the end button appears at 27.600.
  h.Wait(20.4);
  // DelayEndding at 12.600 sets up most of the ending in one go, from DoorOpen after 1 s to
  // EndButtonON after 15 s. EscapeON (12.6 + 13) and End_PerfectEvent01 (13.6 + 12) both fall on
  // 25.600, and EscapeON runs first because it was scheduled first.
  EXPECT_EQ(Steps(h), (Lines{
                          "9.600 Press clearWhiteOnButton01",
                          "9.600 SetShown clearWhiteOnButton01 false",
                          "9.600 FireTrigger clearWhiteText01 ClearText01Off",
                          "9.600 FireTrigger clearTextObj03 ClearText04Off",
                          "9.600 SetShown clearTextEng03 false",
                          "9.600 PlaySe SE_UI[3] ui_close",
                          "9.600 FireTrigger panelRooms fromToptoEnd1",
                          "9.600 SetShown outSideT01_fence01 false",
                          "9.600 Schedule GameManager.DelayEndding 3",
                          "9.600 Schedule GameManager.ClearWhiteIn 1",
                          "10.600 Invoke GameManager.ClearWhiteIn",
                          "10.600 SetShown clearWhiteOut01 false",
                          "10.600 SetShown clearWhiteOff01 true",
                          "12.600 Invoke GameManager.DelayEndding",
                          "12.600 MovePanel 0 -2000",
                          "12.600 SetShown chara01OutSideT1Walk01 false",
                          "12.600 SetShown chara01OutSideT1Wait02 true",
                          "12.600 Schedule GameManager.DoorOpen 1",
                          "12.600 Schedule GameManager.FriendsON 5",
                          "12.600 Schedule GameManager.ShadowOFF 9",
                          "12.600 Schedule GameManager.CommentON 11",
                          "12.600 Schedule GameManager.EscapeON 13",
                          "12.600 Schedule GameManager.EndButtonON 15",
                          "13.600 Invoke GameManager.DoorOpen",
                          "13.600 SetShown outSideT02_SignDoor01 true",
                          "13.600 PlaySe SE_UI[7] ui_page",
                          "13.600 SetShown outSideT02_SignPBG01 true",
                          "13.600 SetShown outSideT02_SignNBG01 false",
                          "13.600 Schedule GameManager.End_PerfectEvent01 12",
                          "13.600 Schedule GameManager.StairON 1",
                          "14.600 Invoke GameManager.StairON",
                          "14.600 SetShown outSideT02_Stairs01 true",
                          "17.600 Invoke GameManager.FriendsON",
                          "17.600 SetShown chara01OutSideT1Wait02 false",
                          "17.600 SetShown chara01OutSideT1ShadowOff01 true",
                          // the hero sheds the dark outfit: zipper, hood, clothes
                          "18.200 Invoke SoundManager.EndCharaZipper01",
                          "18.200 PlaySe SE_End[0] end_walk",
                          "19.200 Invoke SoundManager.EndCharaHood01",
                          "19.200 PlaySe SE_End[1] end_pop",
                          "20.200 Invoke SoundManager.EndCharaClothes01",
                          "20.200 PlaySe SE_End[2] end_rustle",
                          "21.600 Invoke GameManager.ShadowOFF",
                          "21.600 SetShown chara01OutSideT1ShadowOff01 false",
                          "21.600 SetShown chara01OutSideT1Wait03 true",
                          "21.600 PlaySe SE_UI[8] fanfare_big",
                          "21.600 SetShown chara02EndOn01 true",
                          "21.600 SetShown chara02EndWalk01 true",
                          "21.600 SetShown chara03EndOn01 true",
                          "21.600 SetShown chara03EndWalk01 true",
                          "21.600 SetShown chara04EndOn01 true",
                          "21.600 SetShown chara04EndWalk01 true",
                          "21.600 SetShown chara05EndOn01 true",
                          "21.600 SetShown chara05EndWalk01 true",
                          "23.600 Invoke GameManager.CommentON",
                          "23.600 SetShown enddingText03 true",
                          "23.600 SetShown enddingText00 true",
                          "25.600 Invoke GameManager.EscapeON",
                          "25.600 SetShown chara01OutSideT1Wait03 false",
                          "25.600 SetShown chara02EndOn01 false",
                          "25.600 SetShown chara03EndOn01 false",
                          "25.600 SetShown chara04EndOn01 false",
                          "25.600 SetShown chara05EndOn01 false",
                          "25.600 SetShown charaAllWalk01 true",
                          "25.600 Invoke GameManager.End_PerfectEvent01",
                          "25.600 SetShown endding_PerfectEventL true",
                          "25.600 SetShown endding_PerfectEventR true",
                          "25.617 Invoke SoundManager.ClearCharaWalk01",
                          "25.617 PlaySe SE_End[0] end_walk",
                          "27.600 Invoke GameManager.EndButtonON",
                          "27.600 SetShown endding_END01 true",
                      }));
  EXPECT_EQ(h.gm().RoomNo, 20);
  EXPECT_TRUE(h.gm().Flog_PerfectEnd);
  EXPECT_TRUE(h.Shown("endding_PerfectEventL"));

  Tap(h, "Endding_EndButton01");
  // SceneLoad01 is due 2 s after the press, and the extra 0.1 s carries the run past the load.
  h.Wait(2.1);
  Lines end = Steps(h);
  // What the ending scene then does at its own start is its own business.
  auto load = std::find_if(end.begin(), end.end(),
                           [](const std::string& l) { return l.find("LoadScene") != std::string::npos; });
  // The LoadScene line itself stays in. If there is none, the list is left whole and the
  // comparison below shows what happened instead.
  if (load != end.end()) end.erase(load + 1, end.end());
  EXPECT_EQ(end, (Lines{"30.000 Press Endding_EndButton01", "30.000 PlaySe SE_UI[0] ui_click",
                        "30.000 SetShown Endding_EndButton01 false", "30.000 SetShown whiteOut01 true",
                        "30.000 Schedule GameManager.SceneLoad01 2", "32.000 Invoke GameManager.SceneLoad01",
                        "32.000 LoadScene PerfectEndScene"}));
  EXPECT_EQ(h.engine->scene().name, "PerfectEndScene");
}

// What the fragment count and the freed friends choose, from the escape press E and the cover
// press P; everything else runs as in the perfect case.
struct EndingCase {
  int score, friends;
  int text;       // closing text 1..3
  bool perfect;   // sign, door background, figures and scene
  Lines comment;  // shown at P + 14 s
  const char* scene;
};
// The rows sit on both sides of each limit. The closing text changes between 15 and 16 and again
// between 19 and 20, while the comment follows the number of friends. The rows 19 with 4 and 20
// with 3 each miss the perfect ending by one.
const EndingCase kEndings[] = {
    {9, 1, 1, false, {"enddingText00"}, "EndScene"},
    {15, 2, 1, false, {"enddingText01", "enddingText00"}, "EndScene"},
    {16, 3, 2, false, {"enddingText02", "enddingText00"}, "EndScene"},
    {19, 4, 2, false, {"enddingText03", "enddingText00"}, "EndScene"},
    {20, 3, 3, false, {"enddingText02", "enddingText00"}, "EndScene"},
    {20, 4, 3, true, {"enddingText03", "enddingText00"}, "PerfectEndScene"},
};

std::string At(double t, const std::string& what) {
  char s[32];
  // Three decimals match the stamps in the trace and round away the small errors of sums such as
  // 1.6 + 0.1.
  std::snprintf(s, sizeof s, "%.3f ", t);
  return s + what;
}

bool Has(const Lines& lines, const std::string& line) {
  // Whole lines are compared, stamp included, so a step that runs even one frame late is not
  // found.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Climb, TheCountAndTheFriendsChooseTextSignDoorCommentAndScene) {
  for (const EndingCase& c : kEndings) {
    // Puts the score and the friends into each failure message, since all cases share the same
    // checks.
    SCOPED_TRACE("score " + std::to_string(c.score) + ", friends " + std::to_string(c.friends));
    // Each case needs a game of its own, because an ending changes the flags and finally the
    // scene.
    Harness h;
    ReadyToClimb(h, c.score, c.friends);
    // The handlers are called directly here. Whether the buttons can be reached by a tap is
    // checked in the other climb tests.
    h.Call("PushButton_Room09Up");
    h.Take();
    const double E = 1.6;
    h.Call("PushButton_FinalAns_Escape01");
    // 1.6 + 4.5 = 6.1, so the cover is pressed 1.5 s after it arrives at 4.6.
    h.Wait(4.5);  // the cover can be pressed from its arrival at E + 3 on
    const double P = 6.1;
    h.Call("PushButton_Endding");
    // The last step runs at P + 18, and half a second more makes sure it is in the trace.
    h.Wait(18.5);
    Lines t = Steps(h);

    const std::string n = std::to_string(c.text);
    EXPECT_TRUE(Has(t, At(E + 3, "SetShown clearTextObj0" + n + " true")));
    EXPECT_TRUE(Has(t, At(E + 3, "SetShown clearTextEng0" + n + " true")));
    EXPECT_TRUE(Has(t, At(E + 3, "Schedule GameManager.EndRememberSE 2")));
    // E + 5 is 6.6 and so lies after the press at P = 6.1. Pressing the cover early does not
    // cancel this sound.
    EXPECT_TRUE(Has(t, At(E + 5, "PlaySe SE_Obj[30] obj_30")));
    // The trigger's number is one above the text's: text 3 is sent ClearText04Off.
    EXPECT_TRUE(Has(t, At(P, "FireTrigger clearTextObj0" + n + " ClearText0" + std::to_string(c.text + 1) + "Off")));
    EXPECT_TRUE(Has(t, At(P, "SetShown clearTextEng0" + n + " false")));
    for (int other = 1; other <= 3; ++other)
      if (other != c.text) {
        // Just one closing text may be showing, so the other two must still be inactive at the end
        // of the run.
        EXPECT_FALSE(h.ActiveSelf("clearTextObj0" + std::to_string(other)));
      }

    const Lines normalSign = {At(E + 0.1, "SetShown outSideT02_SignNorm01 true"),
                              At(E + 0.1, "SetShown outSideT02_SignPerf01 false")};
    const Lines perfectSign = {At(E + 0.1, "SetShown outSideT02_SignNorm01 false"),
                               At(E + 0.1, "SetShown outSideT02_SignPerf01 true")};
    // The two sign lines must follow each other directly and in this order. Both branches name
    // existing lists, so begin and end belong to the same one and not to separate copies.
    auto sign = std::search(t.begin(), t.end(), (c.perfect ? perfectSign : normalSign).begin(),
                            (c.perfect ? perfectSign : normalSign).end());
    EXPECT_NE(sign, t.end());
    // The lines above show that the switch was made at the right time. These checks show that
    // nothing has turned it back by the end.
    EXPECT_EQ(h.ActiveSelf("outSideT02_SignPerf01"), c.perfect);
    EXPECT_EQ(h.ActiveSelf("outSideT02_SignNorm01"), !c.perfect);
    EXPECT_EQ(h.ActiveSelf("outSideT02_SignPBG01"), c.perfect);
    EXPECT_EQ(h.ActiveSelf("outSideT02_SignNBG01"), !c.perfect);
    EXPECT_EQ(h.gm().Flog_PerfectEnd, c.perfect);
    // Scheduled at P + 4 with a delay of 12 s, the event comes at P + 16, where the next check
    // looks for it.
    EXPECT_EQ(Has(t, At(P + 4, "Schedule GameManager.End_PerfectEvent01 12")), c.perfect);
    EXPECT_EQ(Has(t, At(P + 16, "SetShown endding_PerfectEventL true")), c.perfect);
    EXPECT_EQ(h.ActiveSelf("endding_PerfectEventR"), c.perfect);

    // The friends who join, and the comment that follows them.
    for (int f = 2; f <= 5; ++f) {
      // With two friends, f = 3 gives 2 <= 2 and is free, while f = 4 gives 3 <= 2 and is not.
      const bool free = f - 1 <= c.friends;
      EXPECT_EQ(Has(t, At(P + 12, "SetShown chara0" + std::to_string(f) + "EndWalk01 true")), free) << f;
      // This holds for a friend who was not freed as well, since that figure has to stay off.
      EXPECT_FALSE(h.ActiveSelf("chara0" + std::to_string(f) + "EndOn01")) << "everyone walks off at P + 16";
    }
    Lines comment;
    // Takes the lines that begin with the stamp P + 14 and cuts out the object's name, which is 13
    // characters long, as in enddingText03. The order is kept, so the friends' comment has to come
    // before enddingText00.
    for (const auto& l : t)
      if (l.rfind(At(P + 14, "SetShown endding"), 0) == 0) comment.push_back(l.substr(l.find("endding"), 13));
    EXPECT_EQ(comment, c.comment);

    // The same clock in every case.
    const std::pair<double, const char*> clock[] = {
        {E + 0.1, "SignBoardON"}, {E + 3, "DelayRoom09Up"}, {E + 3, "Chara01Top01"}, {E + 4, "Chara01Walk01"},
        {E + 5, "EndRememberSE"}, {P + 1, "ClearWhiteIn"},  {P + 3, "DelayEndding"}, {P + 4, "DoorOpen"},
        {P + 5, "StairON"},       {P + 8, "FriendsON"},     {P + 12, "ShadowOFF"},   {P + 14, "CommentON"},
        {P + 16, "EscapeON"},     {P + 18, "EndButtonON"}};
    // End_PerfectEvent01 is missing from the clock because it runs in the perfect case alone.
    for (const auto& [when, step] : clock)
      EXPECT_TRUE(Has(t, At(when, std::string("Invoke GameManager.") + step))) << step;

    h.Call("PushButton_Endding_END01");
    h.Wait(2.1);
    // The scene's name is read after the load, so this checks where the player really ends up and
    // not just what was asked for.
    EXPECT_EQ(h.engine->scene().name, c.scene);
  }
}

TEST(Climb, TheOnlySaveIsTheClimbButtons_SoTheEndingLeavesFlogEnddingFalse) {
  Harness h;
  ReadyToClimb(h, 12, 2);
  // Set before the button is pressed, so the save made by that press has to contain it.
  h.gm().Flog_Ans01 = true;  // progress made before the climb
  Tap(h, "moveButtonRoom09_Goal");
  Tap(h, "finalAnsBackButton01");
  Tap(h, "moveButtonRoom09_Goal");
  Tap(h, "finalAnsEscapeButton01");
  // The tap goes through hit-testing and needs the cover in place. It arrives 3 s after the
  // escape, which leaves one second to spare.
  h.Wait(4);
  Tap(h, "clearWhiteOnButton01");
  // The end button appears 18 s after the cover is pressed, so it is there to be tapped.
  h.Wait(18.5);
  Tap(h, "Endding_EndButton01");
  h.Wait(2.1);
  ASSERT_EQ(h.engine->scene().name, "EndScene");
  // Nothing has been taken since the setup, so this covers the whole run. DeleteSave is kept in
  // the filter so that a removed save would show up too.
  Lines saves = h.Take({"Save", "DeleteSave"});
  EXPECT_EQ(saves, (Lines{"1.600 Save", "1.600 Save"})) << "one save per climb press, none after";

  // A second game on the same save folder stands for the player coming back after the ending.
  Harness again("GameScene", h.SaveDir());
  auto& g = again.gm();
  // The escape sets this flag in memory, but the last save was made before it, when the question
  // was asked.
  EXPECT_FALSE(g.Flog_Endding);
  EXPECT_FALSE(g.Flog_PerfectEnd);
  EXPECT_TRUE(g.Flog_Ans01);
  // Two friends were freed, 02 and 03, so this is the last of them.
  EXPECT_TRUE(g.Flog_Character03);
  EXPECT_EQ(g.KScore, 12);
  // The save was made in room 9, yet the game begins again in room 1.
  EXPECT_EQ(g.RoomNo, 1);
  // Roof and ending objects always start as authored.
  EXPECT_FALSE(again.ActiveSelf("clearWhiteOut01"));
  EXPECT_FALSE(again.ActiveSelf("chara01OutSideT1Walk01"));
  EXPECT_TRUE(again.ActiveSelf("outSideT01_fence01"));
  EXPECT_FALSE(again.ActiveSelf("FinalAnsBG01"));
}

TEST(Climb, DisplayRoomOnTheRoofMovesThePanelFirst) {
  Harness h;
  h.Settle();
  h.gm().KScore = 30;  // past any closing text: only the cover comes
  h.gm().RoomNo = 19;
  // Called without a climb before it, so the panel is not at the roof yet and DisplayRoom has to
  // move it there itself.
  h.gm().DisplayRoom();
  // The list is compared whole: besides the missing text, there is also no Schedule line for
  // EndRememberSE.
  EXPECT_EQ(Steps(h), (Lines{"1.600 MovePanel -1000 -2000", "1.600 SetShown clearWhiteOut01 true"}));
  h.gm().RoomNo = 20;
  h.gm().DisplayRoom();
  Lines t = Steps(h);
  // An assertion, because begin() + 3 below would run past the end of a shorter list.
  ASSERT_GE(t.size(), 3u);
  // Only the start matters here, with the panel moved before any figure changes. The steps that
  // follow are checked in the timed endings above.
  EXPECT_EQ(Lines(t.begin(), t.begin() + 3),
            (Lines{"1.600 MovePanel 0 -2000", "1.600 SetShown chara01OutSideT1Walk01 false",
                   "1.600 SetShown chara01OutSideT1Wait02 true"}));
  EXPECT_FALSE(h.ActiveSelf("moveButtonRoom09"));
}

}  // namespace
