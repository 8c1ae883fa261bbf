// SPDX-License-Identifier: GPL-3.0-or-later
// The drawn pieces of a scene: SVG files under data/art/, rasterised at the pixel size they show
// at and kept per (file, size) until the size changes.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace kakera::window {

// The file drawn into w x h pixels (straight alpha, ARGB8888), its aspect kept and centred;
// nullptr and a reason when it cannot be read or parsed. A big one is cut into bands of rows
// rasterised at once (the same picture; `bands` false draws it in one piece).
SDL_Surface* RasteriseSvg(const std::filesystem::path& file, int w, int h, std::string& error, bool bands = true);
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
  // Whether Get has been asked for this already (drawn or failed).
  bool Has(const std::filesystem::path& file, int w, int h) const;
  // Rasterises the files at their sizes on several threads at once (nanosvg keeps no shared
  // state), so a new window size or a close-up full of drawings is not a frame of waiting.
  struct Want {
    std::filesystem::path file;
    int w = 0, h = 0;
  };
  void Prepare(const std::vector<Want>& wants);
  // The white copy of what Get returned for the same arguments.
  SDL_Texture* White(const std::filesystem::path& file, int w, int h);
  void Drop();

 private:
  SDL_Renderer* sdl_;
  void Store(const std::string& key, SDL_Surface* s);  // takes s (may be null)
  std::unordered_map<std::string, Art> textures_;
};

}  // namespace kakera::window
