// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/Svg.h"

#include <algorithm>
#include <cmath>
#include <memory>

// The one unit that holds nanosvg's code: static, so nothing else sees its names.
#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#include "nanosvg.h"
#define NANOSVGRAST_IMPLEMENTATION
#include "nanosvgrast.h"

namespace kakera::window {

SDL_Surface* RasteriseSvgText(std::string text, int w, int h, std::string& error) {
  // nsvgParse cuts the text up as it reads.
  std::unique_ptr<NSVGimage, decltype(&nsvgDelete)> image(nsvgParse(text.data(), "px", 96.0f), nsvgDelete);
  if (!image || image->width <= 0.0f || image->height <= 0.0f) {
    error = "not a drawing nanosvg can read";
    return nullptr;
  }
  float scale = 1.0f;
  if (w > 0 && h > 0) scale = std::min(static_cast<float>(w) / image->width, static_cast<float>(h) / image->height);
  else if (w > 0) scale = static_cast<float>(w) / image->width;
  else if (h > 0) scale = static_cast<float>(h) / image->height;
  const int outW = static_cast<int>(std::ceil(image->width * scale));
  const int outH = static_cast<int>(std::ceil(image->height * scale));
  std::unique_ptr<NSVGrasterizer, decltype(&nsvgDeleteRasterizer)> rast(nsvgCreateRasterizer(), nsvgDeleteRasterizer);
  // nanosvg writes R, G, B, A bytes; the game's surfaces are ARGB8888.
  SDL_Surface* rgba = rast ? SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
  if (!rgba) {
    error = "cannot make a " + std::to_string(outW) + "x" + std::to_string(outH) + " picture: " + SDL_GetError();
    return nullptr;
  }
  nsvgRasterize(rast.get(), image.get(), 0.0f, 0.0f, scale, static_cast<unsigned char*>(rgba->pixels), rgba->w, rgba->h,
                rgba->pitch);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rgba);
  if (!argb) error = std::string("cannot convert the picture: ") + SDL_GetError();
  return argb;
}

}  // namespace kakera::window
