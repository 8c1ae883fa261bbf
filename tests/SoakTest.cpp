// SPDX-License-Identifier: GPL-3.0-or-later
// Long random play: taps on whatever a tap can reach, with random waits, through the title,
// the game and the endings, checking after every step what must always hold. Sized by
// KAKERA_SOAK_SEEDS and KAKERA_SOAK_STEPS (the Makefile runs it long in the release build).
#include <gtest/gtest.h>

#include <random>

#include "Play.h"

namespace kakera::testing {
namespace {

struct SoakCounts {
  long long steps = 0, taps = 0, saves = 0, roundTrips = 0, scenes = 0;
  long long leftFirst = 0;  // round trips a chain cut short by leaving the game (a restart)
  int bestScore = 0;        // the most fragments any seed held
};

// One seed's play; "" or the failure with the seed, the step and the last actions.
// `prefix` lines of a whole-game script are played first, so that the soak also runs where
// the game is far on.
std::string Soak(unsigned seed, int steps, int roundTripEvery, SoakCounts& counts,
                 const std::vector<ScriptLine>& prefix = {}) {
  Harness p(Setup::Player());
  for (const ScriptLine& l : prefix)
    if (std::string e = p.Script(Text(l)); !e.empty()) return "seed " + std::to_string(seed) + ": " + e;
  std::mt19937 rng(seed);
  std::deque<std::string> recent;
  auto note = [&](std::string what) {
    recent.push_back(std::move(what));
    if (recent.size() > 20) recent.pop_front();
  };
  auto fail = [&](int step, const std::string& what) {
    std::string s = "seed " + std::to_string(seed) + ", step " + std::to_string(step) + " in " + p.scene().name + ": " +
                    what + "\nlast actions:";
    for (const auto& a : recent) s += "\n  " + a;
    return s;
  };
  for (int step = 1; step <= steps; ++step) {
    try {
      if (RandomStep(p, rng, note)) ++counts.taps;
      std::string trace = p.TakeJson();
      if (trace.find("\"op\":\"SceneStart\"") != std::string::npos) ++counts.scenes;
      if (trace.find("\"op\":\"Save\"") != std::string::npos) {
        std::string error;
        if (!ReadSave(p, error)) return fail(step, "the game's save: " + error);
        ++counts.saves;
      }
      if (std::string e = Invariants(p); !e.empty()) return fail(step, e);
      if (p.InGame()) counts.bestScore = std::max(counts.bestScore, p.gm().KScore);
      if (roundTripEvery > 0 && step % roundTripEvery == 0 && p.InGame()) {
        note("save, title, continue");
        bool left = false;
        if (std::string e = RoundTrip(p, left); !e.empty()) return fail(step, e);
        const std::string tripTrace = p.TakeJson();
        if (left) {
          // A confirmed restart deletes the save on its way to the title.
          ++counts.leftFirst;
          if (tripTrace.find("\"handler\":\"Restert01\"") != std::string::npos && std::filesystem::exists(p.SaveFile()))
            return fail(step, "a save is left after the restart");
        } else {
          ++counts.roundTrips;
          ++counts.saves;
        }
        if (std::string e = Invariants(p); !e.empty()) return fail(step, e);
      }
    } catch (const std::exception& e) {
      return fail(step, std::string("exception: ") + e.what());
    }
    ++counts.steps;
  }
  return {};
}

TEST(Soak, RandomPlayKeepsEveryRule) {
  const int seeds = EnvCount("KAKERA_SOAK_SEEDS", 2);
  const int steps = EnvCount("KAKERA_SOAK_STEPS", 1000);
  std::string error;
  const std::vector<ScriptLine> script = WholeGameScript("perfect_ending.script", error);
  ASSERT_EQ(error, "");
  SoakCounts counts;
  const int only = EnvCount("KAKERA_SOAK_SEED", 0);  // one seed by its number, to replay a failure
  for (int s = only ? only : 1; s <= (only ? only : seeds); ++s) {
    // Every other seed starts from the title; the rest from a point of the perfect play-through.
    const unsigned seed = static_cast<unsigned>(s) * 7919u;
    std::vector<ScriptLine> prefix;
    if (s % 2 == 0) prefix.assign(script.begin(), script.begin() + static_cast<long>(seed % (script.size() - 40)));
    std::string failure = Soak(seed, steps, 250, counts, prefix);
    ASSERT_EQ(failure, "") << "seed number " << s << " (KAKERA_SOAK_SEED), after " << prefix.size()
                           << " lines of perfect_ending.script";
  }
  std::printf(
      "soak: %d seeds x %d steps: %lld steps, %lld taps, %lld scene starts, %lld saves checked, "
      "%lld save/title/continue round trips (%lld more left the game before their save), at most %d fragments\n",
      only ? 1 : seeds, steps, counts.steps, counts.taps, counts.scenes, counts.saves, counts.roundTrips,
      counts.leftFirst, counts.bestScore);
  // A soak that never left the title would prove nothing about the game.
  EXPECT_GT(counts.roundTrips, 0);
}

}  // namespace
}  // namespace kakera::testing
