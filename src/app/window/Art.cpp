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
  if (!argb) error = "cannot convert " + file.string() + ": " + SDL_GetError();
  return argb;
}

SDL_Texture* ArtCache::Get(const std::filesystem::path& file, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  std::string key = std::to_string(w) + "x" + std::to_string(h) + ":" + file.string();
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  if (textures_.size() >= kMaxTextures) Drop();
  std::string error;
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* s = RasteriseSvg(file, w, h, error)) {
    // Drawn at its own size already, so the copy is pixel for pixel.
    tex = SDL_CreateTextureFromSurface(sdl_, s);
    SDL_FreeSurface(s);
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  textures_[key] = tex;
  return tex;
}

void ArtCache::Drop() {
  for (auto& [key, tex] : textures_)
    if (tex) SDL_DestroyTexture(tex);
  textures_.clear();
}

}  // namespace kakera::window
