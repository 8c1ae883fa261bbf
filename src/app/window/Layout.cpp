#include "app/window/Layout.h"

#include <algorithm>
#include <string_view>

namespace kakera::window {

Letterbox FitCanvas(float outW, float outH) {
  Letterbox b;
  if (outW <= 0 || outH <= 0) return b;
  b.scale = std::min(outW / kCanvasWidth, outH / kCanvasHeight);
  b.x = (outW - kCanvasWidth * b.scale) / 2;
  b.y = (outH - kCanvasHeight * b.scale) / 2;
  return b;
}

std::optional<std::pair<float, float>> ToCanvas(const Letterbox& box, float px, float py) {
  float cx = (px - box.x) / box.scale, cy = (py - box.y) / box.scale;
  if (cx < 0 || cy < 0 || cx >= kCanvasWidth || cy >= kCanvasHeight) return std::nullopt;
  return std::pair{cx, cy};
}

namespace {

// A parent's frame: a point p in its space lands at origin + scale * p.
struct Frame {
  float ox = 0, oy = 0, scale = 1, alpha = 1;
  Rect clip{0, 0, kCanvasWidth, kCanvasHeight};
};

Rect Intersect(const Rect& a, const Rect& b) {
  float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  float r = std::min(a.x + a.w, b.x + b.w), d = std::min(a.y + a.h, b.y + b.h);
  return Rect{x, y, std::max(0.0f, r - x), std::max(0.0f, d - y)};
}

void Place(const Scene& scene, int id, const Frame& parent, std::vector<Placed>& out) {
  const Node& n = scene.nodes[id];
  if (!n.activeSelf) return;  // a hidden object hides its whole subtree
  float s = parent.scale * n.visual.scale;
  // The own scale works about the object's centre.
  float cx = parent.ox + parent.scale * (n.rect.x + n.visual.dx + n.rect.w / 2);
  float cy = parent.oy + parent.scale * (n.rect.y + n.visual.dy + n.rect.h / 2);
  Frame own{cx - s * n.rect.w / 2, cy - s * n.rect.h / 2, s, parent.alpha * n.visual.alpha, parent.clip};
  Rect placed{own.ox, own.oy, s * n.rect.w, s * n.rect.h};
  out.push_back(Placed{id, placed, own.alpha, s, parent.clip});
  if (n.def->look.clip) own.clip = Intersect(parent.clip, placed);  // its subtree draws inside it
  for (int child : n.children) Place(scene, child, own, out);
}

bool ClosesSomething(const Node& n) {
  for (const CallDef& call : n.def->calls)
    for (std::string_view word : {"Close", "Clear", "Cancel", "Back"})
      if (call.handler.find(word) != std::string::npos) return true;
  return false;
}

}  // namespace

std::vector<Placed> PlaceVisible(const Scene& scene) {
  std::vector<Placed> out;
  out.reserve(scene.nodes.size());
  for (int root : scene.roots) Place(scene, root, Frame{}, out);
  return out;
}

int EscapeTarget(const Scene& scene) {
  std::vector<Placed> drawn = PlaceVisible(scene);
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
    if (ClosesSomething(scene.nodes[it->id])) return it->id;
  return -1;
}

}  // namespace kakera::window
