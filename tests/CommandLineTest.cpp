#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "RunKakera.h"

namespace {

using kakera::testing::BinaryRun;
using kakera::testing::FirstLine;
using kakera::testing::RunKakera;

TEST(CommandLine, BadInvocationsExitWithOneLine) {
  std::string script = ::testing::TempDir() + "/cli.script";
  std::ofstream(script) << "wait 0.1\nexpect scene TitleScene\n";
  const std::string fixtures = std::string(KAKERA_SOURCE_DIR) + "/tests/fixtures/data";
  struct Case {
    std::string args;
    int status;
    std::string line;
  } cases[] = {
      {"--headless --script " + script + " --save-dir " + ::testing::TempDir(), 0, ""},
      {"--bogus", 2, "kakera: unknown option '--bogus'"},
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
    if (!c.line.empty() && c.line.back() == '*') {  // the rest is the library's own words
      EXPECT_EQ(FirstLine(r.out).substr(0, c.line.size() - 1), c.line.substr(0, c.line.size() - 1)) << c.args;
    } else if (!c.line.empty()) {
      EXPECT_EQ(FirstLine(r.out), c.line) << c.args;
    }
  }
}

TEST(CommandLine, HelpListsEveryAdsMode) {
  BinaryRun r = RunKakera("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("[--ads reward|skip|nofill|showfail]"), std::string::npos) << r.out;
}

TEST(CommandLine, WithoutADisplayTheWindowSaysSoAndFails) {
  BinaryRun r = RunKakera("", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(FirstLine(r.out).find("no display found"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
}

}  // namespace
