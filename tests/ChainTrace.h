// Trace lines of timed chains: runs, shows, sounds, schedules, animations and log lines, with
// the animated object and trigger written out (the plain summary leaves them away).
#pragma once
#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/FieldAccess.h"

namespace kakera::testing {

using Lines = std::vector<std::string>;

inline Lines Chain(GameHarness& h) {
  Lines lines;
  std::istringstream in(h.out.str());
  for (std::string l; std::getline(in, l);) {
    auto j = nlohmann::json::parse(l);
    const std::string op = j["op"];
    if (op == "FireTrigger") {
      char t[32];
      std::snprintf(t, sizeof t, "%.3f", j["t"].get<double>());
      lines.push_back(std::string(t) + " FireTrigger " + j["obj"].get<std::string>() + " " + j["trigger"].get<std::string>());
    } else if (op == "Invoke" || op == "SetShown" || op == "PlaySe" || op == "Schedule" || op == "PlayClip" || op == "Log") {
      lines.push_back(Summary(j));
    }
  }
  h.out.str({});
  return lines;
}


inline void SetFlags(GameHarness& h, std::initializer_list<std::string> names, bool value = true) {
  for (const auto& n : names) ASSERT_EQ(WriteField(h.gm(), n, value ? "true" : "false"), "") << n;
}

}  // namespace kakera::testing
