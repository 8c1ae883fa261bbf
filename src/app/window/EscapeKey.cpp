// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/EscapeKey.h"

#include <vector>

#include "app/window/Layout.h"

namespace kakera::window {

namespace {

bool TapReaches(const Scene& scene, int id) {
  if (scene.nodes[id].def->calls.empty()) return false;
  Rect r = scene.WorldRect(id);
  // Only the centre counts: a rect at x 100, 40 wide, is probed at x 120, and another object
  // answering there rules this one out.
  return scene.HitTest(r.x + r.w / 2, r.y + r.h / 2) == id;
}

}  // namespace

int EscapeTarget(const Scene& scene) {
  const std::vector<Placed> drawn = PlaceVisible(scene);
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    const int view = scene.nodes[it->id].def->look.closes;
    // A negative `closes` names no view, so it is tested before being used as an id.
    if (view >= 0 && scene.Visible(view) && TapReaches(scene, it->id)) return it->id;
  }
  // A separate pass, so a reachable close button wins even over a menu button drawn above it.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
    if (scene.nodes[it->id].def->look.escMenu && TapReaches(scene, it->id)) return it->id;
  return -1;
}

}  // namespace kakera::window
