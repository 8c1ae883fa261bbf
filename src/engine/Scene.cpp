// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Scene.h"

namespace kakera {

Rect Scene::WorldRect(int id) const {
  Rect r = nodes[id].rect;
  for (int p = nodes[id].parent; p >= 0; p = nodes[p].parent) {
    r.x += nodes[p].rect.x;
    r.y += nodes[p].rect.y;
  }
  return r;
}

int Scene::HitNode(int id, float x, float y, float ox, float oy) const {
  const Node& n = nodes[id];
  if (!n.activeSelf) return -1;  // hidden: neither receives nor blocks, nor do its children
  float wx = ox + n.rect.x, wy = oy + n.rect.y;
  // What a clipping object cuts off is not drawn, so it takes no taps either.
  if (n.def->look.clip && !Rect{wx, wy, n.rect.w, n.rect.h}.Contains(x, y)) return -1;
  // Children draw above their parent, later siblings above earlier ones.
  for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) {
    int hit = HitNode(*it, x, y, wx, wy);
    if (hit >= 0) return hit;
  }
  if (n.raycast() && Rect{wx, wy, n.rect.w, n.rect.h}.Contains(x, y)) return id;
  return -1;
}

int Scene::HitTest(float x, float y) const {
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    int hit = HitNode(*it, x, y, 0, 0);
    if (hit >= 0) return hit;
  }
  return -1;
}

Component* Scene::FindComponent(std::string_view cls) const {
  for (const auto& c : components)
    if (c->ClassName() == cls) return c.get();
  return nullptr;
}

}  // namespace kakera
