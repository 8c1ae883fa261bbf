// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a scene's visible objects from their looks into the letterboxed canvas.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/window/Art.h"
#include "app/window/DrawList.h"
#include "app/window/Fonts.h"
#include "app/window/FrameDiff.h"
#include "app/window/Layout.h"
#include "engine/Scene.h"

namespace kakera::window {

class Renderer {
 public:
  Renderer(SDL_Renderer* sdl, Fonts& fonts) : sdl_(sdl), fonts_(fonts), art_(sdl) {}
  ~Renderer() {
    DropCache();
    if (under_) SDL_FreeSurface(under_);
  }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to black (unless opaque pieces cover it all) and draws the canvas with this frame's
  // effects (may be null); the caller presents. With highlightTappable every object a tap can
  // reach gets a bright frame on top.
  void Draw(const Scene& scene, bool highlightTappable = false, const FrameExtras* extras = nullptr);
  // The list the last Draw drew (for tests and tools).
  const DrawList& drawn() const { return list_; }
  // For a software renderer: the surface it draws into (looked up each frame; a window's changes
  // with its size). Fills then write the pixels themselves, several times faster.
  void SetDirectTarget(std::function<SDL_Surface*()> target) { directTarget_ = std::move(target); }
  // The texts' language ("ja", "zh-Hans"): their face and line breaks. Cheap when unchanged.
  void SetLanguage(std::string_view code) {
    if (fonts_.SetLanguage(code)) DropCache();
  }
  // Over a canvas just drawn (Overlay.cpp): a light frame on the object under the mouse
  // pointer, and a notice for the player in a band near the bottom.
  void DrawHover(const Scene& scene, int id);
  void DrawNotice(const std::string& text);
  // Frees every cached texture (a new scene, or lost render targets).
  void DropCache();
  // The next Draw paints every pixel, not only what changed since the last.
  void Redraw() { shownOn_ = nullptr; }

 private:
  struct Texture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
  };
  // Draws the items into `region` (the whole output when null), band by band on a direct
  // target, each band cleared to black first with `clear` or copied from `base` (a surface of
  // the same size); `at`: where each item paints.
  void Execute(const DrawList& list, const std::vector<PixelRect>& at, const PixelRect* region = nullptr,
               bool clear = false, const SDL_Surface* base = nullptr);
  // Draws over the canvas just drawn; the next frame paints those pixels again.
  void Over(const DrawList& list);
  // The pixels the item may paint, its clip taken.
  PixelRect Extent(const DrawItem& d);
  const Texture* TextTexture(const DrawItem& d, SDL_FRect& dst);
  void Run(const DrawItem& d);
  void FillRects(const SDL_FRect* rects, int count, SDL_Color c);
  void FillDirect(const SDL_FRect* rects, int count, SDL_Color c);
  bool Fade(const PixelRect& full);
  void RoundShape(const SDL_FRect& r, SDL_Color c, float width);
  void DrawText(const DrawItem& d);
  void DrawEmoji(const DrawItem& d);
  void DrawArt(const DrawItem& d);
  void Blit(SDL_Texture* tex, const SDL_FRect& dst, const DrawItem& d, bool opaque);
  // The texture made once from make()'s surface; nullptr when nothing could be drawn.
  const Texture* Cached(const std::string& key, const std::function<SDL_Surface*()>& make);
  struct Corners {
    SDL_Texture* tex = nullptr;
    std::vector<std::uint8_t> alpha;  // the same, for drawing straight into the pixels
    int side = 0;
  };
  const Corners* CornerMask(int size, float radius, float width);
  void MaskDirect(const Corners& m, const SDL_Rect& src, int x, int y, SDL_Color c);
  ArtShows Probe(const std::string& file, int w, int h);

  SDL_Renderer* sdl_;
  Fonts& fonts_;
  ArtCache art_;
  std::filesystem::path artDir_;  // this frame's scene's
  Letterbox box_;
  std::function<SDL_Surface*()> directTarget_;
  SDL_Surface* direct_ = nullptr;  // this frame's
  SDL_Rect clipPx_{0, 0, 0, 0};
  std::unordered_map<std::string, Texture> cache_;
  std::unordered_map<std::uint64_t, Corners> corners_;  // the round shapes' edges, by pixel size
  DrawList list_;                                       // reused frame to frame
  std::vector<PixelRect> listAt_;
  // What the direct target shows now (the last frame and what was drawn over it), so the next
  // frame paints only the regions that change. shownOn_: the surface it is in (null: unknown).
  std::vector<DrawItem> shown_;
  std::vector<PixelRect> shownAt_;
  SDL_Surface* shownOn_ = nullptr;
  int shownW_ = 0, shownH_ = 0;
  bool shownClear_ = true;
  // Under a fade: the pixels of the items under its cover, kept while it runs.
  SDL_Surface* under_ = nullptr;
  std::vector<DrawItem> underItems_;
  bool underClear_ = true;
};

}  // namespace kakera::window
