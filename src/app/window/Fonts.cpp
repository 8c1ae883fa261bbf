#include "app/window/Fonts.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/Utf8.h"

namespace kakera::window {

namespace {

namespace fs = std::filesystem;

constexpr int kEmojiStrike = 109;  // the colour emoji font has bitmaps of this size only

std::string FindTextFont() {
  const fs::path noto = "/usr/share/fonts/opentype/noto";
  std::vector<fs::path> tries{noto / "NotoSansCJK-Regular.ttc"};
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(noto, ec)) {
    std::string name = e.path().filename().string();
    if (name.find("SansCJK") != std::string::npos && name.find("Regular") != std::string::npos)
      tries.push_back(e.path());
  }
  // Latin and Cyrillic at least, where the CJK font is not installed.
  tries.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  for (const auto& p : tries)
    if (fs::is_regular_file(p, ec)) return p.string();
  return {};
}

}  // namespace

Fonts::Fonts(const LogSink& log) {
  std::string path = FindTextFont();
  if (!path.empty() && path.find("CJK") == std::string::npos)
    log("error", "no CJK font found (install fonts-noto-cjk); Chinese, Japanese and Korean text is missing");
  if (path.empty()) {
    log("error", "no text font found (install fonts-noto-cjk); labels are not drawn");
  } else if (!(text_ = TTF_OpenFontIndex(path.c_str(), 32, 0))) {  // face 0 of the collection: JP
    log("error", "cannot open " + path + ": " + TTF_GetError());
  } else {
    textPx_ = 32;
    TTF_SetFontWrappedAlign(text_, TTF_WRAPPED_ALIGN_CENTER);
  }
  const std::string emojiPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  if (!(emoji_ = TTF_OpenFont(emojiPath.c_str(), kEmojiStrike)))
    log("error", "cannot open " + emojiPath + " (install fonts-noto-color-emoji): " + TTF_GetError());
}

Fonts::~Fonts() {
  if (text_) TTF_CloseFont(text_);
  if (emoji_) TTF_CloseFont(emoji_);
}

SDL_Surface* Fonts::RenderText(const std::string& text, int px, SDL_Color color, int wrapPx) {
  if (!text_ || text.empty() || px <= 0) return nullptr;
  if (px != textPx_ && TTF_SetFontSize(text_, px) == 0) textPx_ = px;
  return TTF_RenderUTF8_Blended_Wrapped(text_, text.c_str(), color, static_cast<Uint32>(std::max(wrapPx, 0)));
}

// The wrapper breaks a word wider than the line anywhere, which reads well only in scripts
// written without spaces. So a word with letters below the CJK blocks must fit on one line.
bool Fonts::WordsFit(const std::string& text, int wrapPx) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    bool spaced = false;
    for (std::size_t at = 0; at < word.size();) {
      int bytes = 0;
      std::uint32_t cp = DecodeUtf8(word, at, bytes);
      if (bytes == 0) break;
      at += static_cast<std::size_t>(bytes);
      spaced = spaced || (cp > ' ' && cp < 0x2e80);
    }
    int w = 0, h = 0;
    if (spaced && TTF_SizeUTF8(text_, word.c_str(), &w, &h) == 0 && w > wrapPx) return false;
  }
  return true;
}

SDL_Surface* Fonts::RenderFitted(const std::string& text, const TextBox& box, SDL_Color color, bool* fits) {
  // Too tall for its box, or a word too long for a line: shrink, so long translations stay inside.
  for (int p = box.px;; p = SmallerTextPx(p)) {
    SDL_Surface* s = RenderText(text, p, color, box.wrap);
    bool ok = s && (box.maxH <= 0 || static_cast<float>(s->h) <= box.maxH) && s->w <= box.wrap &&
              WordsFit(text, box.wrap);
    if (fits) *fits = ok;
    if (!s || ok || p <= kMinTextPx) return s;
    SDL_FreeSurface(s);
  }
}

SDL_Surface* Fonts::RenderEmoji(const std::string& emoji) {
  if (!emoji_ || emoji.empty()) return nullptr;
  return TTF_RenderUTF8_Blended(emoji_, emoji.c_str(), SDL_Color{255, 255, 255, 255});
}

}  // namespace kakera::window
