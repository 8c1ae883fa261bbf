#include "app/window/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kakera::window {

namespace {

constexpr std::size_t kMaxCached = 512;  // labels that keep changing must not grow it forever
constexpr float kEmojiShare = 0.68f;     // of the height, when an object has an emoji and a label
constexpr float kMaxDefaultFont = 120;   // canvas units

Uint8 Channel(std::uint32_t rgba, int shift) { return static_cast<Uint8>((rgba >> shift) & 0xffu); }

Uint8 Alpha(std::uint32_t rgba, float alpha) {
  return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(Channel(rgba, 0))));
}

}  // namespace

std::string PictureText(const std::string& picture) {
  std::string s = picture.substr(picture.find_last_of('/') + 1);
  if (auto dot = s.find_last_of('.'); dot != std::string::npos && dot > 0) s.resize(dot);
  auto sep = s.find_last_of("_-");
  if (sep != std::string::npos && sep + 1 < s.size()) s = s.substr(sep + 1);
  return s;
}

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

void Renderer::Draw(const Scene& scene) {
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
}

void Renderer::DrawNode(const Node& node, const Placed& p) {
  const Look& look = node.def->look;
  SDL_FRect area = ToPixels(p.rect);
  if (look.color && look.shape != "none") Fill(area, *look.color, p.alpha, look.shape == "round");

  const std::string& text = !node.label.empty() ? node.label : PictureText(node.picture);
  // Size and wrap follow the authored rect; the cosmetic scale only stretches the result.
  float baseW = node.rect.w, baseH = node.rect.h;
  if (!look.emoji.empty()) {
    SDL_FRect emojiArea = area;
    if (!text.empty()) {
      emojiArea.h = area.h * kEmojiShare;
      area.y += emojiArea.h;
      area.h -= emojiArea.h;
      baseH *= 1 - kEmojiShare;
    }
    DrawEmoji(look.emoji, emojiArea, p.alpha);
  }
  if (!text.empty()) DrawText(text, look, baseW, baseH, area, p.scale, p.alpha);
}

void Renderer::Fill(const SDL_FRect& r, std::uint32_t rgba, float alpha, bool round) {
  SDL_Color c{Channel(rgba, 24), Channel(rgba, 16), Channel(rgba, 8), Alpha(rgba, alpha)};
  if (c.a == 0) return;
  // Opaque fills skip blending: the software renderer then fills rows at memory speed.
  SDL_SetRenderDrawBlendMode(sdl_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (!round) {
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(sdl_, &r);
    return;
  }
  // A fan from the centre through quarter circles at the four corners.
  const float radius = std::min({r.w, r.h}) * 0.18f;
  const int steps = 8;
  const float corners[4][3] = {{r.x + r.w - radius, r.y + r.h - radius, 0},
                               {r.x + radius, r.y + r.h - radius, 1},
                               {r.x + radius, r.y + radius, 2},
                               {r.x + r.w - radius, r.y + radius, 3}};
  std::vector<SDL_Vertex> v;
  v.push_back(SDL_Vertex{SDL_FPoint{r.x + r.w / 2, r.y + r.h / 2}, c, SDL_FPoint{0, 0}});
  for (const auto& corner : corners)
    for (int i = 0; i <= steps; ++i) {
      double a = (corner[2] + static_cast<double>(i) / steps) * std::numbers::pi / 2;
      v.push_back(SDL_Vertex{SDL_FPoint{corner[0] + radius * static_cast<float>(std::cos(a)),
                                        corner[1] + radius * static_cast<float>(std::sin(a))},
                             c, SDL_FPoint{0, 0}});
    }
  std::vector<int> idx;
  const int rim = static_cast<int>(v.size()) - 1;
  for (int i = 0; i < rim; ++i) {
    idx.push_back(0);
    idx.push_back(1 + i);
    idx.push_back(1 + (i + 1) % rim);
  }
  SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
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

void Renderer::Blit(const Texture& t, const SDL_FRect& area, float w, float h, float alpha) {
  SDL_FRect dst{area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
  SDL_SetTextureAlphaMod(t.tex, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255)));
  SDL_RenderCopyF(sdl_, t.tex, nullptr, &dst);
}

void Renderer::DrawText(const std::string& text, const Look& look, float baseW, float baseH, const SDL_FRect& area,
                        float scale, float alpha) {
  const std::uint32_t rgba = look.textColor.value_or(0xffffffffu);
  // Unsized text fits its rect's height, but a label on a full-screen object stays readable.
  const float size = look.fontSize > 0 ? look.fontSize : std::min(baseH * 0.5f, kMaxDefaultFont);
  const int px = std::max(1, static_cast<int>(std::lround(size * box_.scale)));
  const int wrap = std::max(1, static_cast<int>(baseW * box_.scale * 0.94f));
  const float maxH = baseH * box_.scale;
  const SDL_Color color{Channel(rgba, 24), Channel(rgba, 16), Channel(rgba, 8), 255};
  std::string key = std::to_string(px);
  for (unsigned part : {static_cast<unsigned>(wrap), static_cast<unsigned>(rgba >> 8)})
    key.append(":").append(std::to_string(part));
  key.append(":t:").append(text);
  const Texture* t = Cached(key, [&]() -> SDL_Surface* {
    // Too tall for its rect, or a word too long to wrap: shrink until it fits, so long
    // translations stay inside.
    for (int p = px;; p = static_cast<int>(p * 0.85f)) {
      SDL_Surface* s = fonts_.RenderText(text, p, color, wrap);
      if (!s || p <= 8 || ((maxH <= 0 || s->h <= maxH) && s->w <= wrap)) return s;
      SDL_FreeSurface(s);
    }
  });
  if (t)
    Blit(*t, area, static_cast<float>(t->w) * scale, static_cast<float>(t->h) * scale, alpha * Alpha(rgba, 1) / 255.0f);
}

void Renderer::DrawEmoji(const std::string& emoji, const SDL_FRect& area, float alpha) {
  const Texture* t = Cached("e:" + emoji, [&] { return fonts_.RenderEmoji(emoji); });
  if (!t) return;
  float fit = 0.85f * std::min(area.w / static_cast<float>(t->w), area.h / static_cast<float>(t->h));
  Blit(*t, area, static_cast<float>(t->w) * fit, static_cast<float>(t->h) * fit, alpha);
}

}  // namespace kakera::window
