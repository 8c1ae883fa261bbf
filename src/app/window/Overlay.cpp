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

void Renderer::DrawHover(const Scene& scene, int id) {
  if (id < 0 || id >= static_cast<int>(scene.nodes.size()) || !scene.Visible(id)) return;
  // The authored rect: where the hit test that chose it looks.
  const SDL_FRect r = ToPixels(scene.WorldRect(id));
  const bool round = scene.nodes[id].def->look.shape == "round";
  Fill(r, kHoverFill, 1, round);
  Outline(r, kHoverLine, 1, round, kHoverWidth * box_.scale);
}

void Renderer::DrawNotice(const std::string& text) {
  if (text.empty()) return;
  const SDL_FRect band = ToPixels(kNoticeBand);
  Fill(band, kNoticeFill, 1, true);
  Outline(band, kNoticeLine, 1, true, kNoticeLineWidth * box_.scale);
  TextBox box;
  box.px = std::max(1, static_cast<int>(std::lround(kNoticeTextSize * box_.scale)));
  box.wrap = std::max(1, static_cast<int>(band.w * 0.9f));
  box.maxH = band.h * 0.86f;
  DrawText(text, box, 0xffffffffu, band, 1, 1);
}

}  // namespace kakera::window
