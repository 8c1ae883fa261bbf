// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/Png.h"

#include <png.h>

#include <cstring>

namespace kakera::window {

// Writes an SDL surface to a PNG file and reads one back, both through libpng's simplified API and
// a zeroed png_image. Saving passes on the surface's own pixels if they are RGB24 or RGBA32, else
// those of a converted copy; loading decodes into RGBA32 and then converts to ARGB8888. The caller
// owns the loaded surface.
bool SavePng(SDL_Surface* s, const std::string& path, std::string& error) {
  SDL_Surface* converted = nullptr;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (s->format->format == SDL_PIXELFORMAT_RGB24) {
    image.format = PNG_FORMAT_RGB;
  } else {
    // RGBA32 is R, G, B, A in memory whatever the byte order, as libpng wants it.
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
      converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      if (!converted) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
      }
      // Only the local pointer moves to the copy; converted keeps it for freeing, and the caller's
      // surface stays untouched.
      s = converted;
    }
    image.format = PNG_FORMAT_RGBA;
  }
  image.width = static_cast<png_uint_32>(s->w);
  image.height = static_cast<png_uint_32>(s->h);
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, s->pixels, s->pitch, nullptr) != 0;
  if (!ok) error = image.message;
  if (converted) SDL_FreeSurface(converted);
  return ok;
}

SDL_Surface* LoadPng(const std::string& path, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return nullptr;
  }
  // Set between the two read calls: it replaces the format found in the file, so the decoded
  // pixels match the RGBA32 surface.
  image.format = PNG_FORMAT_RGBA;
  SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height),
                                                     32, SDL_PIXELFORMAT_RGBA32);
  if (!rgba) {
    // Leaving before png_image_finish_read, which releases libpng's read state itself, means
    // freeing it here.
    png_image_free(&image);
    error = SDL_GetError();
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, rgba->pixels, rgba->pitch, nullptr)) {
    error = image.message;
    SDL_FreeSurface(rgba);
    return nullptr;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rgba);
  if (!argb) error = SDL_GetError();
  return argb;
}

}  // namespace kakera::window
