// Whole games from the title to each ending, played by taps alone through the headless runner.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/GameComponents.h"
#include "app/Headless.h"
#include "platform/Component.h"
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
  }
  std::filesystem::remove_all(dir);
  return p;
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
  Play p = PlayScript("perfect_ending.script");
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.loads, (std::vector<std::string>{"GameScene", "TitleScene", "GameScene", "PerfectEndScene", "TitleScene"}));
  // The menu's back-to-title save, then the climb button's.
  EXPECT_EQ(p.saves, (std::vector<std::string>{"GameScene", "GameScene"}));
}

TEST(PlayThrough, ANormalEnding_ContinueResumesAtTheClimb_RestartStartsAfresh) {
  Play p = PlayScript("normal_ending.script");
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.loads, (std::vector<std::string>{"GameScene", "TitleScene", "GameScene", "EndScene", "TitleScene",
                                               "GameScene", "EndScene", "TitleScene", "GameScene", "TitleScene",
                                               "GameScene"}));
  // The menu's save, the climb button's, and after the continue the climb button twice more
  // (declined once, then taken).
  EXPECT_EQ(p.saves.size(), 4u);
}

}  // namespace
