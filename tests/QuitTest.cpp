// SPDX-License-Identifier: GPL-3.0-or-later
// Quitting keeps the progress, never half a chain; a save that fails tells the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Harness.h"
#include "app/Script.h"
#include "services/SaveService.h"

namespace kakera::testing {
namespace {

using Lines = std::vector<std::string>;

// The script's `quit` line: the same quit path as the window's close, with fixed frames.
void Quit(Harness& h) {
  std::vector<ScriptLine> lines;
  std::string error;
  ASSERT_TRUE(ParseScript("quit\n", "quit.script", lines, error)) << error;
  ScriptResult r = ScriptRunner(*h.engine, false).Run(lines, "quit.script");
  ASSERT_EQ(r.status, ScriptResult::Done) << r.message;
  ASSERT_TRUE(h.engine->quitting());
}

Lines::const_iterator Find(const Lines& lines, const std::string& end) {
  return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(end); });
}

TEST(QuitSave, AFragmentTakenJustBeforeTheQuitIsSavedWithItsChain) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Room02Kakera01");  // the count and its panel follow 0.1 s later
  Quit(h);
  Lines lines = h.Take({"Invoke", "Save", "Log"});
  ASSERT_NE(Find(lines, " Save"), lines.end()) << ::testing::PrintToString(lines);
  EXPECT_LT(Find(lines, "Invoke GameManager.PushButton_Kakera01"), Find(lines, " Save"));
  Harness again("GameScene", h.SaveDir());
  EXPECT_EQ(again.gm().KScore, 1);
  EXPECT_TRUE(again.gm().Flog_Kakera01);
}

TEST(QuitSave, AFriendsTwoSecondChainFinishesBeforeTheSave) {
  Harness h;
  h.gm().Flog_Tutorial02 = true;
  h.Settle();
  h.Call("PushButton_Room09CharaB02");
  h.Wait(0.2);
  Quit(h);
  Harness again("GameScene", h.SaveDir());
  again.Settle();
  EXPECT_TRUE(again.ActiveSelf("room09Chara02_Wait01")) << "the friend waits for the handshake";
}

TEST(QuitSave, AChainThatOutlastsTheWaitKeepsTheLastSave) {
  Harness h;
  h.Settle();
  h.gm().KScore = 2;
  ASSERT_TRUE(SaveService::InScene(*h.engine)->SaveProgressNow());
  h.gm().KScore = 3;
  h.engine->Schedule(h.gm(), "BlackInOff", kQuitSettleSeconds + 5);
  h.Take();
  Quit(h);
  Lines lines = h.Take({"Save", "Log"});
  EXPECT_EQ(Find(lines, " Save"), lines.end());
  EXPECT_NE(Find(lines, "a chain still runs at quit; progress since the last save is not kept"), lines.end())
      << ::testing::PrintToString(lines);
  Harness again("GameScene", h.SaveDir());
  EXPECT_EQ(again.gm().KScore, 2);
}

// The restart deletes the save at its confirmation; a quit before the title must not bring it back.
TEST(QuitSave, AConfirmedRestartStaysDeleted) {
  Harness h;
  h.Settle();
  ASSERT_TRUE(SaveService::InScene(*h.engine)->SaveProgressNow());
  h.Call("PushButton_RestartCheck");
  h.Wait(0.5);
  Quit(h);
  EXPECT_FALSE(std::filesystem::exists(h.SaveDir() / SaveService::kFileName));
}

TEST(QuitSave, TheTitleHasNothingToSave) {
  Harness h("TitleScene");
  Quit(h);
  EXPECT_EQ(h.Take({"Save"}), Lines{});
  EXPECT_FALSE(std::filesystem::exists(h.SaveDir() / SaveService::kFileName));
}

TEST(SaveNotice, AFailedSaveSendsTheNoticeAndTheGamePlaysOn) {
  // A save folder that is a file: no user, root included, can write into it.
  const auto blocked = std::filesystem::temp_directory_path() / ("kakera-blocked-" + std::to_string(::getpid()));
  std::ofstream(blocked) << "not a folder";
  Harness h("GameScene", blocked);
  std::vector<std::string> notices;
  h.engine->SetNoticeSink([&](std::string_view text) { notices.emplace_back(text); });
  h.Settle();
  h.Call("PushButton_GotoTitle");
  h.Wait(2.5);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].starts_with("Progress could not be saved: ")) << notices[0];
  EXPECT_GT(notices[0].size(), std::string("Progress could not be saved: ").size()) << "a reason follows";
  EXPECT_EQ(h.engine->scene().name, "TitleScene");
  std::filesystem::remove(blocked);
}

}  // namespace
}  // namespace kakera::testing
