// Trace lines of timed chains: runs, shows, sounds, schedules, animations and log lines.
#pragma once
#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/FieldAccess.h"

namespace kakera::testing {

using Lines = std::vector<std::string>;

inline Lines Chain(GameHarness& h) { return TakeTrace(h.out, kChainOps); }

inline void SetFlags(GameHarness& h, std::initializer_list<std::string> names, bool value = true) {
  for (const auto& n : names) ASSERT_EQ(WriteField(h.gm(), n, value ? "true" : "false"), "") << n;
}

}  // namespace kakera::testing
