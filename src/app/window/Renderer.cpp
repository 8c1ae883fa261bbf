#include "app/window/Renderer.h"

#include <algorithm>
#include <cmath>

namespace kakera::window {

namespace {

constexpr std::size_t kMaxCached = 512;  // labels that keep changing must not grow it forever
constexpr float kOutlineWidth = 4;       // canvas units
constexpr std::uint32_t kHighlightFill = 0xffe03c40u;
constexpr std::uint32_t kHighlightLine = 0xffe03cffu;
constexpr float kHighlightWidth = 8;

Uint8 Channel(std::uint32_t rgba, int shift) { return static_cast<Uint8>((rgba >> shift) & 0xffu); }

Uint8 Alpha(std::uint32_t rgba, float alpha) {
  return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(Channel(rgba, 0))));
}

// Black with the same alpha: how a silhouette shows its colours.
std::uint32_t Black(std::uint32_t rgba) { return rgba & 0xffu; }

// How far row `row` (0 at the top) of a rounded rectangle h rows high starts inside its edge.
float RowInset(float h, float radius, int row) {
  float centre = static_cast<float>(row) + 0.5f;
  float d = std::min(centre, h - centre);  // to the nearer of top and bottom
  if (d >= radius) return 0;
  float dy = radius - d;
  return std::round(radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy)));
}

// Rows of a rounded rectangle, or of the band between it and one inset by t, as rectangles that
// never overlap (a translucent colour blends once); equal rows merge into one rectangle. The
// software renderer fills rectangles at memory speed but triangles a pixel at a time.
void RoundedSpans(const SDL_FRect& r, float radius, float t, std::vector<SDL_FRect>& out) {
  out.clear();
  const int rows = static_cast<int>(std::lround(r.h));
  const int band = static_cast<int>(std::lround(t));  // 0: filled
  const float innerH = r.h - 2 * t, innerRadius = std::max(0.0f, radius - t);
  std::size_t lastStart = 0;
  float last[4] = {-1, -1, -1, -1};
  for (int row = 0; row < rows; ++row) {
    const float outer = RowInset(r.h, radius, row);
    float spans[4] = {outer, r.w - outer, -1, -1};  // [from, to) pairs
    if (band > 0 && row >= band && row < rows - band) {
      float inner = t + RowInset(innerH, innerRadius, row - band);
      spans[1] = inner;
      spans[2] = r.w - inner;
      spans[3] = r.w - outer;
    }
    if (std::equal(spans, spans + 4, last)) {
      for (std::size_t i = lastStart; i < out.size(); ++i) out[i].h += 1;
      continue;
    }
    std::copy(spans, spans + 4, last);
    lastStart = out.size();
    for (int k = 0; k < 4 && spans[k] >= 0; k += 2)
      if (spans[k + 1] > spans[k])
        out.push_back(SDL_FRect{r.x + spans[k], r.y + static_cast<float>(row), spans[k + 1] - spans[k], 1});
  }
}

float CornerRadius(const SDL_FRect& r) { return std::min(r.w, r.h) * 0.18f; }

}  // namespace

void Renderer::DropCache() {
  for (auto& [key, t] : cache_) SDL_DestroyTexture(t.tex);
  cache_.clear();
  art_.Drop();
}

// SDL's software fills use streaming stores that skip the cache (a frame's stacked panels cost
// about 1.7 ns a pixel) and blend a translucent colour channel by channel (10 ms for the whole
// canvas); straight into the pixels both take a fraction of that. Any 32-bit format: the colour is mapped to it, and
// the blend works on each byte alike (an alpha byte blends towards opaque, as "over" does).
void Renderer::FillDirect(const SDL_FRect* rects, int count, SDL_Color c) {
  SDL_RenderFlush(sdl_);  // what the renderer has queued goes first
  SDL_Surface* s = direct_;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  const std::uint32_t colour = SDL_MapRGBA(s->format, c.r, c.g, c.b, 255);
  const std::uint32_t a = (c.a * 256u + 127) / 255, keep = 256 - a;  // in 256ths: opaque stays exact
  constexpr std::uint32_t kHalf = 0x00800080u;                       // rounds each lane to the nearest
  const std::uint32_t rb = (colour & 0x00ff00ffu) * a + kHalf, ag = ((colour >> 8) & 0x00ff00ffu) * a + kHalf;
  const SDL_Rect bounds = clipPx_;
  for (int i = 0; i < count; ++i) {
    const int x0 = std::max(bounds.x, static_cast<int>(std::lround(rects[i].x)));
    const int y0 = std::max(bounds.y, static_cast<int>(std::lround(rects[i].y)));
    const int x1 = std::min(bounds.x + bounds.w, static_cast<int>(std::lround(rects[i].x + rects[i].w)));
    const int y1 = std::min(bounds.y + bounds.h, static_cast<int>(std::lround(rects[i].y + rects[i].h)));
    if (x1 <= x0) continue;
    for (int y = y0; y < y1; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * s->pitch) +
                  x0;
      if (a >= 256) {
        std::fill_n(row, x1 - x0, colour);
        continue;
      }
      for (int x = 0; x < x1 - x0; ++x) {
        const std::uint32_t d = row[x];
        row[x] = ((((d & 0x00ff00ffu) * keep + rb) >> 8) & 0x00ff00ffu) |
                 ((((d >> 8) & 0x00ff00ffu) * keep + ag) & 0xff00ff00u);
      }
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

void Renderer::FillRects(const SDL_FRect* rects, int count, SDL_Color c) {
  if (direct_) return FillDirect(rects, count, c);
  // Opaque fills skip blending.
  SDL_SetRenderDrawBlendMode(sdl_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectsF(sdl_, rects, count);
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
  artDir_ = scene.data ? ArtFolderFor(scene.data->source) : std::filesystem::path();

  direct_ = directTarget_ ? directTarget_() : nullptr;
  if (direct_ && (direct_->format->BytesPerPixel != 4 || direct_->w != outW || direct_->h != outH)) direct_ = nullptr;
  clipPx_ = SDL_Rect{0, 0, outW, outH};
  std::vector<Placed> placed = PlaceVisible(scene);
  const bool coversAll = HideCovered(scene, placed);
  if (!coversAll || box.x >= 0.5f || box.y >= 0.5f) {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);  // also paints the bars
  }
  Rect current{-1, -1, -1, -1};
  const SDL_Rect full{0, 0, outW, outH};
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    if (p.id < 0) continue;
    const Rect& c = p.clip;
    if (c.x != current.x || c.y != current.y || c.w != current.w || c.h != current.h) {
      SDL_FRect px = ToPixels(c);
      SDL_Rect clip{static_cast<int>(px.x), static_cast<int>(px.y), static_cast<int>(px.w + 0.5f),
                    static_cast<int>(px.h + 0.5f)};
      SDL_RenderSetClipRect(sdl_, &clip);
      SDL_IntersectRect(&clip, &full, &clipPx_);
      current = c;
    }
    DrawNode(scene.nodes[p.id], p, pieceRange_[i]);
  }
  SDL_RenderSetClipRect(sdl_, nullptr);
  clipPx_ = full;
  if (highlightTappable) Highlight(scene);
}

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  float r = std::min(a.x + a.w, b.x + b.w), d = std::min(a.y + a.h, b.y + b.h);
  return Rect{x, y, std::max(0.0f, r - x), std::max(0.0f, d - y)};
}

}  // namespace

// a minus b: up to four rectangles that do not overlap.
void Subtract(const Rect& a, const Rect& b, std::vector<Rect>& out) {
  Rect o = Intersect(a, b);
  if (o.w <= 0 || o.h <= 0) {
    out.push_back(a);
    return;
  }
  if (o.y > a.y) out.push_back(Rect{a.x, a.y, a.w, o.y - a.y});
  if (o.y + o.h < a.y + a.h) out.push_back(Rect{a.x, o.y + o.h, a.w, a.y + a.h - o.y - o.h});
  if (o.x > a.x) out.push_back(Rect{a.x, o.y, o.x - a.x, o.h});
  if (o.x + o.w < a.x + a.w) out.push_back(Rect{o.x + o.w, o.y, a.x + a.w - o.x - o.w, o.h});
}

// Overdraw is most of a software frame's cost, and rooms stack panels on backdrops. Walking from
// the top down, every object's rectangle loses what later opaque rectangles cover: an object left
// with nothing never shows (id -1), one left with a few pieces fills only those. Faded-out
// objects and those outside their clip (the other rooms of the panel) go too. Returns whether
// opaque rectangles cover the whole canvas, so clearing it first is wasted.
bool Renderer::HideCovered(const Scene& scene, std::vector<Placed>& placed) {
  constexpr std::size_t kMaxPieces = 200;  // past this, filling the whole rectangle is cheaper
  covers_.clear();
  pieces_.clear();
  pieceRange_.assign(placed.size(), {0, 0});
  const Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
  std::vector<Rect> cur, next;
  for (std::size_t i = placed.size(); i-- > 0;) {
    Placed& p = placed[i];
    Rect shown = Intersect(Intersect(p.rect, p.clip), canvas);
    if (p.alpha <= 0 || shown.w <= 0 || shown.h <= 0) {
      p.id = -1;
      continue;
    }
    cur.assign(1, shown);
    for (const Rect& c : covers_) {
      next.clear();
      for (const Rect& piece : cur) Subtract(piece, c, next);
      cur.swap(next);
      if (cur.empty() || cur.size() > kMaxPieces) break;
    }
    if (cur.empty()) {
      p.id = -1;
      continue;
    }
    if (cur.size() <= kMaxPieces) {
      pieceRange_[i] = {pieces_.size(), pieces_.size() + cur.size()};
      pieces_.insert(pieces_.end(), cur.begin(), cur.end());
    } else {
      pieceRange_[i] = {pieces_.size(), pieces_.size() + 1};
      pieces_.push_back(shown);
    }
    const Look& look = scene.nodes[p.id].def->look;
    // Art has see-through edges, so it covers nothing even over an opaque fill.
    if (look.color && (*look.color & 0xffu) == 0xffu && (look.shape.empty() || look.shape == "rect") &&
        look.art.empty() && p.alpha >= 1)
      covers_.push_back(shown);
  }
  // Covered entirely when no piece of the canvas survives the covers.
  cur.assign(1, canvas);
  for (const Rect& c : covers_) {
    next.clear();
    for (const Rect& piece : cur) Subtract(piece, c, next);
    cur.swap(next);
    if (cur.empty() || cur.size() > kMaxPieces) break;
  }
  return cur.empty();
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

void Renderer::DrawNode(const Node& node, const Placed& p, std::pair<std::size_t, std::size_t> pieces) {
  const Look& look = node.def->look;
  const bool black = look.silhouette;
  SDL_FRect area = ToPixels(p.rect);
  const bool round = look.shape == "round";
  const bool drawn = !look.art.empty() && DrawArt(look.art, area, p.scale, p.alpha, black);
  if (look.color && look.shape != "none" && !drawn) {
    std::uint32_t rgba = black ? Black(*look.color) : *look.color;
    if (round) {
      Fill(area, rgba, p.alpha, true);
    } else {  // only the parts no later opaque rectangle covers
      for (std::size_t k = pieces.first; k < pieces.second; ++k) Fill(ToPixels(pieces_[k]), rgba, p.alpha, false);
    }
  }

  Content content = ContentOf(node);
  if (content.swatch) Fill(area, black ? Black(*content.swatch) : *content.swatch, p.alpha, true);
  const bool both = !content.emoji.empty() && !content.text.empty();
  if (!content.emoji.empty()) {
    SDL_FRect emojiArea = area;
    if (both) emojiArea.h = area.h * EmojiShare(node.rect.h);
    DrawEmoji(content.emoji, emojiArea, p.scale, p.alpha, black);
  }
  if (!content.text.empty()) {
    SDL_FRect textArea = area;
    if (both) {
      textArea.y += area.h * EmojiShare(node.rect.h);
      textArea.h -= area.h * EmojiShare(node.rect.h);
    }
    std::uint32_t rgba = look.textColor.value_or(0xffffffffu);
    DrawText(content.text, TextBoxFor(node, both, box_.scale), black ? Black(rgba) : rgba, textArea, p.scale, p.alpha);
  }
  if (look.outline)
    Outline(area, black ? Black(*look.outline) : *look.outline, p.alpha, round, kOutlineWidth * box_.scale * p.scale);
}

void Renderer::Fill(const SDL_FRect& r, std::uint32_t rgba, float alpha, bool round) {
  SDL_Color c{Channel(rgba, 24), Channel(rgba, 16), Channel(rgba, 8), Alpha(rgba, alpha)};
  if (c.a == 0 || r.w <= 0 || r.h <= 0) return;
  if (!round) return FillRects(&r, 1, c);
  RoundedSpans(r, CornerRadius(r), 0, spans_);
  FillRects(spans_.data(), static_cast<int>(spans_.size()), c);
}

void Renderer::Outline(const SDL_FRect& r, std::uint32_t rgba, float alpha, bool round, float width) {
  SDL_Color c{Channel(rgba, 24), Channel(rgba, 16), Channel(rgba, 8), Alpha(rgba, alpha)};
  const float t = std::min({std::max(1.0f, std::round(width)), r.w / 2, r.h / 2});
  if (c.a == 0 || t <= 0) return;
  if (!round) {
    const SDL_FRect sides[4] = {{r.x, r.y, r.w, t},
                                {r.x, r.y + r.h - t, r.w, t},
                                {r.x, r.y + t, t, r.h - 2 * t},
                                {r.x + r.w - t, r.y + t, t, r.h - 2 * t}};
    return FillRects(sides, 4, c);
  }
  RoundedSpans(r, CornerRadius(r), t, spans_);
  FillRects(spans_.data(), static_cast<int>(spans_.size()), c);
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

// Rasterised at the size it shows at without a tween's scale, which stretches that copy while it runs.
bool Renderer::DrawArt(const std::string& file, const SDL_FRect& area, float scale, float alpha, bool black) {
  const int w = static_cast<int>(std::lround(area.w / scale)), h = static_cast<int>(std::lround(area.h / scale));
  SDL_Texture* tex = art_.Get(artDir_ / file, w, h);
  if (!tex) return false;
  Blit(Texture{tex, w, h}, area, alpha, black);
  return true;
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
  std::string key = std::to_string(box.px) + ":" + std::to_string(box.minPx);
  for (unsigned part :
       {static_cast<unsigned>(box.wrap), static_cast<unsigned>(box.maxH), static_cast<unsigned>(rgba >> 8)})
    key.append(":").append(std::to_string(part));
  key.append(":t:").append(text);
  const Texture* t = Cached(key, [&] { return fonts_.RenderFitted(text, box, color); });
  if (!t) return;
  float w = static_cast<float>(t->w) * scale, h = static_cast<float>(t->h) * scale;
  float y = box.top ? area.y + std::min(area.h * 0.04f, (area.h - h) / 2) : area.y + (area.h - h) / 2;
  Blit(*t, SDL_FRect{area.x + (area.w - w) / 2, y, w, h}, alpha * Alpha(rgba, 1) / 255.0f, false);
}

void Renderer::DrawEmoji(const std::string& emoji, const SDL_FRect& area, float scale, float alpha, bool black) {
  // Scaled once from the font's one bitmap size to the size it shows at, so a frame copies
  // pixels instead of filtering them. A tween's scale stretches that copy while it runs.
  const int boxW = std::max(1, static_cast<int>(std::lround(area.w / scale)));
  const int boxH = std::max(1, static_cast<int>(std::lround(area.h / scale)));
  const std::string key = "e:" + std::to_string(boxW) + "x" + std::to_string(boxH) + ":" + emoji;
  const Texture* t = Cached(key, [&]() -> SDL_Surface* {
    SDL_Surface* glyph = fonts_.RenderEmoji(emoji);
    if (!glyph) return nullptr;
    float fit = 0.85f * std::min(static_cast<float>(boxW) / static_cast<float>(glyph->w),
                                 static_cast<float>(boxH) / static_cast<float>(glyph->h));
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(glyph->w) * fit)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(glyph->h) * fit)));
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* argb = glyph->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? glyph
                            : SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    if (sized && argb && SDL_SoftStretchLinear(argb, nullptr, sized, nullptr) != 0) {
      SDL_FreeSurface(sized);
      sized = nullptr;
    }
    if (argb != glyph) SDL_FreeSurface(argb);
    SDL_FreeSurface(glyph);
    return sized;
  });
  if (!t) return;
  float w = static_cast<float>(t->w) * scale, h = static_cast<float>(t->h) * scale;
  Blit(*t, SDL_FRect{area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h}, alpha, black);
}

}  // namespace kakera::window
