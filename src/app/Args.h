// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kakera {

struct RunOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool helpMan = false;  // the option list as roff, for the manual page
  bool strict = false;
  bool verbose = false;
  bool fullscreen = false;
  bool listHandlers = false;  // for the scene tools: every Component.Handler the build knows
  std::string script;
  std::string tracePath;
  std::string dumpPath;
  std::string audioOut;  // headless: what the script plays, rendered in game time to this WAV
  std::optional<std::string> saveDir;
  std::optional<std::string> dataDir;
  std::string startScene = "TitleScene";
  std::optional<std::string> systemLanguage;
  double dt = 1.0 / 60.0;
  std::string ads = "reward";
  std::string consent;
  std::string screenshot;  // play the script headless, then draw the last frame to this PNG
  int screenshotW = 1080, screenshotH = 1920;
  // play the script headless and draw every view the first time it shows, one PNG each, here
  std::string screenshotViews;
  bool drawsScreenshots() const { return !screenshot.empty() || !screenshotViews.empty(); }
  bool operator==(const RunOptions&) const = default;
};

struct ParsedArgs {
  RunOptions options;
  std::string error;  // empty when the command line is good
};

// Accepts `--opt value` and `--opt=value`; `error` is one line naming the option.
ParsedArgs ParseArgs(const std::vector<std::string>& args);
std::string UsageText();   // --help
std::string ManOptions();  // --help-man: the players' and developers' options as roff sections

}  // namespace kakera
