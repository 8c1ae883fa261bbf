// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games from the title to each ending, played by taps alone through the headless runner.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/Headless.h"
#include "engine/Component.h"
#include "game/GameComponents.h"
#include "settings/SoundManager.h"
#include <nlohmann/json.hpp>

namespace {

std::filesystem::path Script(const std::string& name) {
  return std::filesystem::path(KAKERA_SOURCE_DIR) / "tests" / "scripts" / name;
}

struct Play {
  int status = -1;
  std::string err;
  std::vector<std::string> loads;  // the scenes loaded, in order
  std::vector<std::string> saves;  // the scene of every save
  std::set<std::string> sounds;    // SoundManager handlers reached, by an animation event or a button
};

Play PlayScript(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("kakera-play-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  kakera::RunOptions run;
  run.headless = true;
  run.strict = true;
  run.script = Script(name).string();
  run.tracePath = (dir / "trace.jsonl").string();
  kakera::EngineOptions o;
  o.dataDir = std::filesystem::path(KAKERA_SOURCE_DIR) / "data";
  o.saveDir = dir / "save";
  kakera::ComponentRegistry reg;
  kakera::RegisterGameComponents(reg);
  std::ostringstream err;
  Play p;
  p.status = kakera::RunHeadless(run, o, reg, err);
  p.err = err.str();
  std::ifstream trace(run.tracePath);
  for (std::string line; std::getline(trace, line);) {
    auto j = nlohmann::json::parse(line);
    if (j["op"] == "LoadScene") p.loads.push_back(j["name"]);
    if (j["op"] == "Save") p.saves.push_back(j["scene"]);
    if (j["op"] == "Invoke" && j["comp"] == "SoundManager") p.sounds.insert(j["handler"]);
    if (j["op"] == "Press")
      for (const std::string call : j["calls"])
        if (call.rfind("SoundManager.", 0) == 0) p.sounds.insert(call.substr(call.find('.') + 1));
  }
  std::filesystem::remove_all(dir);
  return p;
}

// Each whole game is played once for all the tests that look at it.
const Play& Played(const std::string& name) {
  static std::map<std::string, Play> plays;
  auto it = plays.find(name);
  if (it == plays.end()) it = plays.emplace(name, PlayScript(name)).first;
  return it->second;
}

// A play-through proves the game can be won by a player: no line may reach past the buttons.
TEST(PlayThrough, ScriptsUseTapsAlone) {
  for (const char* name : {"perfect_ending.script", "normal_ending.script"}) {
    std::ifstream in(Script(name));
    ASSERT_TRUE(in) << name;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      std::istringstream words(line.substr(0, line.find('#')));
      std::string cmd;
      if (!(words >> cmd)) continue;
      EXPECT_TRUE(cmd == "tap" || cmd == "use" || cmd == "wait" || cmd == "idle" || cmd == "expect")
          << name << ":" << n << ": " << line;
    }
    EXPECT_GT(n, 0) << name;
  }
}

TEST(PlayThrough, ThePerfectEnding) {
  const Play& p = Played("perfect_ending.script");
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.loads,
            (std::vector<std::string>{"GameScene", "TitleScene", "GameScene", "PerfectEndScene", "TitleScene"}));
  // The menu's back-to-title save, then the climb button's.
  EXPECT_EQ(p.saves, (std::vector<std::string>{"GameScene", "GameScene"}));
}

TEST(PlayThrough, ANormalEnding_ContinueResumesAtTheClimb_RestartStartsAfresh) {
  const Play& p = Played("normal_ending.script");
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.loads,
            (std::vector<std::string>{"GameScene", "TitleScene", "GameScene", "EndScene", "TitleScene", "GameScene",
                                      "EndScene", "TitleScene", "GameScene", "TitleScene", "GameScene"}));
  // The menu's save, the climb button's, and after the continue the climb button twice more
  // (declined once, then taken).
  EXPECT_EQ(p.saves.size(), 4u);
}

// The one-shots ride on the scenes' moments (a page turning, the champagne, the roof, the
// endings' lines and fireworks), so a game played through hears every one of them.
TEST(PlayThrough, TheTwoGamesPlayEveryOneShotSound) {
  std::set<std::string> heard;
  for (const char* name : {"perfect_ending.script", "normal_ending.script"}) {
    const Play& p = Played(name);
    ASSERT_EQ(p.status, 0) << name << "\n" << p.err;
    heard.insert(p.sounds.begin(), p.sounds.end());
  }
  int oneShots = 0;
  for (const kakera::HandlerEntry* h : kakera::SoundManager::Handlers().All()) {
    if (h->name.rfind("PushButton_", 0) == 0) continue;  // the switches
    ++oneShots;
    EXPECT_TRUE(heard.count(h->name)) << h->name << " is never played";
  }
  EXPECT_EQ(oneShots, 22);
}

}  // namespace
