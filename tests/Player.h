// A player of the real game for the long-running tests: presses what a tap can reach, waits,
// and checks after each step what must always hold. Failures come back as text so that the
// caller can add its seed, step number and recent actions.
#pragma once
#include <cstdlib>
#include <deque>
#include <random>
#include <regex>
#include <sstream>

#include "Harness.h"
#include "app/Script.h"
#include "services/SaveService.h"

namespace kakera::testing {

// A count from the environment (the Makefile sizes the long runs per build), else the default.
inline int EnvCount(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

inline std::vector<SaveEntry> SavedValues(GameManager& gm) {
  SaveWriter w;
  WriteSaved(gm, w);
  return w.Take();
}

inline bool operator==(const SaveEntry& a, const SaveEntry& b) { return a.key == b.key && a.value == b.value; }

// The first difference of two value lists, "" when equal.
inline std::string ValuesDiff(const std::vector<SaveEntry>& want, const std::vector<SaveEntry>& got) {
  if (want.size() != got.size())
    return std::to_string(got.size()) + " values where " + std::to_string(want.size()) + " were saved";
  for (std::size_t i = 0; i < want.size(); ++i)
    if (!(want[i] == got[i])) return "value " + want[i].key + " differs from the save";
  return {};
}

inline std::string Text(const ScriptLine& l) {
  std::string s = l.cmd;
  for (const auto& a : l.args) s += " " + a;
  return s;
}

// A whole-game script of tests/scripts/, parsed; `error` says what is wrong with it.
inline std::vector<ScriptLine> WholeGameScript(const std::string& name, std::string& error) {
  std::ifstream in(std::filesystem::path(KAKERA_SOURCE_DIR) / "tests" / "scripts" / name);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ScriptLine> lines;
  ParseScript(text.str(), name, lines, error);
  return lines;
}

class Player {
 public:
  explicit Player(const std::string& start = "TitleScene") : run_(start, Opts()) {
    run_.engine->SetLogSink([this](std::string_view level, std::string_view text) {
      if (level == "error") errors_.push_back(std::string(text));
    });
  }

  Engine& engine() { return *run_.engine; }
  Scene& scene() { return run_.scene(); }
  bool InGame() { return scene().name == "GameScene"; }
  GameManager& gm() { return run_.Get<GameManager>(); }
  std::filesystem::path SaveFile() { return engine().options().saveDir / std::string(SaveService::kFileName); }

  // Runs one script line as the runner does (strict taps); "" or the failure.
  std::string Line(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::string error;
    if (!ParseScript(text, "line", lines, error)) return error;
    ScriptRunner runner(engine(), true);
    ScriptResult r = runner.Run(lines, "line");
    return r.status == ScriptResult::Done ? std::string() : r.message;
  }
  // The first button in reach that calls the handler ("Comp.Handler"), -1 for none.
  int ReachableCalling(const std::string& handler) {
    for (int id : ReachableButtons(scene()))
      for (const auto& c : scene().nodes[id].def->calls)
        if (c.comp + "." + c.handler == handler) return id;
    return -1;
  }
  bool Reachable(const std::string& handler) { return ReachableCalling(handler) >= 0; }
  void Tap(int id) {
    Rect r = scene().WorldRect(id);
    engine().Tap(r.x + r.w / 2, r.y + r.h / 2);
  }
  void Frames(long long n) {
    for (long long i = 0; i < n && !engine().quitting(); ++i) engine().FixedFrame();
  }
  void Wait(double seconds) { Frames(std::llround(seconds / engine().options().dt)); }
  void Idle(double maxSeconds) {
    for (long long n = std::llround(maxSeconds / engine().options().dt); n > 0 && engine().HasPendingWork(); --n)
      engine().FixedFrame();
  }
  // Frames until the named scene has run `after` seconds, at most `limit` seconds in all.
  bool WaitForScene(const std::string& name, double after, double limit = 30) {
    for (long long n = std::llround(limit / engine().options().dt); n > 0; --n) {
      if (scene().name == name && ToSeconds(scene().now) >= after) return true;
      engine().FixedFrame();
    }
    return false;
  }
  // What the trace recorded since the last call (saves and loads are looked up in it).
  std::string TakeTrace() {
    std::string t = run_.out.str();
    run_.out.str({});
    return t;
  }

  // What must hold after every step; "" or the first breach.
  std::string Invariants() {
    if (!errors_.empty()) return "error logged: " + errors_.front();
    for (const PendingStep& p : scene().scheduler.Unordered()) {
      bool live = false;
      for (const auto& c : scene().components) live |= c.get() == p.comp;
      if (!live || !p.handler) return "a pending step belongs to no component of " + scene().name;
    }
    if (!InGame()) return {};
    GameManager& g = gm();
    if (g.RoomNo < 1 || g.RoomNo > 20) return "RoomNo " + std::to_string(g.RoomNo);
    int fragments = 0;
    for (bool GameManager::*f : FragmentFlags()) fragments += g.*f;
    if (g.KScore != fragments)
      return "KScore " + std::to_string(g.KScore) + " with " + std::to_string(fragments) + " fragments";
    if (groups_.empty()) {
      std::regex group("moveButton(Room|OutSide[RL])[0-9][0-9]");
      for (const Node& n : scene().nodes)
        if (std::regex_match(n.name(), group)) groups_.push_back(n.name());
    }
    std::string shown;
    for (const auto& name : groups_)
      if (run_.Shown(name)) shown += (shown.empty() ? "" : ", ") + name;
    if (shown.find(',') != std::string::npos) return "move-button groups shown together: " + shown;
    return {};
  }

  // The save file reads back into a fresh GameManager; its values, or the failure in `error`.
  std::optional<SavedScene> ReadSave(std::string& error) {
    std::ifstream in(SaveFile(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<std::string> warnings;
    auto parsed = ParseSaveFile(bytes.str(), error, [&](const std::string& w) { warnings.push_back(w); });
    if (!parsed) return std::nullopt;
    if (!warnings.empty()) {
      error = "the save warns: " + warnings.front();
      return std::nullopt;
    }
    for (const SavedScene& s : parsed->scenes)
      if (s.name == "GameScene")
        for (const SavedComponent& c : s.components)
          if (c.component == "GameManager") {
            GameManager fresh;
            SaveReader reader(c.entries, "GameScene", {});
            ReadSaved(fresh, reader);
            if (reader.applied() != 125) {
              error = "the save puts back " + std::to_string(reader.applied()) + " values, not 125";
              return std::nullopt;
            }
            if (std::string d = ValuesDiff(c.entries, SavedValues(fresh)); !d.empty()) {
              error = "read back: " + d;
              return std::nullopt;
            }
            return s;
          }
    error = "the save holds no GameManager of GameScene";
    return std::nullopt;
  }

  // The kept shown states and the 125 values of a save, against the running game.
  std::string MatchesSave(const SavedScene& saved) {
    for (const SavedComponent& c : saved.components)
      if (c.component == "GameManager")
        if (std::string d = ValuesDiff(c.entries, SavedValues(gm())); !d.empty()) return d;
    for (const auto& [name, shown] : saved.shown) {
      int id = scene().Find(name);
      if (id < 0) return "no object " + name;
      if (scene().nodes[id].activeSelf != shown) return name + " is " + (shown ? "hidden" : "shown") + " unlike the save";
    }
    return {};
  }

  // Frames until the game's chains have ended, as its way out through the menu waits before it
  // saves; false if they still run after `limit` seconds. A chain that leaves the game scene (a
  // confirmed restart, the roof) ends the wait too.
  bool WaitForChains(double limit = 60) {
    for (long long n = std::llround(limit / engine().options().dt); n > 0; --n) {
      if (!InGame() || gm().ChainEnd() < 0) return true;
      engine().FixedFrame();
    }
    return false;
  }

  // Save once the chains have ended, leave for the title, continue: every value and kept shown
  // state comes back. `left` says a chain left the game first, so that there was nothing to save.
  std::string RoundTrip(bool& left) {
    left = false;
    if (!WaitForChains()) return "the chains still run after 60 s";
    if (!InGame()) {
      left = true;
      return {};
    }
    SaveService* service = SaveService::InScene(engine());
    if (!service || !service->SaveProgressNow()) return "the save failed";
    std::string error;
    auto saved = ReadSave(error);
    if (!saved) return error;
    if (std::string d = MatchesSave(*saved); !d.empty()) return "at the save: " + d;
    engine().LoadScene("TitleScene");
    if (std::string e = Continue(); !e.empty()) return e;
    if (std::string d = MatchesSave(*saved); !d.empty()) return "after continuing: " + d;
    return {};
  }

  // From the title (or on the way there) into the game, as a player: the start button once it
  // shows, then the opening fade.
  std::string Continue() {
    if (!WaitForScene("TitleScene", 8.5)) return "the title never came";
    if (Reachable("ConsentView.PushButton_Accept")) Line("use ConsentView.PushButton_Accept");
    if (std::string e = Line("use TitleManager.PushButton_StartGame"); !e.empty()) return e;
    if (!WaitForScene("GameScene", 1.6)) return "the game never came back";
    return {};
  }

  // One step of random play: most often a tap on something in reach, then a wait (mostly
  // short, now and then long enough for chains to end) or an idle. Buttons calling a handler
  // in `avoid` are left alone. What was done goes to `note`.
  template <class Rng, class Note>
  void RandomStep(Rng& rng, Note&& note, const std::vector<std::string>& avoid = {}) {
    std::vector<int> buttons;
    for (int id : ReachableButtons(scene())) {
      bool ok = true;
      for (const auto& c : scene().nodes[id].def->calls)
        for (const auto& a : avoid) ok &= c.handler != a;
      if (ok) buttons.push_back(id);
    }
    if (!buttons.empty() && rng() % 4 != 0) {
      int id = buttons[rng() % buttons.size()];
      note("tap " + scene().nodes[id].name());
      Tap(id);
      ++taps;
    }
    unsigned roll = rng() % 100;
    if (roll < 5) {
      note("idle 10");
      Idle(10);
    } else {
      double most = roll < 55 ? 0.2 : roll < 90 ? 1.0 : 4.0;
      double s = std::uniform_real_distribution<double>(0, most)(rng);
      note("wait " + std::to_string(s));
      Wait(s);
    }
  }

  std::vector<std::string> errors_;
  long long taps = 0;

 private:
  static EngineOptions Opts() {
    EngineOptions o = Options();
    o.dataDir = "data";
    o.saveDir = ".";
    o.headless = true;
    return o;
  }
  static const std::vector<bool GameManager::*>& FragmentFlags() {
    static const std::vector<bool GameManager::*> flags = [] {
      std::vector<bool GameManager::*> v;
      std::regex fragment("Flog_Kakera[0-9][0-9]");
#define GM_FLAG(name, saved) \
  if (std::regex_match(#name, fragment)) v.push_back(&GameManager::name);
#include "game/GameFlags.def"
      return v;
    }();
    return flags;
  }

  Harness run_;
  std::vector<std::string> groups_;
};

}  // namespace kakera::testing
