#include "app/window/Art.h"

#include <SDL_image.h>

namespace kakera::window {

namespace {
constexpr std::size_t kMaxTextures = 256;  // a window dragged through many sizes must not pile them up
}

SDL_Surface* RasteriseSvg(const std::filesystem::path& file, int w, int h, std::string& error) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    error = "cannot open " + file.string() + ": " + SDL_GetError();
    return nullptr;
  }
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!raw) {
    error = "cannot read the SVG " + file.string() + ": " + IMG_GetError();
    return nullptr;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!argb) {
    error = "cannot convert " + file.string() + ": " + SDL_GetError();
    return nullptr;
  }
  if (argb->w == w && argb->h == h) return argb;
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

const ArtCache::Art* ArtCache::Get(const std::filesystem::path& file, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  std::string key = Key(file, w, h);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.tex ? &it->second : nullptr;
  if (textures_.size() >= kMaxTextures) Drop();
  std::string error;
  Art art;
  if (SDL_Surface* s = RasteriseSvg(file, w, h, error)) {
    // Drawn at its own size already, so the copy is pixel for pixel.
    art.tex = SDL_CreateTextureFromSurface(sdl_, s);
    art.opaque = FullyOpaque(s);
    SDL_FreeSurface(s);
    if (art.tex) SDL_SetTextureBlendMode(art.tex, art.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  Art& slot = textures_[key] = art;
  return slot.tex ? &slot : nullptr;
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
