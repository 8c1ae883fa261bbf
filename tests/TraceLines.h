// SPDX-License-Identifier: GPL-3.0-or-later
// Trace lines summarised as short text, the one form every test compares against:
// "0.500 Invoke Alpha.StepA", "0.017 Log info Alpha update", "1.600 FireTrigger lamp Out" ...
#pragma once
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kakera::testing {

using Lines = std::vector<std::string>;

// One trace line as "time op fields"; an op not listed here shows its name only.
inline std::string Summary(const nlohmann::json& j) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f ", j["t"].get<double>());
  std::string op = j["op"], s = t + op;
  auto f = [&](const char* k) {
    return j.contains(k) ? (j[k].is_string() ? j[k].get<std::string>() : j[k].dump()) : "";
  };
  auto add = [&](std::initializer_list<const char*> keys) {
    for (const char* k : keys) s += " " + f(k);
  };
  auto addIfAny = [&](const char* k) {
    if (!f(k).empty()) s += " " + f(k);
  };
  if (op == "Invoke" || op == "Call") s += " " + f("comp") + "." + f("handler");
  else if (op == "Schedule") s += " " + f("comp") + "." + f("handler") + " " + f("delay");
  else if (op == "Log") add({"level", "text"});
  else if (op == "SetShown") add({"obj", "shown"});
  else if (op == "Press" || op == "PlayClip") add({"obj"});
  else if (op == "LoadScene" || op == "SceneStart" || op == "Language") add({"name"});
  else if (op == "PlaySe") add({"slot", "clip"});
  else if (op == "OpenUrl") add({"url"});
  else if (op == "Mixer") add({"param", "db"});
  else if (op == "SetLabel") add({"obj", "text"});
  else if (op == "FireTrigger") add({"obj", "trigger"});
  else if (op == "MovePanel") add({"x", "y"});
  else if (op == "Ad") {
    add({"placement", "event"});
    addIfAny("detail");
  } else if (op == "Consent") {
    add({"event"});
    addIfAny("detail");
  }
  return s;
}

// Which ops a take keeps: those listed (all when none are), or with AllBut every other.
struct Ops {
  Ops() = default;
  Ops(std::initializer_list<std::string> list) : names(list) {}
  Ops(std::vector<std::string> list) : names(std::move(list)) {}
  bool Keeps(const std::string& op) const {
    if (names.empty()) return true;
    return (std::find(names.begin(), names.end(), op) != names.end()) != except;
  }
  std::vector<std::string> names;
  bool except = false;
};
inline Ops AllBut(std::vector<std::string> names) {
  Ops o(std::move(names));
  o.except = true;
  return o;
}

// The timed chains of the game: runs, shows, sounds, schedules, animations and log lines.
inline const Ops kChainOps{"Invoke", "SetShown", "PlaySe", "Schedule", "PlayClip", "Log", "FireTrigger"};

// The trace lines written so far that the filter keeps, summarised; then forgets them.
inline Lines TakeTrace(std::ostringstream& out, const Ops& ops = {}) {
  Lines lines;
  std::istringstream in(out.str());
  for (std::string l; std::getline(in, l);) {
    auto j = nlohmann::json::parse(l);
    if (ops.Keeps(j["op"])) lines.push_back(Summary(j));
  }
  out.str({});
  return lines;
}

// Trace lines without their time stamp.
inline Lines Steps(const Lines& lines) {
  Lines out;
  for (const auto& l : lines) out.push_back(l.substr(l.find(' ') + 1));
  return out;
}
inline double At(const std::string& line) { return std::stod(line); }

}  // namespace kakera::testing
