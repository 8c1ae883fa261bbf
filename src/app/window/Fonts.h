// SPDX-License-Identifier: GPL-3.0-or-later
// The two fonts the window draws with: Noto Sans CJK for every language's text, in the face of
// the current language (Japanese, Korean, Simplified or Traditional Chinese glyph forms), and
// Noto Color Emoji for props.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/Layout.h"
#include "engine/EngineOptions.h"

namespace kakera::window {

// Text broken into lines at the size it is drawn at.
struct FittedText {
  int px = 0;
  std::vector<std::string> lines;
  bool fits = false;  // inside its box, no piece that may not break wider than a line
};

class Fonts {
 public:
  explicit Fonts(const LogSink& log);  // a missing font is logged once and drawn as nothing
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The language of the texts, as a locale code ("ja", "zh-Hant"): picks the face of the
  // collection and the line-breaking rules. Returns whether drawn text is now stale.
  bool SetLanguage(std::string_view code);
  const std::string& language() const { return language_; }
  // The family name of the face in use ("Noto Sans CJK SC"), empty without a text font.
  std::string TextFamily() const;

  // At box.px, then smaller until the wrapped lines fit the box; never below box.minPx.
  FittedText Fit(const std::string& text, const TextBox& box);
  // Centred lines; the caller frees the surface.
  SDL_Surface* RenderLines(const FittedText& fitted, SDL_Color color);
  SDL_Surface* RenderFitted(const std::string& text, const TextBox& box, SDL_Color color) {
    return RenderLines(Fit(text, box), color);
  }
  // One line at the emoji font's bitmap size, to be scaled by the caller.
  SDL_Surface* RenderEmoji(const std::string& emoji);

  bool hasTextFont() const { return text_ != nullptr; }
  bool hasEmojiFont() const { return emoji_ != nullptr; }
  bool TextHasGlyph(std::uint32_t cp) const { return text_ && TTF_GlyphIsProvided32(text_, cp); }
  bool EmojiHasGlyph(std::uint32_t cp) const { return emoji_ && TTF_GlyphIsProvided32(emoji_, cp); }

 private:
  void SetSize(int px);
  int Width(std::string_view line);
  TTF_Font* OpenFace(long index);

  LogSink log_;
  std::string path_;
  long faces_ = 1;                     // in the file (a collection holds several)
  long face_ = 0;                      // the one open
  std::vector<std::string> families_;  // by face index, as far as read
  std::string language_;
  TTF_Font* text_ = nullptr;
  TTF_Font* emoji_ = nullptr;
  int textPx_ = 0;
};

}  // namespace kakera::window
