// SPDX-License-Identifier: GPL-3.0-or-later
// The title scene's loading screen, house cycle and start; the two ending scenes' timelines,
// continue (save kept) and restart (save deleted at the press); and the headless scripts that
// play them.
#include <gtest/gtest.h>

#include "Harness.h"
#include "app/Headless.h"
#include "services/SaveService.h"

namespace kakera::testing {
namespace {

using Lines = std::vector<std::string>;

// Keeps the lines that contain one of the given pieces, in their old order. Despite the
// parameter's name the match is anywhere in the line, because each line starts with its time
// stamp. So "SetShown Title" finds "8.000 SetShown TitleLogo_Start01 true".
Lines Only(const Lines& lines, const std::vector<std::string>& prefixes) {
  Lines out;
  for (const auto& l : lines)
    for (const auto& p : prefixes)
      if (l.find(p) != std::string::npos) {
        out.push_back(l);
        // A line that matches several pieces is kept once.
        break;
      }
  return out;
}

int Count(const Lines& lines, const std::string& what) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(what) != std::string::npos; }));
}

// ---- title ----

TEST(Title, LoadingOffAtSixLogoAndFirstHouseAtEightThenTheTwentyEightSecondCycle) {
  Harness r("TitleScene", Options());
  // Just past 36, where the first house returns. The five views last 5, 6, 6, 6 and 5 seconds, 28
  // in all, and 8 + 28 = 36.
  r.RunFor(36.5);
  // The Schedule lines are part of the comparison, so it shows that each step books the next one
  // with its delay, as well as when the views change.
  EXPECT_EQ(Only(r.Take({"SetShown", "Schedule"}), {"SetShown Loading", "SetShown Title", "Schedule TitleManager"}),
            (Lines{"0.000 Schedule TitleManager.LoadingOff 6", "0.000 Schedule TitleManager.TitleON 8",
                   "6.000 SetShown LoadingBG01 false",         "6.000 SetShown LoadingMark01 false",
                   "8.000 SetShown TitleLogo_Start01 true",    "8.000 SetShown TitleHouse01_01 true",
                   "8.000 Schedule TitleManager.House02ON 5",  "13.000 SetShown TitleHouse01_01 false",
                   "13.000 SetShown TitleHouse01_02 true",     "13.000 Schedule TitleManager.House03ON 6",
                   "19.000 SetShown TitleHouse01_02 false",    "19.000 SetShown TitleHouse01_03 true",
                   "19.000 Schedule TitleManager.House04ON 6", "25.000 SetShown TitleHouse01_03 false",
                   "25.000 SetShown TitleHouse01_04 true",     "25.000 Schedule TitleManager.House05ON 6",
                   "31.000 SetShown TitleHouse01_04 false",    "31.000 SetShown TitleHouse01_05 true",
                   "31.000 Schedule TitleManager.House01ON 5", "36.000 SetShown TitleHouse01_05 false",
                   "36.000 SetShown TitleHouse01_01 true",     "36.000 Schedule TitleManager.House02ON 5"}));
}

TEST(Title, ExactlyOneHouseViewAtEveryMomentOfTheCycle) {
  Harness r("TitleScene", Options());
  // Most moments lie 0.1 seconds before or after a change. The late ones check that later rounds
  // do not drift: the third round starts at 8 + 2 * 28 = 64, so 64.1 shows view 1 and 69.1 view 2.
  // The times must rise, since the clock only runs forward.
  const struct {
    double at;
    int view;  // 0: none yet
  } cases[] = {{7.9, 0},  {8.1, 1},  {12.9, 1}, {13.1, 2}, {18.9, 2}, {19.1, 3}, {25.1, 4},
               {30.9, 4}, {31.1, 5}, {35.9, 5}, {36.1, 1}, {41.1, 2}, {64.1, 1}, {69.1, 2}};
  for (const auto& c : cases) {
    r.WaitUntil(c.at);
    // Looks at all five views, so a second one left on fails just as a missing one does.
    for (int k = 1; k <= 5; ++k)
      EXPECT_EQ(r.Shown("TitleHouse01_0" + std::to_string(k)), k == c.view) << "view " << k << " at " << c.at;
  }
}

TEST(Title, StartCanBePressedFromEightSecondsAndLoadsTheGameOneAndAHalfSecondsLater) {
  Harness r("TitleScene", Options());
  r.WaitUntil(7.9);
  EXPECT_FALSE(r.Shown("TitleStartButton01"));
  r.Tap("TitleStartButton01");
  // A tap that reached a button would log a Press line.
  EXPECT_TRUE(Only(r.Take({"Press"}), {"Press"}).empty()) << "nothing takes a tap before the logo";
  r.WaitUntil(8);
  r.Take();
  r.Tap("TitleStartButton01");
  r.RunFor(1.5);
  // The last line reads 0.000 because the clock starts again with the new scene; the load itself
  // falls at 8 + 1.5 = 9.5.
  EXPECT_EQ(Only(r.Take({"Press", "SetShown", "Schedule", "Invoke", "LoadScene", "SceneStart"}),
                 {"Press", "TitleWhiteOut01", "TitleManager.LoadGameScene", "LoadScene", "SceneStart"}),
            (Lines{"8.000 Press TitleStartButton01", "8.000 SetShown TitleWhiteOut01 true",
                   "8.000 Schedule TitleManager.LoadGameScene 1.5", "9.500 Invoke TitleManager.LoadGameScene",
                   "9.500 LoadScene GameScene", "0.000 SceneStart GameScene"}));
  EXPECT_EQ(r.scene().name, "GameScene");
}

TEST(Title, TheMakersJingleGoesWithTheLogoWithoutATap) {
  Harness r("TitleScene", Options());
  r.RunFor(10);
  EXPECT_EQ(Only(r.Take({"Invoke", "PlaySe"}), {"SoundManager", "SE_Title"}),
            (Lines{"0.500 Invoke SoundManager.TarvinLogo01", "0.500 PlaySe SE_Title[0] logo_chime"}));
}

TEST(Title, TwoStartPressesWithinTheWaitLoadTheGameOnce) {
  Harness r("TitleScene", Options());
  r.WaitUntil(8);
  int start = r.Id("TitleStartButton01");
  r.engine->Press(start);
  r.RunFor(1.0);
  // This press comes at 9.0, so its own load would be due at 10.5, a second after the first load
  // at 9.5.
  r.engine->Press(start);  // no hit-testing: the white cover would take a real second tap
  // Runs to 12 seconds after the title began, past the moment when the second load would have
  // come. Its wait must have been dropped with the title scene.
  r.RunFor(3.0);
  Lines lines = r.Take({"LoadScene", "SceneStart", "Invoke"});
  EXPECT_EQ(Count(lines, "LoadScene GameScene"), 1);
  EXPECT_EQ(Count(lines, "SceneStart GameScene"), 1);
  EXPECT_EQ(Count(lines, "Invoke TitleManager.LoadGameScene"), 1) << "the second wait ended with the title";
  EXPECT_EQ(r.scene().name, "GameScene");
}

// ---- endings ----

struct EndingCase {
  const char* scene;
  // The name under which the manager's scheduled calls appear in the log; the tests build the
  // expected Schedule lines from it.
  const char* manager;
  // The SetShown lines expected in the first 8 seconds when nobody presses a button, in log order.
  Lines timeline;
};

const EndingCase kEndings[] = {
    {"EndScene",
     "EndingManager",
     {"1.000 SetShown endingText01 true", "1.500 SetShown ending_whiteIn false", "2.500 SetShown endingText02 true",
      "4.000 SetShown endingText03 true", "6.000 SetShown ending_ContinueButton01 true",
      "6.000 SetShown ending_ReviewButton01 true"}},
    {"PerfectEndScene",
     "PerfectEndManager",
     {"1.000 SetShown endingText01 true", "1.500 SetShown ending_whiteIn false", "2.000 SetShown fireworks01 true",
      "2.500 SetShown endingText02 true", "2.500 SetShown fireworks02 true", "4.000 SetShown endingText03 true",
      "4.000 SetShown fireworks03 true", "6.000 SetShown ending_ContinueButton01 true",
      "6.000 SetShown ending_ReviewButton01 true"}},
};

// Each closing line and each firework sounds as it appears (in the frame after).
TEST(Ending, EachLineAndFireworkSoundsAsItAppears) {
  // Each sound is one frame later than the line or firework it belongs to: shown at 1.000, heard
  // at 1.000 + 1/60, logged as 1.017. In the perfect ending a line and a firework share 2.5 and
  // 4.0, and there the line sounds first.
  const struct {
    const char* scene;
    Lines sounds;
  } cases[] = {
      {"EndScene",
       {"1.017 PlaySe SE_End[0] end_text", "2.517 PlaySe SE_End[0] end_text", "4.017 PlaySe SE_End[0] end_text"}},
      {"PerfectEndScene",
       {"1.017 PlaySe SE_End[0] end_text", "2.017 PlaySe SE_End[1] firework_thump", "2.517 PlaySe SE_End[0] end_text",
        "2.517 PlaySe SE_End[1] firework_thump", "4.017 PlaySe SE_End[0] end_text",
        "4.017 PlaySe SE_End[1] firework_thump"}},
  };
  for (const auto& c : cases) {
    Harness r(c.scene, Options());
    r.RunFor(8);
    EXPECT_EQ(r.Take({"PlaySe"}), c.sounds) << c.scene;
  }
}

TEST(Ending, LinesFireworksAndButtonsAppearOnTime) {
  for (const auto& c : kEndings) {
    Harness r(c.scene, Options());
    // The white cover has to be there before the first frame; the timeline only ever hides it, at
    // 1.5 seconds.
    EXPECT_TRUE(r.Shown("ending_whiteIn")) << c.scene;
    EXPECT_TRUE(r.Shown("ending_RestartButton01")) << c.scene << ": shown from the start, never driven";
    r.RunFor(8);
    // "SetShown ending" covers the texts, the white cover and the buttons at once, so an
    // unexpected change to one of them fails too.
    EXPECT_EQ(Only(r.Take({"SetShown"}), {"SetShown ending", "SetShown fireworks"}), c.timeline) << c.scene;
  }
}

// A game scene with a save taken at the climb in room 9: the climb button shown for good.
std::filesystem::path SaveAtTheClimb() {
  auto saveDir = FreshDir("climb");
  // The options are built in a lambda so that the save folder is set before the harness starts the
  // scene.
  Harness game("GameScene", [&] {
    EngineOptions o = Options();
    o.saveDir = saveDir;
    return o;
  }());
  game.RunFor(1.6);
  auto& gm = game.Get<GameManager>();
  // These three are set by hand in place of playing up to room 9. They differ from a fresh game,
  // where the score is 0 and the button is hidden, so a resumed game can be told from a new one.
  gm.KScore = 12;
  gm.Flog_Room09 = true;
  game.SetShown("moveButtonRoom09_Goal", true);
  gm.SaveProgressNow();
  return saveDir;
}

TEST(Ending, ContinueKeepsTheSaveAndTheNextGameResumesWithTheClimbButton) {
  for (const auto& c : kEndings) {
    EngineOptions o = Options();
    // A fresh save for each ending, so neither pass depends on what the other did to the file.
    o.saveDir = SaveAtTheClimb();
    Harness r(c.scene, o);
    r.RunFor(6);
    r.Take();
    r.Tap("ending_ContinueButton01");
    // The manager's name in the filter keeps out Schedule lines of other components.
    EXPECT_EQ(Only(r.Take(), {"PlaySe", "SetShown ending_fainalOut", "Schedule " + std::string(c.manager)}),
              (Lines{"6.000 PlaySe SE_End[0] end_button_click", "6.000 SetShown ending_fainalOut true",
                     "6.000 Schedule " + std::string(c.manager) + ".LoadTitleScene2 2.5"}))
        << c.scene;
    r.RunFor(2.5);
    EXPECT_EQ(r.scene().name, "TitleScene") << c.scene;
    // The save must outlast both the press and the scene change, as the game started below resumes
    // from it.
    EXPECT_TRUE(std::filesystem::exists(o.saveDir / "AutoSave.es3"));
    // Eight seconds on the title's own clock, which began when the title loaded.
    r.WaitUntil(8);
    r.Tap("TitleStartButton01");
    r.RunFor(1.6);
    ASSERT_EQ(r.scene().name, "GameScene");
    auto& gm = r.Get<GameManager>();
    // The score, the flag and the button's visibility are three different kinds of state, and each
    // has to come back from the file.
    EXPECT_EQ(gm.KScore, 12);
    EXPECT_EQ(gm.RoomNo, GameManager::ROOM01);
    EXPECT_TRUE(gm.Flog_Room09);
    EXPECT_TRUE(r.scene().nodes[r.Id("moveButtonRoom09_Goal")].activeSelf);
  }
}

TEST(Ending, RestartDeletesTheSaveAtThePressAndTheNextGameIsFresh) {
  for (const auto& c : kEndings) {
    EngineOptions o = Options();
    o.saveDir = SaveAtTheClimb();
    Harness r(c.scene, o);
    r.RunFor(2);  // the restart button is there before the others
    r.Take();
    r.Tap("ending_RestartButton01");
    // Checked before a frame runs. If the file were deleted only when the title loads, quitting
    // during the three-second wait would keep the old save.
    EXPECT_FALSE(std::filesystem::exists(o.saveDir / "AutoSave.es3")) << c.scene << ": gone at the press";
    // The order counts: the buttons go first, then the save, then the closing cover and the wait.
    EXPECT_EQ(Only(r.Take(), {"PlaySe", "SetShown", "DeleteSave", "Schedule"}),
              (Lines{"2.000 PlaySe SE_End[0] end_button_click", "2.000 SetShown ending_Button01 false",
                     "2.000 DeleteSave", "2.000 SetShown ending_fainalOut true",
                     "2.000 Schedule " + std::string(c.manager) + ".LoadTitleScene 3"}))
        << c.scene;
    // Restart waits 3 seconds, against 2.5 for continue. Stopping at 2.9 shows that the scene has
    // not changed early, and the last 0.1 reaches the load.
    r.RunFor(2.9);
    EXPECT_EQ(r.scene().name, c.scene);
    r.RunFor(0.1);
    EXPECT_EQ(r.scene().name, "TitleScene");
    r.WaitUntil(8);
    r.Tap("TitleStartButton01");
    r.RunFor(1.6);
    ASSERT_EQ(r.scene().name, "GameScene");
    // The values set in SaveAtTheClimb must be gone: a score of 0 instead of 12, and the climb
    // button hidden again.
    EXPECT_EQ(r.Get<GameManager>().KScore, 0);
    EXPECT_FALSE(r.scene().nodes[r.Id("moveButtonRoom09_Goal")].activeSelf);
  }
}

TEST(Ending, ASecondPressDuringTheWaitLoadsTheTitleOnce) {
  for (const char* button : {"ending_ContinueButton01", "ending_RestartButton01"}) {
    Harness r("EndScene", Options());
    r.RunFor(6);
    int id = r.Id(button);
    r.engine->Press(id);
    r.RunFor(1);
    r.engine->Press(id);  // under the closing cover; pressed without hit-testing
    // Five seconds after the first press, past both possible loads: 2.5 and 1 + 2.5 = 3.5 for
    // continue, 3 and 1 + 3 = 4 for restart.
    r.RunFor(4);
    Lines lines = r.Take({"LoadScene", "SceneStart"});
    EXPECT_EQ(Count(lines, "LoadScene TitleScene"), 1) << button;
    EXPECT_EQ(Count(lines, "SceneStart TitleScene"), 1) << button;
  }
}

// One store page: the menu's "Rate" and both endings' "Rate the game" open the same address.
TEST(StorePage, TheMenusRateAndBothEndingsRateOpenOneAddress) {
  Harness game("GameScene", Options());
  game.RunFor(1.6);
  // The tutorial is skipped by calling its handler, so that the menu button can then be tapped
  // like in play.
  game.Call("GameManager", "PushButton_TutorialSkip01");
  game.RunFor(1.1);
  game.Tap("upperMenuButton01");
  game.Take();
  game.Tap("settingReviewButton01");
  const Lines menu = Only(game.Take({"OpenUrl"}), {"OpenUrl"});
  // Must stop the test when no address was opened, since the next line reads the first entry.
  ASSERT_EQ(menu.size(), 1u);
  // The address is whatever follows "OpenUrl ", which is 8 characters long. It is taken from the
  // menu's log line, so the endings are compared with what the menu really opens.
  const std::string url = menu[0].substr(menu[0].find("OpenUrl ") + 8);
  EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
  for (const auto& c : kEndings) {
    Harness r(c.scene, Options());
    r.RunFor(6);
    r.Take();
    r.Tap("ending_ReviewButton01");
    // Longer than either ending's closing wait, so a review press that also left the scene would
    // show a LoadScene line in the list below.
    r.RunFor(5);
    EXPECT_EQ(Only(r.Take(), {"PlaySe", "OpenUrl", "LoadScene"}),
              (Lines{"6.000 PlaySe SE_End[0] end_button_click", "6.000 OpenUrl " + url}))
        << c.scene << ": the review opens the menu's address and the scene stays";
  }
}

// ---- headless scripts ----

TEST(TitleEndingScripts, PlayFromTheRunnerWithStrictTaps) {
  // Each script starts in one scene and must end in another, so a script that stops short is seen
  // in the dump's scene name.
  const struct {
    const char* script;
    const char* start;
    const char* finalScene;
  } cases[] = {
      {"title_start.script", "TitleScene", "GameScene"},
      {"ending_continue.script", "EndScene", "TitleScene"},
      {"ending_restart.script", "PerfectEndScene", "TitleScene"},
  };
  for (const auto& c : cases) {
    auto dir = FreshDir("script");
    RunOptions run;
    run.headless = true;
    run.strict = true;
    run.script = (std::filesystem::path(KAKERA_SOURCE_DIR) / "tests/scripts" / c.script).string();
    run.startScene = c.start;
    run.dumpPath = (dir / "dump.json").string();
    EngineOptions o = Options("ja_JP");
    o.dataDir = GameData();
    // The folder is new for each script, so no script starts from a save left by another; the dump
    // goes there too.
    o.saveDir = dir;
    ComponentRegistry reg;
    // The runner gets a bare registry here, so the game's component classes have to be registered
    // before the scene is loaded.
    RegisterGameComponents(reg);
    std::ostringstream err;
    // What the runner writes to `err` is printed on failure, to show where the script stopped.
    EXPECT_EQ(RunHeadless(run, o, reg, err), 0) << c.script << "\n" << err.str();
    std::ifstream d(run.dumpPath);
    auto dump = nlohmann::json::parse(d);
    EXPECT_EQ(dump["scene"], c.finalScene) << c.script;
    // Holds for the scripts that begin in an ending as well: the ja_JP system language must be in
    // force in whichever scene they finish.
    EXPECT_EQ(dump["components"]["LanguageSwitcher"]["currentLanguage"], "JPN") << c.script;
  }
}

}  // namespace
}  // namespace kakera::testing
