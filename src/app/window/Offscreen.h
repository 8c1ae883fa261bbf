// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing into memory with the software renderer: no display, no window, no video driver.
// Used by --screenshot, the render benchmark and the text checks.
#pragma once
#include <SDL.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/window/Fonts.h"
#include "app/window/Renderer.h"

namespace kakera::window {

class Offscreen {
 public:
  Offscreen(int w, int h, const LogSink& log);  // check ok() before drawing
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  void Draw(const Scene& scene, bool highlightTappable = false, const FrameExtras* extras = nullptr);
  void SetLanguage(std::string_view code) { renderer_->SetLanguage(code); }
  // Forgets every rasterised text, emoji and drawing, as a new window size does.
  void DropCache() { renderer_->DropCache(); }
  // The next Draw paints every pixel, not only what changed since the last.
  void Redraw() { renderer_->Redraw(); }
  // The list the last Draw drew.
  const DrawList& drawn() const { return renderer_->drawn(); }
  bool SavePng(const std::string& path);
  // 0xRRGGBB of an output pixel, for tests.
  std::uint32_t Pixel(int x, int y) const;

 private:
  bool ttf_ = false;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Fonts> fonts_;
  std::unique_ptr<Renderer> renderer_;
  std::string error_;
};

// --screenshot: the engine's current scene as a PNG of w x h, its texts in `language`. Returns
// the exit status.
int WriteScreenshot(const Scene& scene, const std::string& path, int w, int h, std::ostream& err,
                    std::string_view language = {});

}  // namespace kakera::window
