// SPDX-License-Identifier: GPL-3.0-or-later
// Every command-line option, once: the parser, --help and the manual's option list (--help-man)
// all read this table, so a new option shows up in all three.
#pragma once
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "app/Args.h"
#include "services/AdService.h"
#include "services/ConsentService.h"

namespace kakera {

// Describes the command line as data: each row pairs an option's name and help with a plain
// function that stores its value. The parser calls that function through the row and takes an
// empty returned string as success. Simple options share the Flag and Store templates, while the
// picture size, frame step, ads and consent have functions that write to RunOptions only after the
// value has passed its checks. Options() builds the table on its first call and returns the same
// one afterwards, so pointers to rows stay valid.
enum class OptionGroup { Players, Developers, Hidden };
// A path may not be empty: that would quietly mean the current folder, or no file at all.
enum class Takes { Nothing, Text, Path };

struct OptionRow {
  std::string_view name;  // "--save-dir"
  Takes takes = Takes::Nothing;
  // Display text only: whether a value is expected is decided by takes, so the two must be kept in
  // step.
  std::string_view value;  // what it takes, as --help shows it
  OptionGroup group = OptionGroup::Players;
  std::string_view help;  // one line
  // Stores the value; returns why it is bad, empty when good.
  std::string (*apply)(RunOptions&, const std::string& value) = nullptr;
  // Stands last so that a row without a short form can leave it out of its initialiser.
  std::string_view alias = {};
};

namespace option_detail {

// A flag: sets its member.
template <bool RunOptions::*member>
std::string Flag(RunOptions& o, const std::string&) {
  // The member is a template argument because apply is a plain function pointer and cannot carry
  // captured state. The parser passes an empty value for a flag, and it is ignored here.
  o.*member = true;
  return {};
}

// A value taken as it stands (a path or a name).
template <auto member>
std::string Store(RunOptions& o, const std::string& v) {
  // Serves string and optional string members alike. Assigning an optional also marks it as given,
  // which is how MakeEngineOptions knows to prefer it to the default.
  o.*member = v;
  return {};
}

inline std::string ScreenshotSize(RunOptions& o, const std::string& v) {
  int w = 0, h = 0;
  const char* end = v.data() + v.size();
  auto x = v.find('x');
  bool ok = x != std::string::npos;
  if (ok) {
    auto [pw, ew] = std::from_chars(v.data(), v.data() + x, w);
    auto [ph, eh] = std::from_chars(v.data() + x + 1, end, h);
    // Both numbers must use up their whole side of the first 'x': 1080x1920 passes, while 1080x
    // has no height and 100x200x3 leaves "x3" unread. A number too large for an int fails through
    // its error code.
    ok = ew == std::errc() && eh == std::errc() && pw == v.data() + x && ph == end;
  }
  if (!ok || w < 16 || h < 16 || w > 8192 || h > 8192)
    return "--screenshot-size takes WIDTHxHEIGHT between 16 and 8192, not '" + v + "'";
  o.screenshotW = w;
  o.screenshotH = h;
  return {};
}

inline std::string Dt(RunOptions& o, const std::string& v) {
  double d = 0;
  // The whole text must be one number: 0.02 and 1e-3 pass, but 1/60 is refused because parsing
  // stops at the slash. The isfinite test is needed for "nan", which from_chars accepts and which
  // no range comparison would catch.
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(d) || d < 0.0001 || d > 1.0)
    return "--dt takes seconds between 0.0001 and 1, not '" + v + "'";
  o.dt = d;
  return {};
}

inline std::string Ads(RunOptions& o, const std::string& v) {
  std::string why;
  // The text is checked now, so a bad mode is reported as a command-line error, but it is stored
  // unparsed.
  if (!ParseAdsMode(v, why)) return why;
  o.ads = v;
  return {};
}

inline std::string Consent(RunOptions& o, const std::string& v) {
  std::string why;
  // As with the ads mode, parsing here serves only as a check, and the option keeps its earlier
  // value when it fails.
  if (!ConsentMode::Parse(v, why)) return why;
  o.consent = v;
  return {};
}

}  // namespace option_detail

inline const std::vector<OptionRow>& Options() {
  using G = OptionGroup;
  using T = Takes;
  using R = RunOptions;
  // The --ads row holds only a view of this string, so it must be static and come before the
  // table: it is then built first and destroyed last.
  static const std::string adsModes = AdsModeNames("|", "|");
  // Within a group, the order of rows is the order in --help and the manual. Fields are given by
  // position, so a new field in OptionRow belongs at the end.
  static const std::vector<OptionRow> table = {
      {"--fullscreen", T::Nothing, "", G::Players, "start full screen (F11 or Alt+Enter switches back)",
       option_detail::Flag<&R::fullscreen>},
      {"--save-dir", T::Path, "DIR", G::Players,
       "keep the save and the privacy choice in DIR, not in $XDG_DATA_HOME/kakera", option_detail::Store<&R::saveDir>},
      {"--data", T::Path, "DIR", G::Players, "read the game's data (scenes, art, sounds) from DIR",
       option_detail::Store<&R::dataDir>},
      {"--system-language", T::Text, "TAG", G::Players,
       "start in this language (ja_JP, de, zh_TW, zh-Hans...), not the locale's",
       option_detail::Store<&R::systemLanguage>},
      {"--verbose", T::Nothing, "", G::Players, "print the informational log lines too, not only warnings and errors",
       option_detail::Flag<&R::verbose>},
      {"--help", T::Nothing, "", G::Players, "print the options and exit", option_detail::Flag<&R::help>, "-h"},
      {"--version", T::Nothing, "", G::Players, "print the version and exit", option_detail::Flag<&R::version>},

      {"--headless", T::Nothing, "", G::Developers, "play --script without a window",
       option_detail::Flag<&R::headless>},
      {"--script", T::Path, "FILE", G::Developers, "the script to play (--headless, --screenshot, --screenshot-views)",
       option_detail::Store<&R::script>},
      {"--start-scene", T::Text, "NAME", G::Developers, "start in scene NAME, not TitleScene",
       option_detail::Store<&R::startScene>},
      {"--trace", T::Path, "FILE", G::Developers, "write what happens, one JSON line per event, to FILE",
       option_detail::Store<&R::tracePath>},
      {"--dump", T::Path, "FILE", G::Developers, "write the game state after the script to FILE",
       option_detail::Store<&R::dumpPath>},
      {"--dt", T::Text, "SECONDS", G::Developers, "the fixed frame step, 0.0001 to 1 (1/60 unless given)",
       option_detail::Dt},
      {"--strict", T::Nothing, "", G::Developers, "a tap fails unless it lands on the object it names",
       option_detail::Flag<&R::strict>},
      {"--audio-out", T::Path, "FILE.wav", G::Developers, "render the music and sounds the script plays to a WAV",
       option_detail::Store<&R::audioOut>},
      {"--ads", T::Text, adsModes, G::Developers, "how the simulated advertisements answer (reward)",
       option_detail::Ads},
      {"--consent", T::Text, "eea|other[:ANSWER]", G::Developers,
       "the privacy region, and the form's own answer: accept, decline, dismiss, loadfail, showfail or offline",
       option_detail::Consent},
      {"--screenshot", T::Path, "FILE.png", G::Developers,
       "play the script headless (if any), then draw the last frame to FILE.png", option_detail::Store<&R::screenshot>},
      {"--screenshot-views", T::Path, "DIR", G::Developers,
       "play the script and draw each view as it first shows into DIR", option_detail::Store<&R::screenshotViews>},
      {"--screenshot-size", T::Text, "WxH", G::Developers, "the pictures' size, 16 to 8192 a side (1080x1920)",
       option_detail::ScreenshotSize},
      {"--list-handlers", T::Nothing, "", G::Developers, "print every Component.Handler this build knows and exit",
       option_detail::Flag<&R::listHandlers>},

      {"--help-man", T::Nothing, "", G::Hidden, "print the options for the manual page, as roff",
       option_detail::Flag<&R::helpMan>},
  };
  return table;
}

}  // namespace kakera
