// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kakera::window {

namespace {

constexpr std::size_t kMaxCached = 512;   // labels that keep changing must not grow it forever
constexpr std::size_t kMaxCorners = 256;  // nor a window dragged through many sizes
// A frame on a direct target is drawn in bands of rows small enough to stay in the cache while
// every item passes over them: a big screen's frame then goes through memory once, not once per
// stacked panel.
constexpr int kBandBytes = 256 * 1024;

// Sixteen bytes (four pixels) and the same widened, for blending on vectors wherever the
// compiler has them.
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint16_t Lanes16 __attribute__((vector_size(32)));

Uint8 Channel(std::uint32_t rgba, int shift) { return static_cast<Uint8>((rgba >> shift) & 0xffu); }

Uint8 Unit(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// The item's colour with its alpha, a flash mixing it towards white.
SDL_Color ColourOf(const DrawItem& d) {
  auto mix = [&](int shift) {
    float c = Channel(d.color, shift);
    return static_cast<Uint8>(std::lround(c + (255 - c) * std::clamp(d.flash, 0.0f, 1.0f)));
  };
  return SDL_Color{mix(24), mix(16), mix(8), Unit(d.alpha * Channel(d.color, 0) / 255.0f)};
}

// Copied from a texture of another size (a tween's or an effect's scale).
bool Stretched(const DrawItem& d) {
  return (d.kind == DrawKind::Art || d.kind == DrawKind::Emoji || d.kind == DrawKind::Text) && (d.sx != 1 || d.sy != 1);
}

SDL_FRect F(const Rect& r) { return SDL_FRect{r.x, r.y, r.w, r.h}; }

float CornerRadius(const SDL_FRect& r) { return std::min(r.w, r.h) * kCornerShare; }

// How much of the pixel whose centre is (x, y) lies inside a rounded box from (0, 0) to (w, h)
// with corner radius r: its signed distance, half a pixel either side of the edge blending.
float Coverage(float x, float y, float w, float h, float r) {
  const float qx = std::abs(x - w / 2) - (w / 2 - r), qy = std::abs(y - h / 2) - (h / 2 - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

}  // namespace

void Renderer::DropCache() {
  shownOn_ = nullptr;  // the same items may rasterise anew (another face, another size)
  underItems_.clear();
  for (auto& [key, t] : cache_) SDL_DestroyTexture(t.tex);
  cache_.clear();
  for (auto& [key, m] : corners_) SDL_DestroyTexture(m.tex);
  corners_.clear();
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
  // Each byte d becomes (d * keep + c * a + 128) / 256, rounded to the nearest; the sum stays
  // below 65536, so 16-bit lanes hold it and the loop runs on vectors.
  std::uint8_t inMemory[4];
  std::memcpy(inMemory, &colour, 4);
  std::uint16_t add[4];
  for (int b = 0; b < 4; ++b) add[b] = static_cast<std::uint16_t>(inMemory[b] * a + 128);
  const auto k16 = static_cast<std::uint16_t>(keep);
  const Lanes16 k16v = k16 - Lanes16{};
  Lanes16 add16;
  for (int i = 0; i < 16; ++i) add16[i] = add[i % 4];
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
      auto* bytes = reinterpret_cast<std::uint8_t*>(row);
      const int n = x1 - x0;
      int x = 0;
      for (; x + 4 <= n; x += 4, bytes += 16) {  // four pixels at a time
        Bytes16 v;
        std::memcpy(&v, bytes, 16);
        const Bytes16 out = __builtin_convertvector((__builtin_convertvector(v, Lanes16) * k16v + add16) >> 8, Bytes16);
        std::memcpy(bytes, &out, 16);
      }
      for (; x < n; ++x, bytes += 4)
        for (int b = 0; b < 4; ++b)
          bytes[b] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(bytes[b] * k16 + add[b]) >> 8);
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

void Renderer::Draw(const Scene& scene, bool highlightTappable, const FrameExtras* extras) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(sdl_, &outW, &outH);
  Letterbox box = FitCanvas(static_cast<float>(outW), static_cast<float>(outH));
  if (box.scale != box_.scale) DropCache();  // text is rendered at the pixel size it shows at
  box_ = box;
  artDir_ = scene.data ? ArtFolderFor(scene.data->source) : std::filesystem::path();
  // Drawings not rasterised yet at their size are gathered first and rasterised all at once.
  std::vector<ArtCache::Want> missing;
  list_ = BuildDrawList(scene, box, extras, [&](const std::string& file, int w, int h) {
    if (art_.Has(artDir_ / file, w, h)) return Probe(file, w, h);
    missing.push_back({artDir_ / file, w, h});
    return ArtShows::SeeThrough;
  });
  if (!missing.empty()) {
    art_.Prepare(missing);
    list_ =
        BuildDrawList(scene, box, extras, [this](const std::string& file, int w, int h) { return Probe(file, w, h); });
  }
  if (highlightTappable) AppendHighlight(scene, box, list_);

  direct_ = directTarget_ ? directTarget_() : nullptr;
  if (direct_ && (direct_->format->BytesPerPixel != 4 || direct_->w != outW || direct_->h != outH)) direct_ = nullptr;
  listAt_.clear();
  for (const DrawItem& d : list_.items) listAt_.push_back(Extent(d));
  const PixelRect full{0, 0, outW, outH};
  // Only a direct target keeps its pixels from frame to frame (a GPU's buffers do not).
  std::vector<PixelRect> regions;
  if (direct_ && direct_ == shownOn_ && shownW_ == outW && shownH_ == outH && shownClear_ == list_.clear) {
    regions = ChangedRegions(shown_, shownAt_, list_.items, listAt_);
    std::vector<PixelRect> stretched;
    for (std::size_t i = 0; i < list_.items.size(); ++i)
      if (Stretched(list_.items[i])) stretched.push_back(listAt_[i]);
    if (!regions.empty() && !stretched.empty()) regions = Enclosing(std::move(regions), stretched);
  } else {
    regions.assign(1, full);
  }
  if (direct_ && regions.size() == 1 && regions[0].Area() == full.Area() && Fade(full)) regions.clear();
  shown_ = list_.items;
  shownAt_ = listAt_;
  shownOn_ = direct_;
  shownW_ = outW;
  shownH_ = outH;
  shownClear_ = list_.clear;
  for (const PixelRect& r : regions) {
    const PixelRect region = Meet(r, full);
    if (region.Empty()) continue;
    if (list_.clear && !direct_) {  // black, which also paints the bars (a direct target: band by band)
      SDL_RenderSetClipRect(sdl_, nullptr);
      SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
      SDL_RenderClear(sdl_);
    }
    Execute(list_, listAt_, &region, list_.clear);
  }
}

// Under a translucent cover over the whole output (a fade), what lies under it is drawn once and
// kept; while the fade runs each frame is that copy blended with the cover in one pass, then what
// lies above the cover. False when there is no such cover (the copy goes).
bool Renderer::Fade(const PixelRect& full) {
  // The cover: the run of one object's fills round the whole output (later opaque items may
  // have cut it into pieces) where this frame starts to differ from the last; under it nothing
  // changed.
  std::size_t same = 0;
  while (same < list_.items.size() && same < shown_.size() && SameItem(list_.items[same], shown_[same])) ++same;
  std::size_t from = 0, to = 0;
  SDL_Color c{};
  if (same < list_.items.size() && list_.items[same].kind == DrawKind::Fill) {
    const DrawItem& d = list_.items[same];
    auto inRun = [&](std::size_t n) {
      const DrawItem& e = list_.items[n];
      return e.kind == DrawKind::Fill && e.id == d.id && e.color == d.color && e.alpha == d.alpha;
    };
    std::size_t j = same, i = same;
    while (j > 0 && inRun(j - 1)) --j;
    while (i + 1 < list_.items.size() && inRun(i + 1)) ++i;
    PixelRect round{full.x1, full.y1, 0, 0};
    for (std::size_t n = j; n <= i; ++n) {
      const PixelRect at = Meet(Pixels(list_.items[n].rect), Pixels(list_.items[n].clip));
      round = PixelRect{std::min(round.x0, at.x0), std::min(round.y0, at.y0), std::max(round.x1, at.x1),
                        std::max(round.y1, at.y1)};
    }
    c = ColourOf(d);
    if (Meet(round, full).Area() == full.Area() && c.a > 0 && c.a < 255) from = j, to = i + 1;
  }
  if (to == 0) {
    if (under_) SDL_FreeSurface(under_);
    under_ = nullptr;
    underItems_.clear();
    return false;
  }
  const auto begin = list_.items.begin();
  const auto cut = [](std::size_t n) { return static_cast<std::ptrdiff_t>(n); };
  DrawList under;
  under.items.assign(begin, begin + cut(from));
  under.clear = list_.clear;
  const bool kept = under_ && under_->w == direct_->w && under_->h == direct_->h && underClear_ == under.clear &&
                    underItems_.size() == under.items.size() &&
                    std::equal(under.items.begin(), under.items.end(), underItems_.begin(), SameItem);
  SDL_RenderFlush(sdl_);
  auto copy = [](const SDL_Surface* src, SDL_Surface* dst) {
    for (int y = 0; y < dst->h; ++y)
      std::memcpy(static_cast<std::uint8_t*>(dst->pixels) + static_cast<std::ptrdiff_t>(y) * dst->pitch,
                  static_cast<const std::uint8_t*>(src->pixels) + static_cast<std::ptrdiff_t>(y) * src->pitch,
                  4 * static_cast<std::size_t>(dst->w));
  };
  if (!kept) {
    const std::vector<PixelRect> underAt(listAt_.begin(), listAt_.begin() + cut(from));
    Execute(under, underAt, &full, under.clear);
    SDL_RenderFlush(sdl_);
    if (!under_ || under_->w != direct_->w || under_->h != direct_->h) {
      if (under_) SDL_FreeSurface(under_);
      under_ = SDL_CreateRGBSurfaceWithFormat(0, direct_->w, direct_->h, 32, direct_->format->format);
    }
    if (under_) {
      copy(direct_, under_);
      underItems_ = under.items;
      underClear_ = under.clear;
    }
  }
  // The cover's pieces over it, then what lies above.
  DrawList above;
  above.items.assign(begin + cut(from), list_.items.end());
  const std::vector<PixelRect> aboveAt(listAt_.begin() + cut(from), listAt_.end());
  Execute(above, aboveAt, &full, false, kept ? under_ : nullptr);
  return true;
}

PixelRect Renderer::Extent(const DrawItem& d) {
  PixelRect at = Pixels(d.rect);
  if (d.kind == DrawKind::Text) {  // a text wider than its box overflows it
    SDL_FRect dst{};
    if (!TextTexture(d, dst)) return PixelRect{};
    at = Pixels(Rect{dst.x, dst.y, dst.w, dst.h});
  }
  return Meet(at, Pixels(d.clip));
}

void Renderer::Over(const DrawList& list) {
  std::vector<PixelRect> at;
  for (const DrawItem& d : list.items) at.push_back(Extent(d));
  Execute(list, at);
  shown_.insert(shown_.end(), list.items.begin(), list.items.end());
  shownAt_.insert(shownAt_.end(), at.begin(), at.end());
}

ArtShows Renderer::Probe(const std::string& file, int w, int h) {
  const ArtCache::Art* art = art_.Get(artDir_ / file, w, h);
  return !art ? ArtShows::Nothing : art->opaque ? ArtShows::Opaque : ArtShows::SeeThrough;
}

void Renderer::Execute(const DrawList& list, const std::vector<PixelRect>& at, const PixelRect* region, bool clear,
                       const SDL_Surface* base) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(sdl_, &outW, &outH);
  const SDL_Rect full{0, 0, outW, outH};
  const PixelRect area = region ? Meet(*region, PixelRect{0, 0, outW, outH}) : PixelRect{0, 0, outW, outH};
  int rows = direct_ ? std::max(8, kBandBytes / std::max(1, 4 * (area.x1 - area.x0))) : area.y1 - area.y0;
  // A stretched copy cut at band edges would not land on the pixels it does whole.
  for (std::size_t i = 0; i < list.items.size() && rows < area.y1 - area.y0; ++i)
    if (Stretched(list.items[i]) && Overlap(at[i], area)) rows = area.y1 - area.y0;
  SDL_Rect current{-1, -1, -1, -1};
  for (int y = area.y0; y < area.y1; y += rows) {
    const PixelRect band{area.x0, y, area.x1, std::min(area.y1, y + rows)};
    if (base && direct_) {
      SDL_RenderFlush(sdl_);
      for (int r = band.y0; r < band.y1; ++r)
        std::memcpy(
            static_cast<std::uint8_t*>(direct_->pixels) + static_cast<std::ptrdiff_t>(r) * direct_->pitch + 4 * band.x0,
            static_cast<const std::uint8_t*>(base->pixels) + static_cast<std::ptrdiff_t>(r) * base->pitch + 4 * band.x0,
            4 * static_cast<std::size_t>(band.x1 - band.x0));
    } else if (clear && direct_) {
      clipPx_ = current = SDL_Rect{band.x0, band.y0, band.x1 - band.x0, band.y1 - band.y0};
      const SDL_FRect all{static_cast<float>(band.x0), static_cast<float>(band.y0),
                          static_cast<float>(band.x1 - band.x0), static_cast<float>(band.y1 - band.y0)};
      FillDirect(&all, 1, SDL_Color{0, 0, 0, 255});
    }
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      const DrawItem& d = list.items[i];
      if (!Overlap(at[i], band)) continue;
      SDL_Rect clip{static_cast<int>(d.clip.x), static_cast<int>(d.clip.y), static_cast<int>(d.clip.w),
                    static_cast<int>(d.clip.h)};
      const SDL_Rect within{band.x0, band.y0, band.x1 - band.x0, band.y1 - band.y0};
      if (!SDL_IntersectRect(&clip, &full, &clip) || !SDL_IntersectRect(&clip, &within, &clip)) continue;
      if (!SDL_RectEquals(&clip, &current)) {
        SDL_RenderSetClipRect(sdl_, &clip);
        clipPx_ = current = clip;
      }
      Run(d);
    }
  }
  SDL_RenderSetClipRect(sdl_, nullptr);
  clipPx_ = full;
}

void Renderer::Run(const DrawItem& d) {
  const SDL_FRect r = F(d.rect);
  if (r.w <= 0 || r.h <= 0) return;
  switch (d.kind) {
    case DrawKind::Fill: {
      SDL_Color c = ColourOf(d);
      if (c.a > 0) FillRects(&r, 1, c);
      return;
    }
    case DrawKind::RoundFill: return RoundShape(r, ColourOf(d), 0);
    case DrawKind::Outline: {
      const SDL_Color c = ColourOf(d);
      const float t = std::min({std::max(1.0f, std::round(d.width)), r.w / 2, r.h / 2});
      if (c.a == 0) return;
      const SDL_FRect sides[4] = {{r.x, r.y, r.w, t},
                                  {r.x, r.y + r.h - t, r.w, t},
                                  {r.x, r.y + t, t, r.h - 2 * t},
                                  {r.x + r.w - t, r.y + t, t, r.h - 2 * t}};
      return FillRects(sides, 4, c);
    }
    case DrawKind::RoundOutline: return RoundShape(r, ColourOf(d), std::max(1.0f, std::round(d.width)));
    case DrawKind::Art: return DrawArt(d);
    case DrawKind::Emoji: return DrawEmoji(d);
    case DrawKind::Text: return DrawText(d);
  }
}

// The four corners of a rounded box (or of its outline `width` thick; 0: filled) `size` pixels
// square each, in one texture twice that: white, its alpha the share of each pixel inside. Made
// once per pixel size, so round shapes have smooth edges on the software renderer too.
const Renderer::Corners* Renderer::CornerMask(int size, float radius, float width) {
  const std::uint64_t key = static_cast<std::uint64_t>(size) << 40 |
                            static_cast<std::uint64_t>(std::lround(radius * 16)) << 20 |
                            static_cast<std::uint64_t>(std::lround(width * 16));
  if (auto it = corners_.find(key); it != corners_.end()) return it->second.side ? &it->second : nullptr;
  if (corners_.size() >= kMaxCorners) {
    for (auto& [k, m] : corners_) SDL_DestroyTexture(m.tex);
    corners_.clear();
  }
  Corners& m = corners_[key];
  const int n = 2 * size;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  m.side = n;
  m.alpha.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  const float fn = static_cast<float>(n), inner = std::max(0.0f, radius - width);
  for (int y = 0; y < n; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < n; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float a = Coverage(px, py, fn, fn, radius);
      if (width > 0) a -= Coverage(px - width, py - width, fn - 2 * width, fn - 2 * width, inner);
      const Uint8 cover = Unit(a);
      m.alpha[static_cast<std::size_t>(y * n + x)] = cover;
      row[x] = static_cast<std::uint32_t>(cover) << 24 | 0x00ffffffu;
    }
  }
  m.tex = SDL_CreateTextureFromSurface(sdl_, s);
  SDL_FreeSurface(s);
  if (m.tex) SDL_SetTextureBlendMode(m.tex, SDL_BLENDMODE_BLEND);
  return &m;
}

// A corner blended straight into the pixels, as FillDirect blends (SDL's tinted copies take
// several times as long, and their rounding would differ from the straight parts by a shade).
void Renderer::MaskDirect(const Corners& m, const SDL_Rect& src, int x, int y, SDL_Color c) {
  SDL_Surface* s = direct_;
  const SDL_Rect& b = clipPx_;
  const int x0 = std::max(x, b.x), y0 = std::max(y, b.y);
  const int x1 = std::min({x + src.w, b.x + b.w, s->w}), y1 = std::min({y + src.h, b.y + b.h, s->h});
  if (x1 <= x0 || y1 <= y0) return;
  SDL_RenderFlush(sdl_);
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  const std::uint32_t colour = SDL_MapRGBA(s->format, c.r, c.g, c.b, 255);
  const std::uint32_t crb = colour & 0x00ff00ffu, cag = (colour >> 8) & 0x00ff00ffu;
  constexpr std::uint32_t kHalf = 0x00800080u;
  std::uint32_t share[256];  // by coverage: the colour's weight in 256ths, as FillDirect rounds it
  for (std::uint32_t k = 0; k < 256; ++k) share[k] = (k * c.a * 256 + 32512) / 65025;
  for (int py = y0; py < y1; ++py) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                 static_cast<std::ptrdiff_t>(py) * s->pitch);
    const std::uint8_t* cover = m.alpha.data() + static_cast<std::ptrdiff_t>(src.y + py - y) * m.side + src.x - x;
    for (int px = x0; px < x1; ++px) {
      const std::uint32_t a = share[cover[px]], keep = 256 - a;
      if (a == 0) continue;
      if (a >= 256) {
        row[px] = colour;
        continue;
      }
      const std::uint32_t d = row[px];
      row[px] = ((((d & 0x00ff00ffu) * keep + crb * a + kHalf) >> 8) & 0x00ff00ffu) |
                ((((d >> 8) & 0x00ff00ffu) * keep + cag * a + kHalf) & 0xff00ff00u);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// A rounded box or its outline: the straight parts are plain fills (fast), the corners copies of
// their coverage mask tinted by the colour. The parts never overlap, so a translucent colour
// blends once.
void Renderer::RoundShape(const SDL_FRect& r, SDL_Color c, float width) {
  if (c.a == 0) return;
  const float radius = CornerRadius(r);
  const float t = std::min({width, std::floor(r.w / 2), std::floor(r.h / 2)});
  const int size =
      static_cast<int>(std::min({std::ceil(std::max(radius, t)), std::floor(r.w / 2), std::floor(r.h / 2)}));
  const float k = static_cast<float>(size);
  const Corners* mask = size > 0 ? CornerMask(size, radius, width > 0 ? t : 0) : nullptr;
  if (!mask) {  // too small to round
    if (width <= 0) return FillRects(&r, 1, c);
  }
  if (width <= 0) {
    const SDL_FRect parts[3] = {
        {r.x + k, r.y, r.w - 2 * k, k}, {r.x, r.y + k, r.w, r.h - 2 * k}, {r.x + k, r.y + r.h - k, r.w - 2 * k, k}};
    FillRects(parts, 3, c);
  } else {
    const SDL_FRect parts[4] = {{r.x + k, r.y, r.w - 2 * k, t},
                                {r.x + k, r.y + r.h - t, r.w - 2 * k, t},
                                {r.x, r.y + k, t, r.h - 2 * k},
                                {r.x + r.w - t, r.y + k, t, r.h - 2 * k}};
    FillRects(parts, 4, c);
  }
  if (!mask) return;
  const int s = size;
  const SDL_Rect src[4] = {{0, 0, s, s}, {s, 0, s, s}, {0, s, s, s}, {s, s, s, s}};
  const SDL_FRect dst[4] = {
      {r.x, r.y, k, k}, {r.x + r.w - k, r.y, k, k}, {r.x, r.y + r.h - k, k, k}, {r.x + r.w - k, r.y + r.h - k, k, k}};
  if (direct_) {
    for (int i = 0; i < 4; ++i) MaskDirect(*mask, src[i], static_cast<int>(dst[i].x), static_cast<int>(dst[i].y), c);
    return;
  }
  if (!mask->tex) return;
  SDL_SetTextureColorMod(mask->tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(mask->tex, c.a);
  for (int i = 0; i < 4; ++i) SDL_RenderCopyF(sdl_, mask->tex, &src[i], &dst[i]);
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
void Renderer::DrawArt(const DrawItem& d) {
  const int w = static_cast<int>(std::lround(d.rect.w / d.sx)), h = static_cast<int>(std::lround(d.rect.h / d.sy));
  const std::filesystem::path file = artDir_ / d.what;
  const ArtCache::Art* art = art_.Get(file, w, h);
  if (!art) return;
  const SDL_FRect dst = F(d.rect);
  Blit(art->tex, dst, d, art->opaque);
  if (d.flash > 0)
    if (SDL_Texture* white = art_.White(file, w, h)) {
      SDL_SetTextureAlphaMod(white, Unit(d.alpha * d.flash));
      SDL_RenderCopyF(sdl_, white, nullptr, &dst);
    }
}

// Opaque pictures at full alpha are copied; the rest blend. The tint multiplies the colours.
void Renderer::Blit(SDL_Texture* tex, const SDL_FRect& dst, const DrawItem& d, bool opaque) {
  const Uint8 alpha = Unit(d.alpha);
  SDL_SetTextureBlendMode(tex, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(tex, alpha);
  SDL_SetTextureColorMod(tex, Channel(d.tint, 16), Channel(d.tint, 8), Channel(d.tint, 0));
  SDL_RenderCopyF(sdl_, tex, nullptr, &dst);
}

// The text's texture and where it goes: centred in its area (near the top for `top`).
const Renderer::Texture* Renderer::TextTexture(const DrawItem& d, SDL_FRect& dst) {
  const TextBox& box = d.text;
  const SDL_Color c = ColourOf(d);
  const std::uint32_t rgb = static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
  std::string key = std::to_string(box.px) + ":" + std::to_string(box.minPx);
  for (unsigned part : {static_cast<unsigned>(box.wrap), static_cast<unsigned>(box.maxH), static_cast<unsigned>(rgb)})
    key.append(":").append(std::to_string(part));
  key.append(":t:").append(d.what);
  const Texture* t = Cached(key, [&] { return fonts_.RenderFitted(d.what, box, SDL_Color{c.r, c.g, c.b, 255}); });
  if (!t) return nullptr;
  const SDL_FRect& area = F(d.rect);
  float w = static_cast<float>(t->w) * d.sx, h = static_cast<float>(t->h) * d.sy;
  float y = box.top ? area.y + std::min(area.h * 0.04f, (area.h - h) / 2) : area.y + (area.h - h) / 2;
  dst = SDL_FRect{area.x + (area.w - w) / 2, y, w, h};
  return t;
}

void Renderer::DrawText(const DrawItem& d) {
  SDL_FRect dst{};
  const Texture* t = TextTexture(d, dst);
  if (!t) return;
  DrawItem shown = d;
  shown.alpha = ColourOf(d).a / 255.0f;  // the colour's alpha and the item's
  shown.tint = 0xffffffu;                // in the colour already
  Blit(t->tex, dst, shown, false);
}

void Renderer::DrawEmoji(const DrawItem& d) {
  const std::string& emoji = d.what;
  const SDL_FRect area = F(d.rect);
  // Scaled once from the font's one bitmap size to the size it shows at, so a frame copies
  // pixels instead of filtering them. A tween's scale stretches that copy while it runs.
  const int boxW = std::max(1, static_cast<int>(std::lround(area.w / d.sx)));
  const int boxH = std::max(1, static_cast<int>(std::lround(area.h / d.sy)));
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
  const float w = static_cast<float>(t->w) * d.sx, h = static_cast<float>(t->h) * d.sy;
  const SDL_FRect dst{area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
  Blit(t->tex, dst, d, false);
  if (d.flash <= 0) return;
  const Texture* white = Cached("w:" + key, [&]() -> SDL_Surface* {
    SDL_Surface* shape = nullptr;
    if (SDL_QueryTexture(t->tex, nullptr, nullptr, nullptr, nullptr) != 0) return nullptr;
    // Made again from the glyph: textures cannot be read back on every renderer.
    if (SDL_Surface* glyph = fonts_.RenderEmoji(emoji)) {
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(glyph);
      if (argb) {
        SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, t->w, t->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (sized && SDL_SoftStretchLinear(argb, nullptr, sized, nullptr) == 0) shape = WhiteCopy(sized);
        if (sized) SDL_FreeSurface(sized);
        SDL_FreeSurface(argb);
      }
    }
    return shape;
  });
  if (!white) return;
  SDL_SetTextureBlendMode(white->tex, SDL_BLENDMODE_ADD);
  SDL_SetTextureAlphaMod(white->tex, Unit(d.alpha * d.flash));
  SDL_RenderCopyF(sdl_, white->tex, nullptr, &dst);
}

}  // namespace kakera::window
