// SPDX-License-Identifier: GPL-3.0-or-later
// The long-running tests' player of the real game (a Harness set up with Setup::Player): what
// must hold after every step, the save's round trip, and random play. Failures come back as
// text so that the caller can add its seed, step number and recent actions.
#pragma once
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <regex>
#include <sstream>

#include "Harness.h"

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

namespace play {

inline const std::vector<bool GameManager::*>& FragmentFlags() {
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

// The move-button groups of the game scene, of which at most one shows.
inline const std::vector<std::string>& MoveGroups(const Scene& scene) {
  static const std::vector<std::string> groups = [&] {
    std::vector<std::string> v;
    std::regex group("moveButton(Room|OutSide[RL])[0-9][0-9]");
    for (const Node& n : scene.nodes)
      if (std::regex_match(n.name(), group)) v.push_back(n.name());
    return v;
  }();
  return groups;
}

}  // namespace play

// What must hold after every step; "" or the first breach.
inline std::string Invariants(Harness& h) {
  if (!h.errors.empty()) return "error logged: " + h.errors.front();
  for (const PendingStep& p : h.scene().scheduler.Unordered()) {
    bool live = false;
    for (const auto& c : h.scene().components) live |= c.get() == p.comp;
    if (!live || !p.handler) return "a pending step belongs to no component of " + h.scene().name;
  }
  if (!h.InGame()) return {};
  GameManager& g = h.gm();
  if (g.RoomNo < 1 || g.RoomNo > 20) return "RoomNo " + std::to_string(g.RoomNo);
  int fragments = 0;
  for (bool GameManager::*f : play::FragmentFlags()) fragments += g.*f;
  if (g.KScore != fragments)
    return "KScore " + std::to_string(g.KScore) + " with " + std::to_string(fragments) + " fragments";
  std::string shown;
  for (const auto& name : play::MoveGroups(h.scene()))
    if (h.Shown(name)) shown += (shown.empty() ? "" : ", ") + name;
  if (shown.find(',') != std::string::npos) return "move-button groups shown together: " + shown;
  return {};
}

// The save file reads back into a fresh GameManager; its values, or the failure in `error`.
inline std::optional<SavedScene> ReadSave(Harness& h, std::string& error) {
  std::ifstream in(h.SaveFile(), std::ios::binary);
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
inline std::string MatchesSave(Harness& h, const SavedScene& saved) {
  for (const SavedComponent& c : saved.components)
    if (c.component == "GameManager")
      if (std::string d = ValuesDiff(c.entries, SavedValues(h.gm())); !d.empty()) return d;
  for (const auto& [name, shown] : saved.shown) {
    int id = h.scene().Find(name);
    if (id < 0) return "no object " + name;
    if (h.scene().nodes[id].activeSelf != shown)
      return name + " is " + (shown ? "hidden" : "shown") + " unlike the save";
  }
  return {};
}

// From the title (or on the way there) into the game, as a player: the start button once it
// shows, then the opening fade.
inline std::string Continue(Harness& h) {
  if (!h.WaitForScene("TitleScene", 8.5)) return "the title never came";
  if (h.Reachable("ConsentView.PushButton_Accept")) h.Script("use ConsentView.PushButton_Accept");
  if (std::string e = h.Script("use TitleManager.PushButton_StartGame"); !e.empty()) return e;
  if (!h.WaitForScene("GameScene", 1.6)) return "the game never came back";
  return {};
}

// Save once the chains have ended, leave for the title, continue: every value and kept shown
// state comes back. `left` says a chain left the game first, so that there was nothing to save.
inline std::string RoundTrip(Harness& h, bool& left) {
  left = false;
  if (!h.WaitForChains()) return "the chains still run after 60 s";
  if (!h.InGame()) {
    left = true;
    return {};
  }
  SaveService* service = SaveService::InScene(*h.engine);
  if (!service || !service->SaveProgressNow()) return "the save failed";
  std::string error;
  auto saved = ReadSave(h, error);
  if (!saved) return error;
  if (std::string d = MatchesSave(h, *saved); !d.empty()) return "at the save: " + d;
  h.engine->LoadScene("TitleScene");
  if (std::string e = Continue(h); !e.empty()) return e;
  if (std::string d = MatchesSave(h, *saved); !d.empty()) return "after continuing: " + d;
  return {};
}

// One step of random play: most often a tap on something in reach, then a wait (mostly short,
// now and then long enough for chains to end) or an idle. Buttons calling a handler in `avoid`
// are left alone. What was done goes to `note`; true when it tapped.
template <class Rng, class Note>
bool RandomStep(Harness& h, Rng& rng, Note&& note, const std::vector<std::string>& avoid = {}) {
  bool tapped = false;
  std::vector<int> buttons;
  for (int id : ReachableButtons(h.scene())) {
    bool ok = true;
    for (const auto& c : h.scene().nodes[id].def->calls)
      for (const auto& a : avoid) ok &= c.handler != a;
    if (ok) buttons.push_back(id);
  }
  if (!buttons.empty() && rng() % 4 != 0) {
    int id = buttons[rng() % buttons.size()];
    note("tap " + h.scene().nodes[id].name());
    h.Tap(id);
    tapped = true;
  }
  unsigned roll = rng() % 100;
  if (roll < 5) {
    note("idle 10");
    h.Idle(10);
  } else {
    double most = roll < 55 ? 0.2 : roll < 90 ? 1.0 : 4.0;
    double s = std::uniform_real_distribution<double>(0, most)(rng);
    note("wait " + std::to_string(s));
    h.RunFor(s);
  }
  return tapped;
}

}  // namespace kakera::testing
