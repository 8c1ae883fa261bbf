// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/Fonts.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/window/LineBreak.h"

namespace kakera::window {

namespace {

namespace fs = std::filesystem;

constexpr int kEmojiStrike = 109;  // the colour emoji font has bitmaps of this size only
constexpr int kOpenPx = 32;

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

// Which face of the collection draws a language: its family name ends in this region tag. The
// same ideograph has other forms in each (门 关 写 角 画 返); Latin and Cyrillic look alike in all.
std::string_view FaceTag(std::string_view code) {
  struct Row {
    std::string_view code, tag;
  };
  constexpr Row kFaces[] = {{"ja", "JP"}, {"ko", "KR"}, {"zh-Hans", "SC"}, {"zh-Hant", "TC"}};
  for (const Row& r : kFaces)
    if (r.code == code) return r.tag;
  return "JP";
}

bool FamilyFor(const std::string& family, std::string_view tag) {
  return family.size() > tag.size() + 1 && family.ends_with(tag) && family[family.size() - tag.size() - 1] == ' ' &&
         family.find("Mono") == std::string::npos;
}

}  // namespace

Fonts::Fonts(const LogSink& log) : log_(log) {
  path_ = FindTextFont();
  if (!path_.empty() && path_.find("CJK") == std::string::npos)
    log("error", "no CJK font found (install fonts-noto-cjk); Chinese, Japanese and Korean text is missing");
  if (path_.empty()) {
    log("error", "no text font found (install fonts-noto-cjk); labels are not drawn");
  } else if (!(text_ = TTF_OpenFontIndex(path_.c_str(), kOpenPx, 0))) {
    log("error", "cannot open " + path_ + ": " + TTF_GetError());
  } else {
    textPx_ = kOpenPx;
    faces_ = std::max(1L, TTF_FontFaces(text_));
    families_.assign(static_cast<std::size_t>(faces_), "");
    if (const char* f = TTF_FontFaceFamilyName(text_)) families_[0] = f;
  }
  const std::string emojiPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  if (!(emoji_ = TTF_OpenFont(emojiPath.c_str(), kEmojiStrike)))
    log("error", "cannot open " + emojiPath + " (install fonts-noto-color-emoji): " + TTF_GetError());
}

Fonts::~Fonts() {
  if (text_) TTF_CloseFont(text_);
  if (emoji_) TTF_CloseFont(emoji_);
}

std::string Fonts::TextFamily() const { return text_ ? families_[static_cast<std::size_t>(face_)] : std::string(); }

TTF_Font* Fonts::OpenFace(long index) {
  TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), kOpenPx, index);
  const char* family = f ? TTF_FontFaceFamilyName(f) : nullptr;
  families_[static_cast<std::size_t>(index)] = family ? family : "?";
  return f;
}

bool Fonts::SetLanguage(std::string_view code) {
  if (code == language_) return false;
  language_ = code;
  const std::string_view tag = FaceTag(code);
  if (!text_ || FamilyFor(TextFamily(), tag)) return true;  // line breaking may still differ
  // Faces are opened one by one to read their names, only until the wanted one is found.
  for (long i = 0; i < faces_; ++i) {
    const std::string& known = families_[static_cast<std::size_t>(i)];
    if (i == face_ || (!known.empty() && !FamilyFor(known, tag))) continue;
    TTF_Font* f = OpenFace(i);
    if (f && FamilyFor(families_[static_cast<std::size_t>(i)], tag)) {
      TTF_CloseFont(text_);
      text_ = f;
      face_ = i;
      textPx_ = kOpenPx;
      return true;
    }
    if (f) TTF_CloseFont(f);
  }
  log_("error",
       "no face for " + std::string(tag) + " text in " + path_ + "; " + std::string(code) + " keeps " + TextFamily());
  return true;
}

void Fonts::SetSize(int px) {
  if (px != textPx_ && TTF_SetFontSize(text_, px) == 0) textPx_ = px;
}

int Fonts::Width(std::string_view line) {
  if (line.empty()) return 0;
  int w = 0, h = 0;
  return TTF_SizeUTF8(text_, std::string(line).c_str(), &w, &h) == 0 ? w : 0;
}

FittedText Fonts::Fit(const std::string& text, const TextBox& box) {
  FittedText out;
  if (!text_ || text.empty() || box.px <= 0) return out;
  const int floor = std::clamp(box.minPx, 1, box.px);
  // Too tall for its box, or a word too long for a line: smaller, but never below the floor,
  // where the text check reports it instead.
  for (int p = box.px;; p = std::max(floor, SmallerTextPx(p))) {
    SetSize(p);
    WrappedText w = WrapText(text, language_, box.wrap, [this](std::string_view line) { return Width(line); });
    const int lines = static_cast<int>(w.lines.size());
    const int h = lines == 0 ? 0 : (lines - 1) * TTF_FontLineSkip(text_) + TTF_FontHeight(text_);
    out = FittedText{p, std::move(w.lines), w.fits && (box.maxH <= 0 || static_cast<float>(h) <= box.maxH)};
    if (out.fits || p <= floor) return out;
  }
}

SDL_Surface* Fonts::RenderLines(const FittedText& fitted, SDL_Color color) {
  if (!text_ || fitted.lines.empty()) return nullptr;
  SetSize(fitted.px);
  std::vector<SDL_Surface*> drawn;
  int w = 0;
  for (const std::string& line : fitted.lines) {
    // Each line as it stands: the breaks are ours, so nothing may wrap it again.
    SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(text_, line.c_str(), color);
    if (s) w = std::max(w, s->w);
    drawn.push_back(s);
  }
  const int skip = TTF_FontLineSkip(text_), n = static_cast<int>(drawn.size());
  const int h = (n - 1) * skip + TTF_FontHeight(text_);
  SDL_Surface* out = w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (out) {
    // All lines have the text's colour; only coverage adds up where lines overlap. Done by hand:
    // SDL's blended blit rounds both colour and coverage down a little.
    const std::uint32_t rgb =
        static_cast<std::uint32_t>(color.r) << 16 | static_cast<std::uint32_t>(color.g) << 8 | color.b;
    SDL_FillRect(out, nullptr, rgb);
    for (int i = 0; i < n; ++i) {
      SDL_Surface* line = drawn[i] ? SDL_ConvertSurfaceFormat(drawn[i], SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
      if (!line) continue;
      const int x0 = (w - line->w) / 2, y0 = i * skip;
      for (int y = 0; y < line->h && y0 + y < h; ++y) {
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(line->pixels) + y * line->pitch);
        auto* dst =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + (y0 + y) * out->pitch) + x0;
        for (int x = 0; x < line->w; ++x) {
          const std::uint32_t a = src[x] >> 24, d = dst[x] >> 24;
          dst[x] = (a + (d * (255 - a) + 127) / 255) << 24 | rgb;
        }
      }
      SDL_FreeSurface(line);
    }
  }
  for (SDL_Surface* s : drawn) SDL_FreeSurface(s);
  return out;
}

SDL_Surface* Fonts::RenderEmoji(const std::string& emoji) {
  if (!emoji_ || emoji.empty()) return nullptr;
  return TTF_RenderUTF8_Blended(emoji_, emoji.c_str(), SDL_Color{255, 255, 255, 255});
}

}  // namespace kakera::window
