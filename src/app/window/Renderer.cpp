#include "app/window/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kakera::window {

namespace {

constexpr std::size_t kMaxCached = 512;        // labels that keep changing must not grow it forever
constexpr float kOutlineWidth = 4;             // canvas units
constexpr std::uint32_t kHighlightFill = 0xffe03c40u;
constexpr std::uint32_t kHighlightLine = 0xffe03cffu;
constexpr float kHighlightWidth = 8;
constexpr int kCornerSteps = 8;

Uint8 Channel(std::uint32_t rgba, int shift) { return static_cast<Uint8>((rgba >> shift) & 0xffu); }

Uint8 Alpha(std::uint32_t rgba, float alpha) {
  return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(Channel(rgba, 0))));
}

// Black with the same alpha: how a silhouette shows its colours.
std::uint32_t Black(std::uint32_t rgba) { return rgba & 0xffu; }

// The rim of a rounded rectangle, clockwise from the bottom-right corner.
void RoundedRim(const SDL_FRect& r, float radius, std::vector<SDL_FPoint>& out) {
  const float corners[4][3] = {{r.x + r.w - radius, r.y + r.h - radius, 0},
                               {r.x + radius, r.y + r.h - radius, 1},
                               {r.x + radius, r.y + radius, 2},
                               {r.x + r.w - radius, r.y + radius, 3}};
  for (const auto& c : corners)
    for (int i = 0; i <= kCornerSteps; ++i) {
      double a = (c[2] + static_cast<double>(i) / kCornerSteps) * std::numbers::pi / 2;
      out.push_back(SDL_FPoint{c[0] + radius * static_cast<float>(std::cos(a)),
                               c[1] + radius * static_cast<float>(std::sin(a))});
    }
}

float CornerRadius(const SDL_FRect& r) { return std::min(r.w, r.h) * 0.18f; }

}  // namespace

void Renderer::DropCache() {
  for (auto& [key, t] : cache_) SDL_DestroyTexture(t.tex);
  cache_.clear();
}

// Edges snap to whole pixels, so neighbours meet without seams or gaps at the canvas border.
SDL_FRect Renderer::ToPixels(const Rect& r) const {
  float x0 = std::round(box_.x + r.x * box_.scale), y0 = std::round(box_.y + r.y * box_.scale);
  float x1 = std::round(box_.x + (r.x + r.w) * box_.scale), y1 = std::round(box_.y + (r.y + r.h) * box_.scale);
  return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
}

void Renderer::Draw(const Scene& scene, bool highlightTappable) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(sdl_, &outW, &outH);
  Letterbox box = FitCanvas(static_cast<float>(outW), static_cast<float>(outH));
  if (box.scale != box_.scale) DropCache();  // text is rendered at the pixel size it shows at
  box_ = box;

  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);  // also paints the bars
  Rect current{-1, -1, -1, -1};
  for (const Placed& p : PlaceVisible(scene)) {
    // Off-canvas and clipped-away parts of the tree (the other rooms of the panel) cost nothing.
    const Rect& c = p.clip;
    bool inside = p.rect.x < c.x + c.w && p.rect.y < c.y + c.h && p.rect.x + p.rect.w > c.x && p.rect.y + p.rect.h > c.y;
    if (p.alpha <= 0 || !inside) continue;
    if (c.x != current.x || c.y != current.y || c.w != current.w || c.h != current.h) {
      SDL_FRect px = ToPixels(c);
      SDL_Rect clip{static_cast<int>(px.x), static_cast<int>(px.y), static_cast<int>(px.w + 0.5f),
                    static_cast<int>(px.h + 0.5f)};
      SDL_RenderSetClipRect(sdl_, &clip);
      current = c;
    }
    DrawNode(scene.nodes[p.id], p);
  }
  SDL_RenderSetClipRect(sdl_, nullptr);
  if (highlightTappable) Highlight(scene);
}

void Renderer::Highlight(const Scene& scene) {
  // Where the hit test looks: the authored rects, not where a tween has moved the drawing.
  for (int id : TappableObjects(scene)) {
    SDL_FRect r = ToPixels(scene.WorldRect(id));
    bool round = scene.nodes[id].def->look.shape == "round";
    Fill(r, kHighlightFill, 1, round);
    Outline(r, kHighlightLine, 1, round, kHighlightWidth * box_.scale);
  }
}

void Renderer::DrawNode(const Node& node, const Placed& p) {
  const Look& look = node.def->look;
  const bool black = look.silhouette;
  SDL_FRect area = ToPixels(p.rect);
  const bool round = look.shape == "round";
  if (look.color && look.shape != "none")
    Fill(area, black ? Black(*look.color) : *look.color, p.alpha, round);

  Content content = ContentOf(node);
  if (content.swatch) Fill(area, black ? Black(*content.swatch) : *content.swatch, p.alpha, true);
  const bool both = !content.emoji.empty() && !content.text.empty();
  if (!content.emoji.empty()) {
    SDL_FRect emojiArea = area;
    if (both) emojiArea.h = area.h * kEmojiShare;
    DrawEmoji(content.emoji, emojiArea, p.alpha, black);
  }
  if (!content.text.empty()) {
    SDL_FRect textArea = area;
    if (both) {
      textArea.y += area.h * kEmojiShare;
      textArea.h -= area.h * kEmojiShare;
    }
    std::uint32_t rgba = look.textColor.value_or(0xffffffffu);
    DrawText(content.text, TextBoxFor(node, both, box_.scale), black ? Black(rgba) : rgba, textArea, p.scale,
             p.alpha);
  }
  if (look.outline) Outline(area, black ? Black(*look.outline) : *look.outline, p.alpha, round,
                            kOutlineWidth * box_.scale * p.scale);
}

void Renderer::Fill(const SDL_FRect& r, std::uint32_t rgba, float alpha, bool round) {
  SDL_Color c{Channel(rgba, 24), Channel(rgba, 16), Channel(rgba, 8), Alpha(rgba, alpha)};
  if (c.a == 0 || r.w <= 0 || r.h <= 0) return;
  // Opaque fills skip blending: the software renderer then fills rows at memory speed.
  SDL_SetRenderDrawBlendMode(sdl_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (!round) {
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(sdl_, &r);
    return;
  }
  // A fan from the centre through quarter circles at the four corners.
  std::vector<SDL_FPoint> rim;
  RoundedRim(r, CornerRadius(r), rim);
  verts_.clear();
  index_.clear();
  verts_.push_back(SDL_Vertex{SDL_FPoint{r.x + r.w / 2, r.y + r.h / 2}, c, SDL_FPoint{0, 0}});
  for (const SDL_FPoint& pt : rim) verts_.push_back(SDL_Vertex{pt, c, SDL_FPoint{0, 0}});
  const int n = static_cast<int>(rim.size());
  for (int i = 0; i < n; ++i) index_.insert(index_.end(), {0, 1 + i, 1 + (i + 1) % n});
  SDL_RenderGeometry(sdl_, nullptr, verts_.data(), static_cast<int>(verts_.size()), index_.data(),
                     static_cast<int>(index_.size()));
}

void Renderer::Outline(const SDL_FRect& r, std::uint32_t rgba, float alpha, bool round, float width) {
  SDL_Color c{Channel(rgba, 24), Channel(rgba, 16), Channel(rgba, 8), Alpha(rgba, alpha)};
  const float t = std::min({std::max(1.0f, std::round(width)), r.w / 2, r.h / 2});
  if (c.a == 0 || t <= 0) return;
  SDL_SetRenderDrawBlendMode(sdl_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (!round) {
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    const SDL_FRect sides[4] = {{r.x, r.y, r.w, t}, {r.x, r.y + r.h - t, r.w, t}, {r.x, r.y + t, t, r.h - 2 * t},
                                {r.x + r.w - t, r.y + t, t, r.h - 2 * t}};
    SDL_RenderFillRectsF(sdl_, sides, 4);
    return;
  }
  // A band between the outer rim and one inset by the width, corner centres kept in place.
  std::vector<SDL_FPoint> outer, inner;
  const float radius = CornerRadius(r);
  RoundedRim(r, radius, outer);
  RoundedRim(SDL_FRect{r.x + t, r.y + t, r.w - 2 * t, r.h - 2 * t}, std::max(0.0f, radius - t), inner);
  verts_.clear();
  index_.clear();
  const int n = static_cast<int>(outer.size());
  for (int i = 0; i < n; ++i) {
    verts_.push_back(SDL_Vertex{outer[i], c, SDL_FPoint{0, 0}});
    verts_.push_back(SDL_Vertex{inner[i], c, SDL_FPoint{0, 0}});
  }
  for (int i = 0; i < n; ++i) {
    int a = 2 * i, b = 2 * ((i + 1) % n);
    index_.insert(index_.end(), {a, a + 1, b, b, a + 1, b + 1});
  }
  SDL_RenderGeometry(sdl_, nullptr, verts_.data(), static_cast<int>(verts_.size()), index_.data(),
                     static_cast<int>(index_.size()));
}

const Renderer::Texture* Renderer::Cached(const std::string& key, const std::function<SDL_Surface*()>& make) {
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.tex ? &it->second : nullptr;
  if (cache_.size() >= kMaxCached) DropCache();
  Texture t;
  if (SDL_Surface* s = make()) {
    t.tex = SDL_CreateTextureFromSurface(sdl_, s);
    t.w = s->w;
    t.h = s->h;
    SDL_FreeSurface(s);
    if (t.tex) {
      SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
    }
  }
  // A failure is remembered too, so it is not retried every frame.
  Texture& slot = cache_[key] = t;
  return slot.tex ? &slot : nullptr;
}

void Renderer::Blit(const Texture& t, const SDL_FRect& dst, float alpha, bool black) {
  SDL_SetTextureAlphaMod(t.tex, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255)));
  Uint8 tint = black ? 0 : 255;
  SDL_SetTextureColorMod(t.tex, tint, tint, tint);
  SDL_RenderCopyF(sdl_, t.tex, nullptr, &dst);
}

void Renderer::DrawText(const std::string& text, const TextBox& box, std::uint32_t rgba, const SDL_FRect& area,
                        float scale, float alpha) {
  const SDL_Color color{Channel(rgba, 24), Channel(rgba, 16), Channel(rgba, 8), 255};
  std::string key = std::to_string(box.px);
  for (unsigned part : {static_cast<unsigned>(box.wrap), static_cast<unsigned>(box.maxH), static_cast<unsigned>(rgba >> 8)})
    key.append(":").append(std::to_string(part));
  key.append(":t:").append(text);
  const Texture* t = Cached(key, [&] { return fonts_.RenderFitted(text, box, color); });
  if (!t) return;
  float w = static_cast<float>(t->w) * scale, h = static_cast<float>(t->h) * scale;
  float y = box.top ? area.y + std::min(area.h * 0.04f, (area.h - h) / 2) : area.y + (area.h - h) / 2;
  Blit(*t, SDL_FRect{area.x + (area.w - w) / 2, y, w, h}, alpha * Alpha(rgba, 1) / 255.0f, false);
}

void Renderer::DrawEmoji(const std::string& emoji, const SDL_FRect& area, float alpha, bool black) {
  const Texture* t = Cached("e:" + emoji, [&] { return fonts_.RenderEmoji(emoji); });
  if (!t) return;
  float fit = 0.85f * std::min(area.w / static_cast<float>(t->w), area.h / static_cast<float>(t->h));
  float w = static_cast<float>(t->w) * fit, h = static_cast<float>(t->h) * fit;
  Blit(*t, SDL_FRect{area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h}, alpha, black);
}

}  // namespace kakera::window
