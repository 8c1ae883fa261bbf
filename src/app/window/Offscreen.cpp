// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/Offscreen.h"

#include <SDL_ttf.h>

#include <cstring>

#include "app/window/Png.h"

namespace kakera::window {

// Renders scenes into a surface in memory and gives the result back as a PNG or as single pixels.
// Construction goes from the font library to the surface, the software renderer over it, then
// Fonts and Renderer; a failure stops it there with error_ set and renderer_ null, which is what
// ok() tests.
Offscreen::Offscreen(int w, int h, const LogSink& log) {
  if (TTF_Init() != 0) {
    error_ = std::string("cannot start the font library: ") + TTF_GetError();
    return;
  }
  ttf_ = true;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
  // Also catches a failed surface, since sdl_ then stays null.
  if (!sdl_) {
    error_ =
        std::string("cannot make a ") + std::to_string(w) + "x" + std::to_string(h) + " picture: " + SDL_GetError();
    return;
  }
  fonts_ = std::make_unique<Fonts>(log);
  renderer_ = std::make_unique<Renderer>(sdl_, *fonts_);
  renderer_->SetDirectTarget([this] { return surface_; });
}

Offscreen::~Offscreen() {
  renderer_.reset();  // its textures belong to the SDL renderer
  // Goes after the Renderer, which was built on a reference to it.
  fonts_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
  if (ttf_) TTF_Quit();
}

void Offscreen::Draw(const Scene& scene, bool highlightTappable, const FrameExtras* extras) {
  renderer_->Draw(scene, highlightTappable, extras);
  // SDL may still hold queued draws; SavePng and Pixel read surface_ directly, so these must land
  // first.
  SDL_RenderFlush(sdl_);
}

bool Offscreen::SavePng(const std::string& path) {
  std::string why;
  if (window::SavePng(surface_, path, why)) return true;
  error_ = "cannot write '" + path + "': " + why;
  return false;
}

std::uint32_t Offscreen::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  // Rows step by the pitch, pixels by 4 bytes: with a pitch of 400, (2, 1) starts at byte 408.
  const auto* row =
      static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  std::uint32_t argb = 0;
  std::memcpy(&argb, row + 4 * static_cast<std::ptrdiff_t>(x), 4);
  return argb & 0xffffffu;
}

int WriteScreenshot(const Scene& scene, const std::string& path, int w, int h, std::ostream& err,
                    std::string_view language) {
  // A missing font is said but not fatal: the picture still shows the shapes.
  Offscreen shot(w, h, [&](std::string_view level, std::string_view text) { err << level << ": " << text << '\n'; });
  if (shot.ok()) {
    shot.SetLanguage(language);
    shot.Draw(scene);
  }
  // Setup and saving both leave their reason in error_, so one message serves either.
  if (!shot.ok() || !shot.SavePng(path)) {
    err << "kakera: screenshot: " << shot.error() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace kakera::window
