// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/Art.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/window/Svg.h"

namespace kakera::window {

namespace {
constexpr std::size_t kMaxTextures = 256;  // a window dragged through many sizes must not pile them up
constexpr std::size_t kMaxThreads = 8;

constexpr int kBandPixels = 200000;  // a drawing bigger than this is rasterised in bands at once
#ifdef __EMSCRIPTEN__
constexpr bool kThreads = false;  // the page is built without threads: each drawing is rasterised whole
#else
constexpr bool kThreads = true;
#endif

bool ReadText(const std::filesystem::path& file, std::string& text, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  if (in) all << in.rdbuf();
  if (!in) {
    error = "cannot open " + file.string();
    return false;
  }
  text = std::move(all).str();
  return true;
}

SDL_Surface* Load(std::string text, int w, int h, const std::filesystem::path& file, std::string& error) {
  SDL_Surface* argb = RasteriseSvgText(std::move(text), w, h, error);
  if (!argb) error = "cannot read the SVG " + file.string() + ": " + error;
  return argb;
}

// The root element's view box, when it has one and no aspect rule of its own: the one shape a
// drawing cut into bands still draws alike.
struct Root {
  std::size_t from = 0, to = 0;  // the "<svg ...>" tag
  float x = 0, y = 0, w = 0, h = 0;
};
bool ReadRoot(const std::string& text, Root& r) {
  r.from = text.find("<svg");
  if (r.from == std::string::npos) return false;
  r.to = text.find('>', r.from);
  if (r.to == std::string::npos) return false;
  const std::string tag = text.substr(r.from, r.to - r.from);
  if (tag.find("preserveAspectRatio") != std::string::npos) return false;
  const std::size_t v = tag.find("viewBox=\"");
  return v != std::string::npos && std::sscanf(tag.c_str() + v + 9, "%f %f %f %f", &r.x, &r.y, &r.w, &r.h) == 4 &&
         r.w > 0 && r.h > 0;
}

// The text with the root showing only rows [y, y + h) of the view box, as many units big.
std::string Band(const std::string& text, const Root& r, float y, float h) {
  std::string tag = text.substr(r.from, r.to - r.from);
  for (const char* name : {" viewBox=\"", " width=\"", " height=\""})
    if (std::size_t at = tag.find(name); at != std::string::npos)
      tag.erase(at, tag.find('"', at + std::strlen(name)) + 1 - at);
  char view[160];
  std::snprintf(view, sizeof view, " viewBox=\"%g %g %g %g\" width=\"%g\" height=\"%g\"", r.x, y, r.w, h, r.w, h);
  tag.insert(4, view);
  return text.substr(0, r.from) + tag + text.substr(r.to);
}

// A big drawing cut into bands of rows, each rasterised on its own thread: nanosvg's time grows
// with the rows it covers, and a backdrop is most of a window. Nothing when it cannot be cut.
SDL_Surface* InBands(const std::filesystem::path& file, int w, int h, std::string& error) {
  if (!kThreads || w * h < kBandPixels) return nullptr;
  std::string text, unread;
  if (!ReadText(file, text, unread)) return nullptr;  // said again by the whole-file path
  Root root;
  if (text.empty() || !ReadRoot(text, root)) return nullptr;
  // As the loader does: the aspect kept, the drawing as big as fits.
  const float scale = std::min(static_cast<float>(w) / root.w, static_cast<float>(h) / root.h);
  const int dw = std::min(w, static_cast<int>(std::ceil(root.w * scale)));
  const int dh = std::min(h, static_cast<int>(std::ceil(root.h * scale)));
  const int bands = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  const int rows = (dh + bands - 1) / bands;
  std::vector<SDL_Surface*> parts(static_cast<std::size_t>(bands), nullptr);
  std::vector<std::string> errors(parts.size());
  std::vector<std::thread> pool;
  for (int b = 0; b < bands; ++b)
    pool.emplace_back([&, b] {
      const int r0 = b * rows, r1 = std::min(dh, r0 + rows);
      if (r1 <= r0) return;
      const std::string band =
          Band(text, root, root.y + static_cast<float>(r0) / scale, static_cast<float>(r1 - r0) / scale);
      parts[static_cast<std::size_t>(b)] = Load(band, dw, r1 - r0, file, errors[static_cast<std::size_t>(b)]);
    });
  for (std::thread& t : pool) t.join();
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int b = 0; b < bands; ++b) {
    SDL_Surface* part = parts[static_cast<std::size_t>(b)];
    if (!part && b * rows < dh) {
      error = errors[static_cast<std::size_t>(b)];
      if (out) SDL_FreeSurface(out);
      out = nullptr;
    }
    if (!part) continue;
    if (out) {
      SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
      SDL_Rect at{(w - dw) / 2, (h - dh) / 2 + b * rows, part->w, std::min(part->h, rows)};
      SDL_Rect src{0, 0, at.w, at.h};
      SDL_BlitSurface(part, &src, out, &at);
    }
    SDL_FreeSurface(part);
  }
  return out;
}

}  // namespace

SDL_Surface* RasteriseSvg(const std::filesystem::path& file, int w, int h, std::string& error, bool bands) {
  if (SDL_Surface* banded = bands ? InBands(file, w, h, error) : nullptr) return banded;
  std::string text;
  if (!ReadText(file, text, error)) return nullptr;
  SDL_Surface* argb = Load(std::move(text), w, h, file, error);
  if (!argb || (argb->w == w && argb->h == h)) return argb;
  // The loader keeps the drawing's aspect; a box of another shape gets it centred, the rest clear.
  SDL_Surface* boxed = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (boxed) {
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
    SDL_Rect at{(w - argb->w) / 2, (h - argb->h) / 2, argb->w, argb->h};
    SDL_BlitSurface(argb, nullptr, boxed, &at);
  } else {
    error = "cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " picture for " + file.string();
  }
  SDL_FreeSurface(argb);
  return boxed;
}

bool FullyOpaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xffu) return false;
  }
  return true;
}

SDL_Surface* WhiteCopy(SDL_Surface* s) {
  SDL_Surface* white = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!white) return nullptr;
  for (int y = 0; y < white->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(white->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * white->pitch);
    for (int x = 0; x < white->w; ++x) row[x] |= 0x00ffffffu;
  }
  return white;
}

namespace {
std::string Key(const std::filesystem::path& file, int w, int h) {
  return std::to_string(w) + "x" + std::to_string(h) + ":" + file.string();
}
}  // namespace

void ArtCache::Store(const std::string& key, SDL_Surface* s) {
  Art art;
  if (s) {
    // Drawn at its own size already, so the copy is pixel for pixel.
    art.tex = SDL_CreateTextureFromSurface(sdl_, s);
    art.opaque = FullyOpaque(s);
    SDL_FreeSurface(s);
    if (art.tex) SDL_SetTextureBlendMode(art.tex, art.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  textures_[key] = art;
}

bool ArtCache::Has(const std::filesystem::path& file, int w, int h) const {
  return w <= 0 || h <= 0 || textures_.contains(Key(file, w, h));
}

const ArtCache::Art* ArtCache::Get(const std::filesystem::path& file, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  std::string key = Key(file, w, h);
  auto it = textures_.find(key);
  if (it == textures_.end()) {
    if (textures_.size() >= kMaxTextures) Drop();
    std::string error;
    Store(key, RasteriseSvg(file, w, h, error));
    it = textures_.find(key);
  }
  return it->second.tex ? &it->second : nullptr;
}

void ArtCache::Prepare(const std::vector<Want>& wants) {
  std::vector<std::string> keys;
  std::vector<const Want*> todo;
  for (const Want& want : wants) {
    std::string key = Key(want.file, want.w, want.h);
    if (want.w <= 0 || want.h <= 0 || textures_.contains(key) || std::find(keys.begin(), keys.end(), key) != keys.end())
      continue;
    keys.push_back(std::move(key));
    todo.push_back(&want);
  }
  if (todo.empty()) return;
  if (textures_.size() + todo.size() > kMaxTextures) Drop();
  std::vector<SDL_Surface*> drawn(todo.size(), nullptr);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    std::string error;
    for (std::size_t i; (i = next.fetch_add(1)) < todo.size();)
      drawn[i] = RasteriseSvg(todo[i]->file, todo[i]->w, todo[i]->h, error);
  };
  const std::size_t threads =
      kThreads ? std::min<std::size_t>({todo.size(), kMaxThreads, std::max(1u, std::thread::hardware_concurrency())})
               : 1;
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  // Textures belong to the renderer's thread.
  for (std::size_t i = 0; i < todo.size(); ++i) Store(keys[i], drawn[i]);
}

SDL_Texture* ArtCache::White(const std::filesystem::path& file, int w, int h) {
  auto it = textures_.find(Key(file, w, h));
  if (it == textures_.end() || !it->second.tex) return nullptr;
  if (!it->second.white) {
    std::string error;
    if (SDL_Surface* s = RasteriseSvg(file, w, h, error)) {
      if (SDL_Surface* white = WhiteCopy(s)) {
        it->second.white = SDL_CreateTextureFromSurface(sdl_, white);
        SDL_FreeSurface(white);
      }
      SDL_FreeSurface(s);
    }
    if (it->second.white) SDL_SetTextureBlendMode(it->second.white, SDL_BLENDMODE_ADD);
  }
  return it->second.white;
}

void ArtCache::Drop() {
  for (auto& [key, art] : textures_) {
    if (art.tex) SDL_DestroyTexture(art.tex);
    if (art.white) SDL_DestroyTexture(art.white);
  }
  textures_.clear();
}

}  // namespace kakera::window
