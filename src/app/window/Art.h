// The drawn pieces of a scene: SVG files under data/art/, rasterised at the pixel size they show
// at and kept per (file, size) until the size changes.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <string>
#include <unordered_map>

namespace kakera::window {

// The file drawn into w x h pixels (straight alpha, ARGB8888), its aspect kept and centred;
// nullptr and a reason when it cannot be read or parsed.
SDL_Surface* RasteriseSvg(const std::filesystem::path& file, int w, int h, std::string& error);
// Whether every pixel of an ARGB8888 surface is fully opaque.
bool FullyOpaque(const SDL_Surface* s);
// The surface's shape in white (alpha kept): what a flash adds.
SDL_Surface* WhiteCopy(SDL_Surface* s);

class ArtCache {
 public:
  explicit ArtCache(SDL_Renderer* sdl) : sdl_(sdl) {}
  ~ArtCache() { Drop(); }
  ArtCache(const ArtCache&) = delete;
  ArtCache& operator=(const ArtCache&) = delete;

  struct Art {
    SDL_Texture* tex = nullptr;
    bool opaque = false;           // every pixel fully opaque: copied without blending, and covers what is under it
    SDL_Texture* white = nullptr;  // the same shape in white, made when a flash first asks
  };
  // `file` at w x h; nullptr when it cannot be drawn (remembered, not retried).
  const Art* Get(const std::filesystem::path& file, int w, int h);
  // The white copy of what Get returned for the same arguments.
  SDL_Texture* White(const std::filesystem::path& file, int w, int h);
  void Drop();

 private:
  SDL_Renderer* sdl_;
  std::unordered_map<std::string, Art> textures_;
};

}  // namespace kakera::window
