// SPDX-License-Identifier: GPL-3.0-or-later
// The screenshot mode's tour: while a script plays, each view is drawn once into a folder, named
// by its order and ViewName ("007-GameScene-Room03-cutInAns09_01.png"). A location or close-up
// is drawn as it first settles; a whole scene (the title, an ending) as it stood when the script
// first pressed something there (its buttons are up by then).
#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <ostream>
#include <string>

namespace kakera {
class Engine;
}

namespace kakera::window {

class ViewShots {
 public:
  ViewShots(std::filesystem::path dir, int w, int h, std::ostream& err);
  bool ok() const { return ok_; }
  void After(Engine& engine, const std::string& cmd);  // after a script line
  int Finish();                                        // exit status: 0 when every picture was written

 private:
  std::filesystem::path dir_;
  int w_, h_;
  std::ostream& err_;
  bool ok_ = true;
  std::map<std::string, std::string> files_;  // view -> its file
  std::set<std::string> done_;                // whole scenes drawn for good
};

}  // namespace kakera::window
