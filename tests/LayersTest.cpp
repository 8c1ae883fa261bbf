// SPDX-License-Identifier: GPL-3.0-or-later
// The floors of src/: the engine includes neither services nor game code, the services only the
// engine, the game both; the sound below the window only the engine; below the front ends nothing
// sees SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(Layers, EachFloorIncludesOnlyItselfAndTheFloorsBelow) {
  const std::set<std::string> game = {"engine", "services", "game", "scenes", "settings", "ads"};
  const std::map<std::string, std::set<std::string>> may = {
      {"engine", {"engine"}},
      {"services", {"engine", "services"}},
      {"game", game},
      {"scenes", game},
      {"settings", game},
      {"ads", game},
      {"app/audio", {"engine", "app/audio"}},
  };
  const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::vector<std::string> wrong;
  for (const auto& [floor, allowed] : may) {
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(KAKERA_SOURCE_DIR) / "src" / floor)) {
      if (!e.is_regular_file()) continue;
      ++files;
      std::ifstream in(e.path());
      const std::string where =
          floor + "/" + fs::relative(e.path(), fs::path(KAKERA_SOURCE_DIR) / "src" / floor).string();
      std::smatch m;
      for (std::string line; std::getline(in, line);) {
        if (!std::regex_search(line, m, include)) continue;
        const std::string path = m[2];
        if (m[1] == "<") {
          if (path.rfind("SDL", 0) == 0) wrong.push_back(where + " includes <" + path + ">");
        } else if (const std::size_t cut = path.find('/'), cut2 = path.find('/', cut + 1);
                   !allowed.count(path.substr(0, cut)) && !allowed.count(path.substr(0, cut2))) {
          wrong.push_back(where + " includes \"" + path + "\"");
        }
      }
    }
    EXPECT_GT(files, 0) << "src/" << floor << " holds no files";
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

}  // namespace
