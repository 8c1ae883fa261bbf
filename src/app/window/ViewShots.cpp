// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/ViewShots.h"

#include <cstdio>

#include "app/ViewName.h"
#include "app/window/Offscreen.h"
#include "app/window/TextLanguage.h"
#include "engine/Engine.h"

namespace kakera::window {

// Keeps one numbered PNG per view as After() is called following each script line. files_ fixes a
// view's name and number when it is first met; done_ closes a whole scene, which until then is
// redrawn over the same file. The first failure clears ok_, after which After() does nothing and
// Finish() returns 1.
ViewShots::ViewShots(std::filesystem::path dir, int w, int h, std::ostream& err)
    : dir_(std::move(dir)), w_(w), h_(h), err_(err) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) {
    err_ << "kakera: cannot make the folder " << dir_.string() << ": " << ec.message() << '\n';
    ok_ = false;
  }
}

void ViewShots::After(Engine& engine, const std::string& cmd) {
  if (!ok_) return;
  const Scene& scene = engine.scene();
  const std::string view = ViewName(scene);
  if (view.empty() || done_.count(view)) return;  // between two locations, or drawn
  const bool seen = files_.count(view) > 0;
  const bool wholeScene = view == scene.name;
  if (seen && !wholeScene) return;
  // The command has already run, so drawing now would show its effect; other commands fall through
  // and refresh the picture.
  if (wholeScene && seen && (cmd == "use" || cmd == "tap" || cmd == "press" || cmd == "call")) {
    done_.insert(view);  // the picture of the line before stays
    return;
  }
  if (!seen) {
    char number[16];
    std::snprintf(number, sizeof number, "%03zu-", files_.size() + 1);
    files_[view] = (dir_ / (number + view + ".png")).string();
  }
  if (WriteScreenshot(scene, files_[view], w_, h_, err_, TextLanguage(engine)) != 0) ok_ = false;
}

int ViewShots::Finish() { return ok_ ? 0 : 1; }

}  // namespace kakera::window
