// SPDX-License-Identifier: GPL-3.0-or-later
// No save locks a player in: at every moment of the whole-game scripts where a player could
// leave for the title (the menu is in reach), the game is left through the menu, continued, and
// the rest of the script is played from the resumed game. A resume puts the player in room 1
// with every view closed and unsaved puzzle inputs at their start, so the replay repairs as a
// player would: it walks back to the room the line was played in, reopens the views that made
// the button reachable, and enters a puzzle cut short by the save from its start. Only taps on
// reachable buttons are used; a line whose button is gone for good is passed over, and the
// replay must still end in the script's ending scene.
// KAKERA_SOLVE_EVERY checks every Nth moment (1: all), KAKERA_SOLVE_SOAK the random walks.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "Play.h"

namespace kakera::testing {
namespace {

// What a line needs in reach: its handler, or for a tap the object.
std::string KeyOf(const ScriptLine& l) {
  if (l.cmd == "use") return WithDefaultComponent(l.args[0]);
  if (l.cmd == "tap") return "obj:" + l.args[0];
  return {};
}

// The keys of the buttons in reach, or of all shown ones (covered or not).
std::set<std::string> ButtonKeys(Harness& p, bool inReach) {
  std::vector<int> ids;
  if (inReach) ids = ReachableButtons(p.scene());
  else
    for (std::size_t id = 0; id < p.scene().nodes.size(); ++id)
      if (!p.scene().nodes[id].def->calls.empty() && p.scene().Visible(static_cast<int>(id)))
        ids.push_back(static_cast<int>(id));
  std::set<std::string> keys;
  for (int id : ids) {
    const Node& n = p.scene().nodes[id];
    keys.insert("obj:" + n.name());
    for (const auto& c : n.def->calls) {
      keys.insert(c.comp + "." + c.handler);
      if (!c.arg.empty()) keys.insert(c.comp + "." + c.handler + "(" + c.arg + ")");
    }
  }
  return keys;
}

// A puzzle whose inputs are not saved (dials, the switch panel): the lock its button belongs to.
std::string PuzzleOf(const std::string& key) {
  static const std::regex input("GameManager\\.PushButton_Ans([0-9]+)(_[0-9]+|Button[0-9]+(ON|OFF))");
  std::smatch m;
  return std::regex_match(key, m, input) ? m[1].str() : std::string();
}

struct Move {
  int from;
  std::string handler;
  int to;
};

// The script played once, with what each line needed.
struct Reference {
  std::string name;
  std::vector<ScriptLine> lines;
  std::vector<int> room;         // RoomNo before the line, 0 outside the game
  std::vector<std::string> key;  // for use and tap lines
  // The line after which the key was shown, and after which it came in reach (a dialog closed,
  // say); -1 if always.
  std::vector<int> shownBy, reachedBy;
  std::vector<int> puzzleStart;  // first line of the run of inputs a puzzle line is part of, -1
  std::vector<Move> moves;
  std::string ending;        // the ending scene the script reaches
  std::size_t endingAt = 0;  // the last line that played in it
};

Reference Record(const std::string& name, std::string& error) {
  Reference r;
  r.name = name;
  r.lines = WholeGameScript(name, error);
  if (!error.empty()) return r;
  Harness p(Setup::Player());
  std::map<std::string, int> shown, reached;
  std::set<std::string> shownBefore = ButtonKeys(p, false), reachedBefore = ButtonKeys(p, true);
  int lastAction = -1;
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    const ScriptLine& l = r.lines[i];
    const int room = p.InGame() ? p.gm().RoomNo : 0;
    r.room.push_back(room);
    r.key.push_back(KeyOf(l));
    auto s = shown.find(r.key.back());
    r.shownBy.push_back(s == shown.end() ? -1 : s->second);
    auto b = reached.find(r.key.back());
    r.reachedBy.push_back(b == reached.end() ? -1 : b->second);
    const std::string puzzle = PuzzleOf(r.key.back());
    const bool continues = i > 0 && !puzzle.empty() && PuzzleOf(r.key[i - 1]) == puzzle;
    r.puzzleStart.push_back(puzzle.empty() ? -1 : continues ? r.puzzleStart[i - 1] : static_cast<int>(i));
    if (!r.key.back().empty()) lastAction = static_cast<int>(i);
    if (std::string e = p.Script(Text(l)); !e.empty()) {
      error = name + ":" + std::to_string(l.number) + ": " + e;
      return r;
    }
    if (p.scene().name.find("EndScene") != std::string::npos) {
      r.ending = p.scene().name;
      r.endingAt = i;
    }
    for (auto [was, by, inReach] : {std::tuple{&shownBefore, &shown, false}, {&reachedBefore, &reached, true}}) {
      std::set<std::string> now = ButtonKeys(p, inReach);
      for (const auto& k : now)
        if (!was->count(k)) (*by)[k] = lastAction;
      *was = std::move(now);
    }
    if (p.InGame() && room > 0 && p.gm().RoomNo != room && lastAction >= 0 && r.lines[lastAction].cmd == "use") {
      Move m{r.room[lastAction], r.key[lastAction], p.gm().RoomNo};
      bool known = false;
      for (const Move& o : r.moves) known |= o.from == m.from && o.handler == m.handler;
      if (!known) r.moves.push_back(m);
    }
  }
  if (r.ending.empty()) error = name + " reaches no ending scene";
  return r;
}

struct Counts {
  int states = 0, skipped = 0, repairs = 0, passedOver = 0, sweeps = 0, perfectAfter = 0;
};

class Replay {
 public:
  Replay(const Reference& ref, Harness& p, Counts& counts) : ref_(ref), p_(p), counts_(counts) {}

  // The last actions, for a failure's message.
  std::string Recent() const {
    std::string s;
    for (const auto& a : recent_) s += "\n  " + a;
    return s;
  }

  // Plays the script from line `from` on; "" when its ending scene is reached. Play that went
  // its own way (random taps, say) may have done things out of the script's order, so that the
  // rest of it passes over a step still needed (a second bottle left where the script took the
  // first, or turned a dial away before the lock checked it): then, back from the other ending
  // if it came, the whole script is swept again, twice at most, from the game's first line.
  std::string From(std::size_t from) {
    // A puzzle cut short by the save lost its inputs: enter it again from its first one.
    if (from < ref_.lines.size() && ref_.puzzleStart[from] >= 0 && ref_.puzzleStart[from] < static_cast<int>(from))
      from = ref_.puzzleStart[from];
    std::size_t first = 0;
    while (first < ref_.room.size() && ref_.room[first] == 0) ++first;
    bool reached = false;
    std::string softFailure;
    for (int pass = 0; pass < 3 && !reached; ++pass) {
      if (pass > 0) ++counts_.sweeps;
      if (std::string e = Pass(pass == 0 ? from : first, reached, softFailure); !e.empty()) return e;
      // The other ending came (a lock left open): its continue goes back to the climb.
      if (!reached && p_.scene().name.find("EndScene") != std::string::npos) {
        p_.RunFor(8);
        if (!Do("use EndingManager.PushButton_Continue", 0, "back").empty()) break;
        if (std::string e = Continue(p_); !e.empty()) return "back from " + p_.scene().name + ": " + e;
      }
    }
    if (!reached)
      return "never reached " + ref_.ending + (softFailure.empty() ? "" : "; first failed check " + softFailure);
    return {};
  }

 private:
  std::string Pass(std::size_t from, bool& reached, std::string& softFailure) {
    for (std::size_t i = from; i < ref_.lines.size() && !reached; ++i) {
      const ScriptLine& l = ref_.lines[i];
      std::string where = ref_.name + ":" + std::to_string(l.number) + ": ";
      if (!ref_.key[i].empty() && !p_.Reachable(ref_.key[i])) {
        if (!Repair(static_cast<int>(i), 0)) {
          ++counts_.passedOver;
          continue;
        }
        ++counts_.repairs;
      }
      std::string e = Do(Text(l), l.number);
      if (!e.empty()) {
        // Views and positions differ after a resume: a failed expectation is kept for the
        // message; whether the ending comes decides.
        if (l.cmd != "expect") return where + e;
        if (softFailure.empty()) softFailure = where + e;
      }
      if (std::string bad = Invariants(p_); !bad.empty()) return where + bad;
      reached |= p_.scene().name == ref_.ending;
    }
    return {};
  }

  bool Repair(int i, int depth) {
    const std::string& key = ref_.key[i];
    if (p_.Reachable(key)) return true;
    if (depth > 6) return false;
    if (p_.InGame() && ref_.room[i] > 0 && p_.gm().RoomNo != ref_.room[i]) {
      if (!Walk(ref_.room[i])) return false;
      if (p_.Reachable(key)) return true;
    }
    // First the view that showed the button; if something still covers it, what uncovered it.
    for (int e : {ref_.shownBy[i], ref_.reachedBy[i]}) {
      if (e < 0 || !Repair(e, depth + 1) || !Do(Text(ref_.lines[e]), ref_.lines[e].number, "repair").empty()) continue;
      p_.Idle(10);
      if (p_.Reachable(key)) return true;
    }
    return false;
  }

  // The shortest way through the moves the script made.
  bool Walk(int target) {
    std::map<int, std::pair<int, const Move*>> prev;  // room -> (previous room, move)
    std::vector<int> queue{p_.gm().RoomNo};
    prev[queue[0]] = {-1, nullptr};
    for (std::size_t q = 0; q < queue.size() && !prev.count(target); ++q)
      for (const Move& m : ref_.moves)
        if (m.from == queue[q] && !prev.count(m.to)) {
          prev[m.to] = {m.from, &m};
          queue.push_back(m.to);
        }
    if (!prev.count(target)) return false;
    std::vector<const Move*> path;
    for (int r = target; prev[r].second; r = prev[r].first) path.insert(path.begin(), prev[r].second);
    for (const Move* m : path) {
      if (!p_.Reachable(m->handler) || !Do("use " + m->handler, 0, "walk").empty()) return false;
      p_.Idle(10);
      if (p_.gm().RoomNo != m->to) return false;
    }
    return true;
  }

  std::string Do(const std::string& line, int number, const char* why = "") {
    std::string e = p_.Script(line);
    // Later in the game two buttons may do the same (a box's lid and its inner button): any one.
    if (e.find("several buttons call") != std::string::npos) {
      const std::string handler = line.substr(line.find(' ') + 1);
      p_.Tap(p_.ReachableCalling(WithDefaultComponent(handler)));
      e.clear();
    }
    char at[64];
    std::snprintf(at, sizeof at, "%.3f %s %s:%d ", ToSeconds(p_.scene().now), p_.scene().name.c_str(), why, number);
    recent_.push_back(at + line + (e.empty() ? "" : " -> " + e));
    if (recent_.size() > 25) recent_.pop_front();
    return e;
  }

  const Reference& ref_;
  Harness& p_;
  Counts& counts_;
  std::deque<std::string> recent_;
};

// Leaves for the title through the menu, as a player: false when the menu is out of reach.
bool LeaveThroughMenu(Harness& p, std::string& error) {
  if (!p.InGame() || !p.Reachable("GameManager.PushButton_SettingButton01")) return false;
  p.Script("use PushButton_SettingButton01");
  if (!p.Reachable("GameManager.PushButton_GotoTitle")) return false;
  p.Script("use PushButton_GotoTitle");
  error = Continue(p);
  if (error.empty()) error = Invariants(p);
  // The resumed game holds exactly what was saved.
  if (error.empty())
    if (auto saved = ReadSave(p, error)) error = MatchesSave(p, *saved);
  return true;
}

void CheckEveryMoment(const std::string& script) {
  std::string error;
  Reference ref = Record(script, error);
  ASSERT_EQ(error, "");
  // The other ending is not the end of the game: its continue goes back to the climb, and from
  // there the perfect ending must still be open.
  Reference perfect;
  if (ref.ending != "PerfectEndScene") {
    perfect = Record("perfect_ending.script", error);
    ASSERT_EQ(error, "");
  }
  const int every = std::max(1, EnvCount("KAKERA_SOLVE_EVERY", 100));
  const int onEvery = std::max(1, EnvCount("KAKERA_SOLVE_ON_EVERY", 10));
  Counts counts;
  // KAKERA_SOLVE_AFTER starts at a script line, to replay a failure.
  const int after = EnvCount("KAKERA_SOLVE_AFTER", 0);
  int moment = 0;
  // The moments before the last visit to the ending: after it the script only starts afresh.
  for (std::size_t k = 0; k < ref.endingAt; ++k) {
    if (ref.lines[k].number < after || moment++ % every != 0) continue;
    Harness p(Setup::Player());
    p.engine->trace().Attach(nullptr);
    for (std::size_t i = 0; i <= k; ++i) ASSERT_EQ(p.Script(Text(ref.lines[i])), "") << script << " line " << i;
    if (!LeaveThroughMenu(p, error)) {
      ++counts.skipped;
      continue;
    }
    ++counts.states;
    ASSERT_EQ(error, "") << "resumed after " << script << ":" << ref.lines[k].number;
    Replay replay(ref, p, counts);
    ASSERT_EQ(replay.From(k + 1), "") << "resumed after " << script << ":" << ref.lines[k].number
                                      << "; the last actions:" << replay.Recent();
    // Going on sweeps the whole perfect script: KAKERA_SOLVE_ON_EVERY states (10) go on.
    if (!perfect.lines.empty() && (counts.states - 1) % onEvery == 0) {
      Replay on(perfect, p, counts);
      // From past the script's end: straight to the other ending's continue, then sweeps.
      ASSERT_EQ(on.From(perfect.lines.size()), "") << "on from " << ref.ending << " after " << script << ":"
                                                   << ref.lines[k].number << "; the last actions:" << on.Recent();
      ++counts.perfectAfter;
    }
  }
  std::printf(
      "solvability %s: %zu lines, every %d: %d saved states reached %s, %d moments without the menu in "
      "reach, %d lines repaired, %d passed over, %d sweeps\n",
      script.c_str(), ref.lines.size(), every, counts.states, ref.ending.c_str(), counts.skipped, counts.repairs,
      counts.passedOver, counts.sweeps);
  if (!perfect.lines.empty())
    std::printf("solvability %s: %d of them (every %d) went on from %s to PerfectEndScene\n", script.c_str(),
                counts.perfectAfter, onEvery, ref.ending.c_str());
  EXPECT_GT(counts.states, 0);
  if (!perfect.lines.empty()) {
    EXPECT_EQ(counts.perfectAfter, (counts.states + onEvery - 1) / onEvery);
  }
}

// States of random play: the script up to a random line, then random taps and waits, then
// out through the menu and back; the rest of the script, repaired, must still win.
TEST(Solvability, ThePerfectEndingAfterRandomPlayFromAnyPointOfItsScript) {
  std::string error;
  Reference ref = Record("perfect_ending.script", error);
  ASSERT_EQ(error, "");
  const int walks = EnvCount("KAKERA_SOLVE_SOAK", 4);
  // Starting afresh or leaving early would only cut the walk short.
  const std::vector<std::string> avoid{"PushButton_RestartCheck", "PushButton_GotoTitle"};
  Counts counts;
  long long steps = 0;
  int ran = 0;
  const int only = EnvCount("KAKERA_SOLVE_WALK", 0);  // one walk, to replay a failure
  for (int w = only ? only : 1; w <= (only ? only : walks); ++w) {
    std::mt19937 rng(static_cast<unsigned>(w) * 104729u);
    std::deque<std::string> recent;
    auto note = [&](std::string what) {
      recent.push_back(std::move(what));
      if (recent.size() > 20) recent.pop_front();
    };
    ++ran;
    const std::size_t k = 5 + rng() % (ref.endingAt - 5);
    const int walk = 50 + static_cast<int>(rng() % 400);
    Harness p(Setup::Player());
    p.engine->trace().Attach(nullptr);
    for (std::size_t i = 0; i <= k; ++i) ASSERT_EQ(p.Script(Text(ref.lines[i])), "");
    std::string where = "walk " + std::to_string(w) + " after line " + std::to_string(ref.lines[k].number);
    bool left = false;
    for (int step = 0; step < walk + 200 && !left; ++step) {
      if (step >= walk) left = LeaveThroughMenu(p, error);
      if (!left) RandomStep(p, rng, note, avoid);
      ++steps;
      if (std::string bad = Invariants(p); !bad.empty()) error = bad;
      std::string recentText;
      for (const auto& a : recent) recentText += "\n  " + a;
      ASSERT_EQ(error, "") << where << ", step " << step << "; the last actions:" << recentText;
      if (!p.InGame()) break;  // an ending: nothing is left to lose
    }
    if (!left) {
      ++counts.skipped;
      continue;
    }
    ++counts.states;
    Replay replay(ref, p, counts);
    std::string walkText;
    for (const auto& a : recent) walkText += "\n  " + a;
    ASSERT_EQ(replay.From(k + 1), "") << where << "; the walk ended:" << walkText
                                      << "\nthe replay ended:" << replay.Recent();
  }
  std::printf(
      "solvability after random play: %d walks, %lld random steps: %d saved states reached %s, %d walks "
      "that never had the menu in reach, %d lines repaired, %d passed over, %d sweeps\n",
      ran, steps, counts.states, ref.ending.c_str(), counts.skipped, counts.repairs, counts.passedOver, counts.sweeps);
  EXPECT_GT(counts.states, 0);
}

// The landing left by a move stays in reach for the move's 0.3 s: its lock close-up opened then,
// and its arrow to the next landing tapped once the move is over or while it runs, must leave
// one location with its move buttons, from which a save and the rest of the script still win.
TEST(Solvability, ALandingLockOpenedDuringTheMoveAwayLeavesThePerfectEndingOpen) {
  std::string error;
  Reference ref = Record("perfect_ending.script", error);
  ASSERT_EQ(error, "");
  struct Race {
    const char* leave;   // the script's move away from the landing
    const char* board;   // the landing's lock
    const char* onward;  // the handler of the close-up's arrow
  } races[] = {{"PushButton_OutSidR02D", "outSideR02_Ans24Button01", "GameManager.PushButton_OutSidR02U"},
               {"PushButton_OutSidL02U", "outSideL02_Ans25Button01", "GameManager.PushButton_OutSidL02D"}};
  Counts counts;
  for (const Race& r : races) {
    std::size_t k = 0;
    while (k < ref.lines.size() && Text(ref.lines[k]) != std::string("use ") + r.leave) ++k;
    ASSERT_LT(k, ref.lines.size()) << r.leave;
    for (double arrowAt : {0.5, 0.2}) {
      const std::string where =
          std::string(r.board) + " tapped during " + r.leave + ", the arrow at " + std::to_string(arrowAt) + " s";
      Harness p(Setup::Player());
      p.engine->trace().Attach(nullptr);
      for (std::size_t i = 0; i <= k; ++i) ASSERT_EQ(p.Script(Text(ref.lines[i])), "");
      ASSERT_EQ(p.Script("wait 0.15"), "");
      ASSERT_EQ(p.Script(std::string("tap ") + r.board), "") << where;
      p.RunFor(arrowAt - 0.15);
      if (int arrow = p.ReachableCalling(r.onward); arrow >= 0) p.Tap(arrow);
      p.Idle(10);
      ASSERT_EQ(Invariants(p), "") << where;
      ASSERT_TRUE(LeaveThroughMenu(p, error)) << where;
      ASSERT_EQ(error, "") << where;
      ++counts.states;
      Replay replay(ref, p, counts);
      ASSERT_EQ(replay.From(k + 1), "") << where << "; the last actions:" << replay.Recent();
    }
  }
  std::printf(
      "solvability after a landing's lock opened during a move: %d saved states reached %s, %d lines "
      "repaired, %d passed over\n",
      counts.states, ref.ending.c_str(), counts.repairs, counts.passedOver);
}

TEST(Solvability, ThePerfectEndingFromEverySaveOfItsScript) { CheckEveryMoment("perfect_ending.script"); }

TEST(Solvability, FromEverySaveOfTheNormalScript_ItsEndingThenThePerfectOne) {
  CheckEveryMoment("normal_ending.script");
}

}  // namespace
}  // namespace kakera::testing
