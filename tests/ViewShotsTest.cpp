// SPDX-License-Identifier: GPL-3.0-or-later
// The screenshot mode's tour: one picture per view, named in the order the script meets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunKakera.h"

namespace {

using kakera::testing::BinaryRun;
using kakera::testing::RunKakera;

TEST(ViewShots, EachViewIsDrawnOnceInTheOrderItFirstSettles) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "viewshots";
  std::filesystem::remove_all(dir);
  const std::string script = (dir.parent_path() / "viewshots.script").string();
  // The introduction over room 1, room 1, its lock, room 1 again (no new picture), the move
  // (nothing while the panel slides), room 3.
  std::ofstream(script) << "wait 1.6\nuse PushButton_TutorialSkip01\nidle 10\nuse PushButton_Room01DoorR01\n"
                           "use PushButton_CutInClear\ncall GameManager.PushButton_Room01Left\nwait 0.1\nwait 0.5\n";
  BinaryRun r = RunKakera("--screenshot-views " + dir.string() + " --screenshot-size 108x192 --start-scene GameScene" +
                          " --save-dir " + (dir.parent_path() / "viewshots-save").string() + " --script " + script);
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  const std::vector<std::string> expected = {
      "001-GameScene-Room01+tutorial01.png",
      "002-GameScene-Room01.png",
      "003-GameScene-Room01-cutInAns01_01.png",
      "004-GameScene-Room03.png",
  };
  EXPECT_EQ(files, expected);
  for (const auto& f : files) {
    std::ifstream png(dir / f, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << f;
  }
}

}  // namespace
