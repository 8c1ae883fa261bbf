// The two fonts the window draws with: Noto Sans CJK for every language's text, Noto Color
// Emoji for props.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/Services.h"

namespace kakera::window {

class Fonts {
 public:
  explicit Fonts(const LogSink& log);  // a missing font is logged once and drawn as nothing
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Centred lines wrapped to wrapPx (0: only at newlines). The caller frees the surface.
  SDL_Surface* RenderText(const std::string& text, int px, SDL_Color color, int wrapPx);
  // One line at the emoji font's bitmap size, to be scaled by the caller.
  SDL_Surface* RenderEmoji(const std::string& emoji);

 private:
  TTF_Font* text_ = nullptr;
  TTF_Font* emoji_ = nullptr;
  int textPx_ = 0;
};

}  // namespace kakera::window
