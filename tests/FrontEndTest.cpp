// SPDX-License-Identifier: GPL-3.0-or-later
// The window front end is a module the game loads only for a window or a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Harness.h"
#include "RunKakera.h"

namespace {

using kakera::testing::BinaryRun;
using kakera::testing::FirstLine;
using kakera::testing::RunKakera;

// The loader names every library it maps; a picture maps SDL, so its absence means something.
TEST(FrontEnd, AHeadlessRunMapsNoSdlAndAPictureDoes) {
  const auto dir = kakera::testing::FreshDir("frontend");
  std::ofstream(dir / "wait.script") << "wait 0.1\n";
  const std::string common = " --script " + (dir / "wait.script").string() + " --save-dir " + dir.string();
  struct Case {
    std::string args;
    bool sdl;
  } cases[] = {
      {"--headless" + common, false},
      {"--screenshot " + (dir / "shot.png").string() + " --screenshot-size 90x160" + common, true},
  };
  for (const Case& c : cases) {
    // LD_DEBUG=libs makes the glibc loader log its library searches and initialiser calls, which
    // the checks below look for in r.out.
    BinaryRun r = RunKakera(c.args, "LD_DEBUG=libs");
    // On failure only the last 2000 characters are shown; the size test keeps the unsigned
    // subtraction from wrapping on shorter output.
    ASSERT_EQ(r.status, 0) << c.args << "\n" << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    // Without this guard a silent loader would let the headless case pass, since it expects only
    // absences.
    ASSERT_NE(r.out.find("calling init: "), std::string::npos) << "the loader says nothing here";
    // One comparison serves both cases: each name must be missing when c.sdl is false and present
    // when it is true.
    for (const char* lib : {"libSDL2-2.0.so", "libSDL2_ttf", "libunibreak", "kakera-window.so"})
      EXPECT_EQ(r.out.find(lib) != std::string::npos, c.sdl) << c.args << ": " << lib;
  }
}

TEST(FrontEnd, AGameWithoutItsModuleSaysWhereItLookedInOneLine) {
  namespace fs = std::filesystem;
  const auto dir = kakera::testing::FreshDir("frontend-alone");
  fs::copy_file(KAKERA_BINARY, dir / "kakera");
  fs::permissions(dir / "kakera", fs::perms::owner_all);
  // No --headless here, so the window module is needed; popen reads only stdout, hence 2>&1.
  const std::string cmd = "cd " + dir.string() + " && SDL_VIDEODRIVER=offscreen ./kakera --data " +
                          kakera::testing::GameData().string() + " --save-dir " + dir.string() + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  EXPECT_NE(pclose(p), 0);
  // The order is part of the expectation: beside the binary, then lib/kakera under the parent
  // directory, then the install path, a string literal joined at compile time.
  EXPECT_EQ(FirstLine(out), "kakera: no window front end kakera-window.so (looked in " +
                                (dir / "kakera-window.so").string() + ", " +
                                (dir.parent_path() / "lib/kakera/kakera-window.so").string() + ", " +
                                KAKERA_INSTALL_MODULE "/kakera-window.so)")
      << out;
  // The first newline must be the last character; empty output would also match, as both sides
  // become npos, but fails the comparison above.
  EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
}

}  // namespace
