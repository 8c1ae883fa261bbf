// The two fonts the window draws with: Noto Sans CJK for every language's text, Noto Color
// Emoji for props.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>

#include "app/window/Layout.h"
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
  // At box.px, then smaller until it fits the box or reaches kMinTextPx; `fits` tells whether
  // the last try does. Fitting means inside the box with no word of a spaced script broken
  // across lines. The caller frees the surface.
  SDL_Surface* RenderFitted(const std::string& text, const TextBox& box, SDL_Color color, bool* fits = nullptr);
  // One line at the emoji font's bitmap size, to be scaled by the caller.
  SDL_Surface* RenderEmoji(const std::string& emoji);

  bool hasTextFont() const { return text_ != nullptr; }
  bool hasEmojiFont() const { return emoji_ != nullptr; }
  bool TextHasGlyph(std::uint32_t cp) const { return text_ && TTF_GlyphIsProvided32(text_, cp); }
  bool EmojiHasGlyph(std::uint32_t cp) const { return emoji_ && TTF_GlyphIsProvided32(emoji_, cp); }

 private:
  bool WordsFit(const std::string& text, int wrapPx);

  TTF_Font* text_ = nullptr;
  TTF_Font* emoji_ = nullptr;
  int textPx_ = 0;
};

}  // namespace kakera::window
