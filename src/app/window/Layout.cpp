// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/Layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Utf8.h"

namespace kakera::window {

Rect Intersect(const Rect& a, const Rect& b) {
  float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  float r = std::min(a.x + a.w, b.x + b.w), d = std::min(a.y + a.h, b.y + b.h);
  return Rect{x, y, std::max(0.0f, r - x), std::max(0.0f, d - y)};
}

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

// A parent's frame: a point p in its space lands at origin + (sx, sy) * p. The tweens' scale is
// uniform; an effect's may stretch one axis.
struct Frame {
  float ox = 0, oy = 0, scale = 1, sx = 1, sy = 1, alpha = 1, flash = 0;
  Rect clip{0, 0, kCanvasWidth, kCanvasHeight};
};

void Place(const Scene& scene, int id, const Frame& parent, const Overrides* overrides, std::vector<Placed>& out) {
  const Node& n = scene.nodes[id];
  if (!n.activeSelf) return;  // a hidden object hides its whole subtree
  Frame own = parent;
  own.scale = parent.scale * n.visual.scale;
  own.alpha = parent.alpha * n.visual.alpha;
  float dx = 0, dy = 0;
  if (overrides)
    if (auto it = overrides->find(id); it != overrides->end()) {
      const ObjectOverride& o = it->second;
      own.sx *= o.sx;
      own.sy *= o.sy;
      own.alpha *= o.alpha;
      own.flash = std::max(own.flash, o.flash);
      dx = o.dx;
      dy = o.dy;
    }
  // The own scale works about the object's centre.
  const float kx = parent.scale * parent.sx, ky = parent.scale * parent.sy;
  const float cx = parent.ox + kx * (n.rect.x + n.visual.dx + n.rect.w / 2) + dx;
  const float cy = parent.oy + ky * (n.rect.y + n.visual.dy + n.rect.h / 2) + dy;
  const float w = own.scale * own.sx * n.rect.w, h = own.scale * own.sy * n.rect.h;
  own.ox = cx - w / 2;
  own.oy = cy - h / 2;
  Rect placed{own.ox, own.oy, w, h};
  out.push_back(Placed{id, placed, own.alpha, own.scale, own.sx, own.sy, own.flash, parent.clip});
  if (n.def->look.clip) own.clip = Intersect(parent.clip, placed);  // its subtree draws inside it
  for (int child : n.children) Place(scene, child, own, overrides, out);
}

}  // namespace

std::vector<Placed> PlaceVisible(const Scene& scene, const Overrides* overrides) {
  std::vector<Placed> out;
  out.reserve(scene.nodes.size());
  for (int root : scene.roots) Place(scene, root, Frame{}, overrides, out);
  return out;
}

std::vector<int> TappableObjects(const Scene& scene) {
  constexpr int kGrid = 5;  // probes per side: enough for a cover that hides part of a button
  std::vector<int> out;
  for (const Placed& p : PlaceVisible(scene)) {
    if (scene.nodes[p.id].def->calls.empty()) continue;
    Rect r = scene.WorldRect(p.id);
    bool reached = false;
    for (int i = 0; i < kGrid && !reached; ++i)
      for (int j = 0; j < kGrid && !reached; ++j) {
        float x = r.x + r.w * (static_cast<float>(i) + 0.5f) / kGrid;
        float y = r.y + r.h * (static_cast<float>(j) + 0.5f) / kGrid;
        bool onCanvas = x >= 0 && y >= 0 && x < kCanvasWidth && y < kCanvasHeight;
        reached = onCanvas && scene.HitTest(x, y) == p.id;
      }
    if (reached) out.push_back(p.id);
  }
  return out;
}

std::string PictureText(const std::string& picture) {
  std::string s = picture.substr(picture.find_last_of('/') + 1);
  if (auto dot = s.find_last_of('.'); dot != std::string::npos && dot > 0) s.resize(dot);
  auto sep = s.find_last_of("_-");
  if (sep != std::string::npos && sep + 1 < s.size()) s = s.substr(sep + 1);
  return s;
}

namespace {

std::optional<std::uint32_t> HexColour(const std::string& s) {
  if (s.size() != 7 || s[0] != '#') return std::nullopt;
  std::uint32_t v = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    char c = s[i];
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) return std::nullopt;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  return v << 8 | 0xffu;
}

}  // namespace

Content ContentOf(const Node& node) {
  Content c;
  c.emoji = node.def->look.emoji;
  if (!node.label.empty()) {
    c.text = node.label;
    return c;
  }
  if (node.picture.empty()) return c;
  std::string shown = PictureText(node.picture);
  int bytes = 0;
  if (auto colour = HexColour(shown)) c.swatch = colour;
  else if (DecodeUtf8(shown, 0, bytes) >= 0x2190) c.emoji = shown;  // the picture's own symbol wins
  else c.text = shown;
  return c;
}

TextBox TextBoxFor(const Node& node, bool withEmoji, float canvasScale) {
  constexpr float kMaxDefaultFont = 120;  // canvas units
  const Look& look = node.def->look;
  // Size and wrap follow the authored rect; a cosmetic scale only stretches the result.
  float w = node.rect.w, h = node.rect.h * (withEmoji ? 1 - EmojiShare(node.rect.h) : 1);
  // Unsized text fits its rect's height, but a label on a full-screen object stays readable.
  float size = look.fontSize > 0 ? look.fontSize : std::min(h * 0.5f, kMaxDefaultFont);
  TextBox box;
  box.minPx = std::max(1, static_cast<int>(std::lround(kMinTextUnits * canvasScale)));
  box.px = std::max(box.minPx, static_cast<int>(std::lround(size * canvasScale)));
  box.wrap = std::max(1, static_cast<int>(w * canvasScale * 0.94f));
  box.maxH = h * canvasScale;
  box.top = look.alignTop;
  return box;
}

}  // namespace kakera::window
