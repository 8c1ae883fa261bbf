// SPDX-License-Identifier: GPL-3.0-or-later
// A small hand-written parser over the option table: every mistake gets a one-line message of
// our own, naming the option.
#include "app/Args.h"

#include <set>

#include "app/OptionTable.h"

namespace kakera {

namespace {

// Turns the option table into a parsed command line, the --help text and the roff option list.
// ParseArgs looks each argument up with Find, lets the row's apply function store the value, and
// checks combinations of options only once every argument has gone through. UsageText and
// ManOptions walk the same rows group by group, in table order, and leave out the Hidden group,
// which still parses. A mistake comes back as text in ParsedArgs::error; nothing here prints or
// exits.
const OptionRow* Find(std::string_view name) {
  for (const OptionRow& o : Options())
    if (o.name == name || (!o.alias.empty() && o.alias == name)) return &o;
  return nullptr;
}

std::string_view GroupTitle(OptionGroup g) {
  return g == OptionGroup::Players ? "Options for players" : "Options for developers (scripts, tests, pictures)";
}

// Gives "--help, -h" or "--save-dir DIR": alias and value appear only where the row has them.
std::string LeftColumn(const OptionRow& o) {
  std::string s(o.name);
  if (!o.alias.empty()) s += ", " + std::string(o.alias);
  if (!o.value.empty()) s += " " + std::string(o.value);
  return s;
}

// A description too long for 80 columns goes on under itself.
std::string Wrapped(std::string_view text, std::size_t column) {
  constexpr std::size_t kWidth = 80;
  std::string out;
  std::size_t at = column;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // A 9-letter word at column 70 still fits (70 + 1 + 9 = 80), a 10-letter one moves down. A
    // word that starts a line is placed whatever its length, so an overlong one cannot loop.
    if (at > column && at + 1 + word.size() > kWidth) {
      out += "\n" + std::string(column, ' ');
      at = column;
    } else if (at > column) {
      out += ' ';
      ++at;
    }
    out += word;
    at += word.size();
  }
  return out;
}

// roff: a minus is \-, a backslash \e, and a line may not start with a control character.
std::string Roff(std::string_view text) {
  std::string out = !text.empty() && (text[0] == '.' || text[0] == '\'') ? "\\&" : "";
  for (char c : text) {
    if (c == '-') out += "\\-";
    else if (c == '\\') out += "\\e";
    else out += c;
  }
  return out;
}

}  // namespace

std::string UsageText() {
  std::string s =
      "usage: kakera [OPTION]...\n"
      "       kakera --headless --script FILE [OPTION]...\n"
      "       kakera --screenshot FILE.png [--script FILE] [OPTION]...\n"
      "       kakera --screenshot-views DIR --script FILE [OPTION]...\n"
      "Kakera, an escape-room puzzle game; without options it opens its window.\n";
  constexpr std::size_t kColumn = 26;
  for (OptionGroup g : {OptionGroup::Players, OptionGroup::Developers}) {
    s += "\n" + std::string(GroupTitle(g)) + ":\n";
    for (const OptionRow& o : Options()) {
      if (o.group != g) continue;
      std::string left = "  " + LeftColumn(o);
      // At least two spaces must part the columns: "  --screenshot-views DIR" is 24 wide and just
      // fits in 26, while the 30-wide --consent entry pushes its help onto the next line.
      left += left.size() + 2 <= kColumn ? std::string(kColumn - left.size(), ' ') : "\n" + std::string(kColumn, ' ');
      s += left + Wrapped(o.help, kColumn) + "\n";
    }
  }
  return s;
}

std::string ManOptions() {
  std::string s;
  for (OptionGroup g : {OptionGroup::Players, OptionGroup::Developers}) {
    s += ".SS \"" + std::string(GroupTitle(g)) + "\"\n";
    for (const OptionRow& o : Options()) {
      if (o.group != g) continue;
      s += ".TP\n\\fB" + Roff(o.name) + "\\fR";
      if (!o.alias.empty()) s += ", \\fB" + Roff(o.alias) + "\\fR";
      if (!o.value.empty()) s += " \\fI" + Roff(o.value) + "\\fR";
      s += "\n" + Roff(o.help) + "\n";
    }
  }
  return s;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args) {
  ParsedArgs r;
  RunOptions& o = r.options;
  // The first message wins and an empty one changes nothing, so the result of apply can be passed
  // straight in.
  auto fail = [&](std::string msg) {
    if (r.error.empty()) r.error = std::move(msg);
  };
  std::set<std::string_view> given;
  for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 2 || a[0] != '-') {
      fail("unexpected argument '" + a + "'");
      break;
    }
    // Only a double-dash argument is split at '=': --dt=0.02 gives the name --dt and the value
    // 0.02, while -h=1 is looked up whole and is unknown.
    const std::size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string name = a.substr(0, eq);
    const OptionRow* option = Find(name);
    if (!option) {
      fail("unknown option '" + name + "'");
      break;
    }
    std::string value;
    if (option->takes == Takes::Nothing) {
      if (eq != std::string::npos) fail("option " + name + " takes no value, not '" + a.substr(eq + 1) + "'");
    } else if (eq != std::string::npos) {
      value = a.substr(eq + 1);
    } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
      // Advancing i keeps the value from being read as an option. A value that itself starts with
      // -- must be joined with '='.
      value = args[++i];
    } else {
      fail("option " + name + " needs a value");
    }
    if (r.error.empty() && option->takes == Takes::Path && value.empty())
      fail("option " + name + " needs a path, not ''");
    if (!r.error.empty()) break;
    fail(option->apply(o, value));
    given.insert(option->name);
  }
  // Asking for help, the version or the manual list skips the combination checks, so --headless
  // --help needs no script.
  if (!r.error.empty() || o.help || o.version || o.helpMan) return r;
  if (o.headless && o.script.empty()) fail("--headless needs --script FILE");
  if (!o.headless && !o.drawsScreenshots() && (!o.script.empty() || !o.tracePath.empty() || !o.dumpPath.empty()))
    fail("--script, --trace and --dump work only with --headless or --screenshot");
  if (!o.audioOut.empty() && !o.headless) fail("--audio-out works only with --headless");
  // The size fields hold a default, so only the set of given names can tell whether the option was
  // typed.
  if (!o.drawsScreenshots() && given.count("--screenshot-size")) fail("--screenshot-size works only with --screenshot");
  if (!o.screenshot.empty() && !o.screenshotViews.empty())
    fail("--screenshot and --screenshot-views draw different things: give one");
  if (!o.screenshotViews.empty() && o.script.empty()) fail("--screenshot-views needs --script FILE");
  return r;
}

}  // namespace kakera
