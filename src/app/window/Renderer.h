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
#include "app/window/Fonts.h"
#include "app/window/Layout.h"
#include "engine/Scene.h"

namespace kakera::window {

class Renderer {
 public:
  Renderer(SDL_Renderer* sdl, Fonts& fonts) : sdl_(sdl), fonts_(fonts), art_(sdl) {}
  ~Renderer() { DropCache(); }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to black and draws the canvas; the caller presents. With highlightTappable every
  // object a tap can reach gets a bright frame on top.
  void Draw(const Scene& scene, bool highlightTappable = false);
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
  // Frees every cached text and emoji texture (a new scene, or lost render targets).
  void DropCache();

 private:
  struct Texture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
  };
  bool HideCovered(const Scene& scene, std::vector<Placed>& placed);
  void DrawNode(const Node& node, const Placed& p, std::pair<std::size_t, std::size_t> pieces);
  void Fill(const SDL_FRect& r, std::uint32_t rgba, float alpha, bool round);
  void FillRects(const SDL_FRect* rects, int count, SDL_Color c);
  void FillDirect(const SDL_FRect* rects, int count, SDL_Color c);
  void Outline(const SDL_FRect& r, std::uint32_t rgba, float alpha, bool round, float width);
  void DrawText(const std::string& text, const TextBox& box, std::uint32_t rgba, const SDL_FRect& area, float scale,
                float alpha);
  void DrawEmoji(const std::string& emoji, const SDL_FRect& area, float scale, float alpha, bool black);
  bool DrawArt(const std::string& file, const SDL_FRect& area, float scale, float alpha, bool black);
  void Blit(const Texture& t, const SDL_FRect& dst, float alpha, bool black);
  void Highlight(const Scene& scene);
  // The texture made once from make()'s surface; nullptr when nothing could be drawn.
  const Texture* Cached(const std::string& key, const std::function<SDL_Surface*()>& make);
  SDL_FRect ToPixels(const Rect& r) const;

  SDL_Renderer* sdl_;
  Fonts& fonts_;
  ArtCache art_;
  std::filesystem::path artDir_;  // this frame's scene's
  Letterbox box_;
  std::function<SDL_Surface*()> directTarget_;
  SDL_Surface* direct_ = nullptr;  // this frame's
  SDL_Rect clipPx_{0, 0, 0, 0};
  std::unordered_map<std::string, Texture> cache_;
  std::vector<SDL_FRect> spans_;                                 // reused by the rounded shapes
  std::vector<Rect> covers_;                                     // and by HideCovered: the opaque rectangles above,
  std::vector<Rect> pieces_;                                     // the uncovered parts of every drawn rectangle,
  std::vector<std::pair<std::size_t, std::size_t>> pieceRange_;  // and which are whose
};

}  // namespace kakera::window
