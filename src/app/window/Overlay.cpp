// SPDX-License-Identifier: GPL-3.0-or-later
// What the window draws over the canvas: the hover frame and the player notice.
#include <algorithm>
#include <cmath>

#include "app/window/Renderer.h"

namespace kakera::window {

namespace {
constexpr std::uint32_t kHoverFill = 0xffffff26u;  // brightens what lies under it a little
constexpr std::uint32_t kHoverLine = 0xffffffd0u;
constexpr float kHoverWidth = 5;  // canvas units
constexpr Rect kNoticeBand{60, 1560, kCanvasWidth - 120, 220};
constexpr float kNoticeTextSize = 44;
constexpr std::uint32_t kNoticeFill = 0x1b1f2ef0u;
constexpr std::uint32_t kNoticeLine = 0xf0c040ffu;
constexpr float kNoticeLineWidth = 4;
}  // namespace

namespace {
DrawItem Item(DrawKind kind, const Rect& rect, std::uint32_t rgba, float width = 0) {
  DrawItem d;
  d.kind = kind;
  d.rect = rect;
  d.clip = rect;
  d.color = rgba;
  d.width = width;
  return d;
}
}  // namespace

void Renderer::DrawHover(const Scene& scene, int id) {
  if (id < 0 || id >= static_cast<int>(scene.nodes.size()) || !scene.Visible(id)) return;
  // The authored rect: where the hit test that chose it looks.
  const Rect r = ToPixels(box_, scene.WorldRect(id));
  const bool round = scene.nodes[id].def->look.shape == "round";
  DrawList list;
  list.items.push_back(Item(round ? DrawKind::RoundFill : DrawKind::Fill, r, kHoverFill));
  list.items.push_back(
      Item(round ? DrawKind::RoundOutline : DrawKind::Outline, r, kHoverLine, kHoverWidth * box_.scale));
  Over(list);
}

void Renderer::DrawNotice(const std::string& text) {
  if (text.empty()) return;
  const Rect band = ToPixels(box_, kNoticeBand);
  DrawList list;
  list.items.push_back(Item(DrawKind::RoundFill, band, kNoticeFill));
  list.items.push_back(Item(DrawKind::RoundOutline, band, kNoticeLine, kNoticeLineWidth * box_.scale));
  DrawItem words = Item(DrawKind::Text, band, 0xffffffffu);
  words.what = text;
  words.text.px = std::max(1, static_cast<int>(std::lround(kNoticeTextSize * box_.scale)));
  words.text.wrap = std::max(1, static_cast<int>(band.w * 0.9f));
  words.text.maxH = band.h * 0.86f;
  list.items.push_back(words);
  Over(list);
}

}  // namespace kakera::window
