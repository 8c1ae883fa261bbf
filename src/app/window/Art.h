// The drawn pieces of a scene: SVG files under data/art/, rasterised at the pixel size they show
// at and kept per (file, size) until the size changes.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <string>
#include <unordered_map>

namespace kakera::window {

// The file drawn into w x h pixels (straight alpha, ARGB8888); nullptr and a reason when it cannot
// be read or parsed.
SDL_Surface* RasteriseSvg(const std::filesystem::path& file, int w, int h, std::string& error);

class ArtCache {
 public:
  explicit ArtCache(SDL_Renderer* sdl) : sdl_(sdl) {}
  ~ArtCache() { Drop(); }
  ArtCache(const ArtCache&) = delete;
  ArtCache& operator=(const ArtCache&) = delete;

  // The texture of `file` at w x h; nullptr when it cannot be drawn (remembered, not retried).
  SDL_Texture* Get(const std::filesystem::path& file, int w, int h);
  void Drop();

 private:
  SDL_Renderer* sdl_;
  std::unordered_map<std::string, SDL_Texture*> textures_;
};

}  // namespace kakera::window
