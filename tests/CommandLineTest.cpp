// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "RunKakera.h"
#include "app/Args.h"
#include "app/OptionTable.h"
#include "engine/Version.h"

namespace {

using kakera::OptionGroup;
using kakera::Options;
using kakera::ParseArgs;
using kakera::RunOptions;
using kakera::testing::BinaryRun;
using kakera::testing::FirstLine;
using kakera::testing::RunKakera;

// Each case runs the real binary once, so exit status and printed text are checked together. The
// first case is the control: the same script, correctly called, exits 0, which shows that the
// later failures come from their own arguments. The two /dev/full cases rely on the Linux device
// that opens normally and fails on write with "No space left on device", so they reach the write
// error and not the open error.
TEST(CommandLine, BadInvocationsExitWithOneLine) {
  std::string script = ::testing::TempDir() + "/cli.script";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before any run reads it.
  std::ofstream(script) << "wait 0.1\nexpect scene TitleScene\n";
  const std::string fixtures = std::string(KAKERA_SOURCE_DIR) + "/tests/fixtures/data";
  struct Case {
    // Written as shell text: in the --save-dir '' case the quotes stand for one empty argument.
    std::string args;
    // 2 is expected for a refused command line and for a script, data folder, scene, trace or dump
    // that can't be used; 1 is expected for the screenshot that can't be written.
    int status;
    // Three forms: empty leaves the output unchecked and compares the status only, a trailing '*'
    // compares just the text before it with the first line, and anything else must be the entire
    // output.
    std::string line;
  } cases[] = {
      {"--headless --script " + script + " --save-dir " + ::testing::TempDir(), 0, ""},
      {"--bogus", 2, "kakera: unknown option '--bogus'"},
      {"--bogus=1", 2, "kakera: unknown option '--bogus'"},
      {"play", 2, "kakera: unexpected argument 'play'"},
      {"--headless=1 --script " + script, 2, "kakera: option --headless takes no value, not '1'"},
      {"--headless --script=" + script + " --dt=2", 2, "kakera: --dt takes seconds between 0.0001 and 1, not '2'"},
      {"--headless", 2, "kakera: --headless needs --script FILE"},
      {"--headless --script", 2, "kakera: option --script needs a value"},
      {"--headless --script " + script + " --dt 0", 2, "kakera: --dt takes seconds between 0.0001 and 1, not '0'"},
      {"--headless --script " + script + " --ads maybe", 2,
       "kakera: --ads takes reward, skip, nofill or showfail, not 'maybe'"},
      {"--trace t.jsonl", 2, "kakera: --script, --trace and --dump work only with --headless or --screenshot"},
      {"--screenshot", 2, "kakera: option --screenshot needs a value"},
      {"--screenshot-size 540x960", 2, "kakera: --screenshot-size works only with --screenshot"},
      {"--screenshot s.png --screenshot-size 540", 2,
       "kakera: --screenshot-size takes WIDTHxHEIGHT between 16 and 8192, not '540'"},
      {"--screenshot s.png --screenshot-size 540x0", 2,
       "kakera: --screenshot-size takes WIDTHxHEIGHT between 16 and 8192, not '540x0'"},
      {"--screenshot s.png --screenshot-size 9x9y", 2,
       "kakera: --screenshot-size takes WIDTHxHEIGHT between 16 and 8192, not '9x9y'"},
      {"--screenshot-views shots", 2, "kakera: --screenshot-views needs --script FILE"},
      {"--screenshot s.png --screenshot-views shots --script " + script, 2,
       "kakera: --screenshot and --screenshot-views draw different things: give one"},
      {"--screenshot s.png --script /no/such.script", 2,
       "kakera: cannot read script '/no/such.script': No such file or directory"},
      {"--screenshot /no/such/dir/s.png --save-dir " + ::testing::TempDir(), 1,
       "kakera: screenshot: cannot write '/no/such/dir/s.png': *"},
      {"--headless --script /no/such.script", 2,
       "kakera: cannot read script '/no/such.script': No such file or directory"},
      {"--headless --script " + script + " --save-dir ''", 2, "kakera: option --save-dir needs a path, not ''"},
      {"--headless --script " + script + " --save-dir " + ::testing::TempDir() + " --trace /dev/full", 2,
       "kakera: cannot write trace '/dev/full': No space left on device"},
      {"--headless --script " + script + " --save-dir " + ::testing::TempDir() + " --dump /dev/full", 2,
       "kakera: cannot write dump '/dev/full': No space left on device"},
      {"--headless --script " + script + " --data /no/such", 2, "kakera: data folder '/no/such' has no scenes/ folder"},
      {"--headless --script " + script + " --data " + fixtures + " --start-scene FixtureB", 2,
       fixtures + "/scenes/FixtureB.json: component Beta on 'bManager': unknown component class 'Beta'"},
      {"--headless --script " + script + " --start-scene Nowhere", 2, ""},
  };
  for (const auto& c : cases) {
    BinaryRun r = RunKakera(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    // The empty test has to come first, since back() on an empty string is undefined.
    if (!c.line.empty() && c.line.back() == '*') {  // the rest is the library's own words
      EXPECT_EQ(FirstLine(r.out).substr(0, c.line.size() - 1), c.line.substr(0, c.line.size() - 1)) << c.args;
    } else if (!c.line.empty()) {
      // Comparing the whole output, final newline included, makes a usage text or a second message
      // after the error fail the case.
      EXPECT_EQ(r.out, c.line + "\n") << c.args << ": the one line and nothing else";
    }
  }
}

// Each case: the options as the defaults changed by `set`, or the error line.
TEST(CommandLine, ParsesBothValueFormsAndNamesTheBadOption) {
  struct Case {
    std::vector<std::string> args;
    // Null in the cases that expect an error. The lambdas must stay without captures, or they no
    // longer convert to this plain function pointer.
    void (*set)(RunOptions&);
    // Without the "kakera: " prefix that the binary's own output carries in the test above.
    std::string error;
  } cases[] = {
      {{"--headless", "--script", "a.script", "--save-dir", "s", "--dt", "0.5", "--ads", "skip"},
       [](RunOptions& o) { o.headless = true, o.script = "a.script", o.saveDir = "s", o.dt = 0.5, o.ads = "skip"; },
       ""},
      {{"--headless", "--script=a.script", "--save-dir=s", "--dt=0.5", "--ads=skip"},
       [](RunOptions& o) { o.headless = true, o.script = "a.script", o.saveDir = "s", o.dt = 0.5, o.ads = "skip"; },
       ""},
      // everything after the first '=' is the value, dashes and all
      {{"--headless", "--script=a=b.script", "--start-scene=--odd", "--consent=eea:accept"},
       [](RunOptions& o) {
         // The split is at the first '=' only: "--script=a=b.script" gives the value "a=b.script",
         // and "--start-scene=--odd" keeps its leading dashes.
         o.headless = true, o.script = "a=b.script", o.startScene = "--odd", o.consent = "eea:accept";
       },
       ""},
      {{"--screenshot=s.png", "--screenshot-size=540x960", "--system-language=ja_JP", "--data", "d"},
       [](RunOptions& o) {
         // One value fills two fields: "540x960" becomes width 540 and height 960.
         o.screenshot = "s.png", o.screenshotW = 540, o.screenshotH = 960, o.systemLanguage = "ja_JP", o.dataDir = "d";
       },
       ""},
      {{"--fullscreen", "--verbose", "--save-dir", "-s"},
       [](RunOptions& o) { o.fullscreen = o.verbose = true, o.saveDir = "-s"; },
       ""},
      {{"--start-scene="}, [](RunOptions& o) { o.startScene = ""; }, ""},
      // asking for help or the version is never a mistake of combination
      {{"-h", "--trace", "t.jsonl"}, [](RunOptions& o) { o.help = true, o.tracePath = "t.jsonl"; }, ""},
      {{"--version", "--headless"}, [](RunOptions& o) { o.version = o.headless = true; }, ""},
      {{"--fullscreen=yes"}, nullptr, "option --fullscreen takes no value, not 'yes'"},
      {{"--help="}, nullptr, "option --help takes no value, not ''"},
      {{"-h=1"}, nullptr, "unknown option '-h=1'"},
      {{"--save-dir="}, nullptr, "option --save-dir needs a path, not ''"},
      {{"--headless", "--script="}, nullptr, "option --script needs a path, not ''"},
      {{"--headless", "--script", "--strict"}, nullptr, "option --script needs a value"},
      {{"--dt"}, nullptr, "option --dt needs a value"},
      {{"--headless", "--script", "a", "--dt=1/60"}, nullptr, "--dt takes seconds between 0.0001 and 1, not '1/60'"},
      {{"--screenshot", "s.png", "--screenshot-size=x"},
       nullptr,
       "--screenshot-size takes WIDTHxHEIGHT between 16 and 8192, not 'x'"},
      {{"--screenshot-size=540x960"}, nullptr, "--screenshot-size works only with --screenshot"},
      {{"--ads=", "--headless"}, nullptr, "--ads takes reward, skip, nofill or showfail, not ''"},
      {{"--audio-out=a.wav"}, nullptr, "--audio-out works only with --headless"},
      {{"--headless", "--script", "a", "-"}, nullptr, "unexpected argument '-'"},
      {{"--headless", "--script", "a", "-x"}, nullptr, "unknown option '-x'"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    // Parsed in this process, without running the binary; the list starts at the first real
    // argument, with no program name before it.
    kakera::ParsedArgs p = ParseArgs(c.args);
    EXPECT_EQ(p.error, c.error) << line;
    // After an unexpected error the line above has already failed, so comparing the options would
    // only add noise.
    if (c.set && p.error.empty()) {
      // Starting from the defaults means an option that also changes some other compared field is
      // caught, not just one that misses its own.
      RunOptions expected;
      c.set(expected);
      EXPECT_TRUE(p.options == expected) << line;
    }
  }
}

TEST(CommandLine, VersionIsTheBuildsOwn) {
  BinaryRun r = RunKakera("--version");
  EXPECT_EQ(r.status, 0);
  // The version compiled into the test must equal the one the binary prints, so a stale binary
  // beside a fresh test fails here.
  EXPECT_EQ(r.out, "kakera " + std::string(kakera::Version()) + "\n");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // pins the major version to 1 and has to change along with it.
  EXPECT_EQ(r.out.rfind("kakera 1.", 0), 0u) << r.out;
}

TEST(CommandLine, HelpListsEveryAdsMode) {
  BinaryRun r = RunKakera("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--ads reward|skip|nofill|showfail"), std::string::npos) << r.out;
}

// The players find their few options first; the developers' come under a heading of their own.
TEST(CommandLine, HelpPutsThePlayersOptionsBeforeTheDevelopers) {
  BinaryRun r = RunKakera("--help");
  ASSERT_EQ(r.status, 0);
  const auto players = r.out.find("\nOptions for players:\n");
  // Left open after "developers", unlike the players' heading, so the rest of that line may vary.
  const auto developers = r.out.find("\nOptions for developers");
  ASSERT_NE(players, std::string::npos) << r.out;
  ASSERT_NE(developers, std::string::npos) << r.out;
  // The checks below tell an option's group from its position relative to these two headings, so
  // their order must hold first.
  ASSERT_LT(players, developers);
  for (const auto& o : Options()) {
    const std::string name(o.name);
    // The newline and two blanks tie the match to the start of an entry, not to a mention inside a
    // description. The blank after an option with a value keeps --screenshot from matching
    // --screenshot-size. An option without a value gets none, as a comma and its alias may follow
    // directly.
    const auto at = r.out.find("\n  " + name + (o.takes == kakera::Takes::Nothing ? "" : " "));
    if (o.group == OptionGroup::Hidden) {
      EXPECT_EQ(at, std::string::npos) << name << " is not for --help";
      continue;
    }
    ASSERT_NE(at, std::string::npos) << name << "\n" << r.out;
    // Checks both directions: a developers' option above the heading fails, and so does a players'
    // option below it.
    EXPECT_EQ(at > developers, o.group == OptionGroup::Developers) << name;
    EXPECT_GT(at, players) << name;
    // its value and its whole description, up to the next option or heading, however wrapped
    const auto end = std::min(r.out.find("\n  -", at + 1), r.out.find("\n\n", at + 1));
    std::string entry;
    // Folds each run of white space into one blank and drops the leading run, so "a\n      b"
    // becomes "a b" and line wrapping doesn't matter. For the last entry both searches may find
    // nothing; the end is then npos and substr runs to the end of the text. The casts are needed
    // because isspace is undefined for negative char values.
    for (char ch : r.out.substr(at, end - at))
      if (!std::isspace(static_cast<unsigned char>(ch)) || (!entry.empty() && entry.back() != ' '))
        entry += std::isspace(static_cast<unsigned char>(ch)) ? ' ' : ch;
    // An option --x with alias -y and no value gives "--x, -y "; the closing blank makes sure the
    // last word is matched whole.
    std::string want = name + (o.alias.empty() ? "" : ", " + std::string(o.alias)) +
                       (o.value.empty() ? "" : " " + std::string(o.value)) + " ";
    EXPECT_EQ(entry.rfind(want, 0), 0u) << entry;
    // The entry holds single blanks only, so a help text in the table with a double blank or a
    // line break would never be found.
    EXPECT_NE(entry.find(std::string(o.help)), std::string::npos) << entry;
  }
}

TEST(CommandLine, TheReadmeNamesEveryPlayersOption) {
  std::ifstream in(std::string(KAKERA_SOURCE_DIR) + "/README.md");
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A README that can't be read also ends up empty; stopping here avoids one misleading failure
  // per option.
  ASSERT_FALSE(readme.empty());
  for (const auto& o : Options()) {
    if (o.group != OptionGroup::Players) continue;
    // Only the opening backtick is required, so an option quoted together with its value counts
    // too.
    EXPECT_NE(readme.find("`" + std::string(o.name)), std::string::npos) << o.name;
  }
}

// The manual page's option list comes from the same table: every option a player or developer
// can give, as groff reads it without a warning.
TEST(CommandLine, HelpManIsRoffForEveryVisibleOption) {
  BinaryRun r = RunKakera("--help-man");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind(".SS \"Options for players\"\n", 0), 0u) << r.out;
  for (const auto& o : Options()) {
    std::string roffName;
    // Roff needs "\-" for a real minus sign, so --dt is looked for as \-\-dt.
    for (char ch : o.name) roffName += ch == '-' ? std::string("\\-") : std::string(1, ch);
    // The closing \fR right after the name rules out longer names that begin the same way. The
    // comparison also demands that hidden options are absent.
    EXPECT_EQ(r.out.find(".TP\n\\fB" + roffName + "\\fR") != std::string::npos, o.group != OptionGroup::Hidden)
        << o.name << "\n"
        << r.out;
  }
  const std::string page = ::testing::TempDir() + "/kakera-options.6";
  // The output is a fragment that begins at a subsection, so a title and a section are put in
  // front to give groff a complete page.
  std::ofstream(page) << ".TH KAKERA 6\n.SH OPTIONS\n" << r.out;
  // With -z groff formats but prints no page, and -ww turns on every warning, so the pipe carries
  // diagnostics only. Without groff installed the shell's own error status fails the test.
  FILE* groff = popen(("groff -man -Tutf8 -ww -z " + page + " 2>&1").c_str(), "r");
  std::string warnings;
  char buf[512];
  while (std::fgets(buf, sizeof buf, groff)) warnings += buf;
  // Called only after reading to the end of the pipe; closing earlier could cut groff off while it
  // is still writing and spoil its status.
  EXPECT_EQ(pclose(groff), 0) << warnings;
  // Checked apart from the status, because groff can warn and still exit with 0.
  EXPECT_EQ(warnings, "");
}

TEST(CommandLine, WithoutADisplayTheWindowSaysSoAndFails) {
  // No arguments means the normal windowed start. SDL_VIDEODRIVER is unset as well, since it could
  // select a driver that needs no display and let the start succeed.
  BinaryRun r = RunKakera("", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(FirstLine(r.out).find("no display found"), std::string::npos) << r.out;
  // The first newline must be the last character: for "abc\n" both sides are 3. Empty output would
  // pass here, as both sides become npos, but the check above has already failed it.
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
}

}  // namespace
