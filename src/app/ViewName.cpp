// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ViewName.h"

#include <cmath>

#include "game/CloseUps.h"

namespace kakera {

namespace {

// Where an object shows, moves of it and its ancestors included.
std::pair<float, float> ShownAt(const Scene& scene, int id) {
  float x = 0, y = 0;
  for (int i = id; i >= 0; i = scene.nodes[i].parent) {
    x += scene.nodes[i].rect.x + scene.nodes[i].visual.dx;
    y += scene.nodes[i].rect.y + scene.nodes[i].visual.dy;
  }
  return {x, y};
}

}  // namespace

std::string ViewName(const Scene& scene) {
  const int view = scene.Find("roomView");
  if (view < 0 || !scene.Visible(view)) return scene.name;
  const auto [vx, vy] = ShownAt(scene, view);
  std::string location;
  for (int id = 0; id < static_cast<int>(scene.nodes.size()) && location.empty(); ++id) {
    const std::string& name = scene.nodes[id].name();
    if (name.rfind("area_", 0) != 0 || !scene.Visible(id)) continue;
    const auto [x, y] = ShownAt(scene, id);
    if (std::fabs(x - vx) < 0.5f && std::fabs(y - vy) < 0.5f) location = name.substr(5);
  }
  if (location.empty()) return {};
  std::string out = scene.name + "-" + location;
  for (std::string_view root : kCloseUpRoots)
    if (int id = scene.Find(root); id >= 0 && scene.Visible(id))
      out = scene.name + "-" + location + "-" + std::string(root);
  // A view of the upper layer over it (the introduction, an item, a panel); fades come and go.
  if (int layer = scene.Find("overlayLayer"); layer >= 0 && scene.Visible(layer)) {
    std::string over;
    for (int child : scene.nodes[layer].children) {
      const std::string& name = scene.nodes[child].name();
      bool fade = name.rfind("black", 0) == 0 || name.rfind("white", 0) == 0 || name.rfind("clearWhite", 0) == 0;
      if (!fade && scene.nodes[child].activeSelf) over = name;
    }
    if (!over.empty()) out += "+" + over;
  }
  return out;
}

}  // namespace kakera
