// SPDX-License-Identifier: GPL-3.0-or-later
// The game run as a player or an intruder might: something else where its files should be,
// a second game on the same save folder. Each run has a time limit, so a hang fails the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "RunKakera.h"
#include "engine/Files.h"

namespace fs = std::filesystem;

namespace {

using kakera::testing::BinaryRun;
using kakera::testing::FirstLine;
using kakera::testing::RunKakera;

// The process id in the name keeps test programs that run at the same time out of each other's
// folders. Both tests remove the whole tree as their last step.
fs::path Root() { return fs::path(::testing::TempDir()) / ("kakera-hostile-" + std::to_string(::getpid())); }

fs::path FreshDir(const std::string& name) {
  fs::path d = Root() / name;
  // A test that stopped at a fatal assertion leaves its folder behind, so old contents are cleared
  // before the folder is made anew.
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// The numeric value goes into the folder name of each run, as in "scene-1" for a folder in place
// of the scene file.
enum class Plant { Fifo, Folder, Sparse };
const char* NameOf(Plant p) {
  return p == Plant::Fifo ? "a FIFO" : p == Plant::Folder ? "a folder" : "64 GiB of holes";
}

// Expects nothing at p yet, since mkfifo fails on a name that exists. ASSERT_EQ needs a void
// function and leaves only this one: the caller goes on after a failed mkfifo, with the failure
// recorded.
void PlantAt(const fs::path& p, Plant what) {
  switch (what) {
    case Plant::Fifo: ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p; break;
    // Creating the child creates p as its parent, so the folder in the file's place is not empty.
    case Plant::Folder: fs::create_directories(p / "inside"); break;
    case Plant::Sparse:
      // The temporary stream closes at the end of the statement, so the file exists with its one
      // byte before resize_file extends it.
      std::ofstream(p) << "{";
      // The cast comes before the shift because 64 << 30 does not fit a 32-bit int. The result is
      // 68719476736, the size the messages below must quote.
      fs::resize_file(p, std::uintmax_t(64) << 30);
      break;
  }
}

// The game's data with its own folders, each file linked, so that one can be replaced.
fs::path DataCopy(const fs::path& dir) {
  const fs::path source = fs::path(KAKERA_SOURCE_DIR) / "data";
  for (const char* sub : {"scenes", "locale", "art"}) {
    fs::create_directories(dir / "data" / sub);
    for (const auto& f : fs::directory_iterator(source / sub))
      fs::create_symlink(f.path(), dir / "data" / sub / f.path().filename());
  }
  return dir / "data";
}

// Every file the game reads, with what it must do when something else stands there: scene,
// locale and script trouble stops the run (bad data); an odd consent file means asking again;
// an odd save is kept aside and the game starts fresh.
TEST(HostileFiles, AFifoAFolderOrAHugeSparseFileInPlaceOfAnyFile) {
  enum class Kind { Script, Scene, Locale, Consent, Save };
  struct Case {
    Kind kind;
    const char* name;
  } kinds[] = {{Kind::Script, "script"},
               {Kind::Scene, "scene"},
               {Kind::Locale, "locale"},
               {Kind::Consent, "consent"},
               {Kind::Save, "save"}};
  // Five kinds of file by three plants give fifteen runs, each with its own data and save folder.
  for (const Case& k : kinds)
    for (Plant plant : {Plant::Fifo, Plant::Folder, Plant::Sparse}) {
      SCOPED_TRACE(std::string(k.name) + " replaced by " + NameOf(plant));
      const fs::path dir = FreshDir(std::string(k.name) + "-" + std::to_string(static_cast<int>(plant)));
      const fs::path data = DataCopy(dir), save = dir / "save";
      fs::create_directories(save);
      fs::path script = dir / "play.script";
      std::ofstream(script) << "wait 1\n";
      std::string start = "TitleScene";
      fs::path target;
      switch (k.kind) {
        case Kind::Script:
          target = script;
          // The script written above has to go first, or mkfifo would find the name taken.
          fs::remove(script);
          break;
        case Kind::Scene:
          target = data / "scenes/TitleScene.json";
          // This removes the link, not the file it points to. Were the link left in place, the
          // sparse plant would write through it and overwrite the scene in the source tree.
          fs::remove(target);
          break;
        // An added file rather than a replaced one, so there is nothing to remove. The run must
        // still fail on it, which means a locale file is read because it is in the folder.
        case Kind::Locale: target = data / "locale/zz.json"; break;
        case Kind::Consent: target = save / "Consent.json"; break;
        case Kind::Save:
          target = save / "AutoSave.es3";
          start = "GameScene";
          break;
      }
      PlantAt(target, plant);
      BinaryRun r = RunKakera("--headless --verbose --script " + script.string() + " --data " + data.string() +
                              " --save-dir " + save.string() + " --consent eea --start-scene " + start);
      // Status 124 is taken to mean that the time limit ran out. The checks below would have
      // nothing useful to say then, and continue lets the other combinations run.
      if (r.status == 124) {
        ADD_FAILURE() << "hung\n" << r.out;
        continue;
      }
      // Both texts stop where the wording may differ: the size message breaks off before the
      // limit, so no particular limit is fixed here.
      const std::string why = plant == Plant::Sparse ? "68719476736 bytes, over the " : "not a regular file (";
      switch (k.kind) {
        case Kind::Script:
          EXPECT_EQ(r.status, 2) << r.out;
          // rfind with position 0 can match only at the start, so this is a prefix test.
          EXPECT_EQ(FirstLine(r.out).rfind("kakera: cannot read script '" + script.string() + "': " + why, 0), 0u)
              << r.out;
          // The first newline must also be the last character. Empty output would satisfy this
          // too, as both sides become npos, but the prefix test above rules that out.
          EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
          break;
        case Kind::Scene:
        case Kind::Locale:
          EXPECT_EQ(r.status, 2) << r.out;
          EXPECT_NE(r.out.find(target.string() + ": cannot read"), std::string::npos) << r.out;
          EXPECT_NE(r.out.find(why), std::string::npos) << r.out;
          break;
        case Kind::Consent:
          EXPECT_EQ(r.status, 0) << r.out;
          EXPECT_NE(r.out.find("warning: consent answers in " + target.string() + " are unreadable (" + why),
                    std::string::npos)
              << r.out;
          EXPECT_NE(r.out.find("the form asks again"), std::string::npos) << r.out;
          break;
        case Kind::Save: {
          EXPECT_EQ(r.status, 0) << r.out;
          EXPECT_NE(r.out.find("error: SaveService: " + target.string() + " is not read: " + why), std::string::npos)
              << r.out;
          EXPECT_NE(r.out.find("starting fresh"), std::string::npos) << r.out;
          int aside = 0;
          for (const auto& f : fs::directory_iterator(save))
            aside += f.path().filename().string().rfind("AutoSave.es3.corrupt-", 0) == 0;
          EXPECT_EQ(aside, 1) << "what stood there is kept";
          // symlink_status does not follow links, so even a dangling link left under the save's
          // name would count as still there.
          EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
          break;
        }
      }
    }
  fs::remove_all(Root());  // 64 GiB files, if only of holes
}

TEST(HostileFiles, ASecondGameOnTheSameSaveFolderIsRefused) {
  const fs::path dir = FreshDir("lock"), save = dir / "save";
  std::ofstream(dir / "play.script") << "wait 0.1\n";
  const std::string headless = "--headless --script " + (dir / "play.script").string() + " --save-dir " + save.string();
  std::string why;
  {
    // The save folder does not exist yet, as FreshDir made only its parent, so Take has to succeed
    // without it. The lock lives to the end of this block, and the refusals have to be tested
    // inside it.
    auto first = kakera::FolderLock::Take(save, why);  // the first game, as main holds it
    ASSERT_TRUE(first) << why;
    struct {
      const char* how;
      std::string args, env;
    } cases[] = {
        {"headless", headless, ""},
        {"screenshot", "--screenshot " + (dir / "s.png").string() + " --save-dir " + save.string(), ""},
        {"window", "--save-dir " + save.string(), "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy"},
    };
    for (const auto& c : cases) {
      BinaryRun r = RunKakera(c.args, c.env);
      if (r.out.find("this build has no window") != std::string::npos) continue;  // nothing to lock for
      EXPECT_EQ(r.status, 1) << c.how << "\n" << r.out;
      // The whole output is compared, so a refused game may print nothing besides this line.
      EXPECT_EQ(r.out, "kakera: the save folder " + save.string() + " is in use by another running game\n") << c.how;
    }
    EXPECT_FALSE(fs::exists(save / "AutoSave.es3"));
  }
  // The same arguments that were refused above must work now that the block has ended and its lock
  // is gone.
  BinaryRun r = RunKakera(headless);
  EXPECT_EQ(r.status, 0) << "once the first game is gone\n" << r.out;
  // The lock taken here is a temporary and is released at the end of the statement, before the
  // folder is removed.
  EXPECT_TRUE(kakera::FolderLock::Take(save, why)) << "and the second let go of it when it ended: " << why;
  fs::remove_all(Root());
}

}  // namespace
