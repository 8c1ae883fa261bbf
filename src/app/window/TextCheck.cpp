#include "app/window/TextCheck.h"

#include <SDL_ttf.h>

#include <cstdio>

#include "app/window/Fonts.h"
#include "app/window/Layout.h"
#include "platform/Utf8.h"

namespace kakera::window {

namespace {

std::string CodePointName(std::uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", cp);
  return buf;
}

// Joiners and presentation selectors shape a sequence; they need no glyph of their own.
bool Shaping(std::uint32_t cp) { return cp == 0x200d || cp == 0xfe0e || cp == 0xfe0f || cp == '\n'; }

template <typename Has>
std::string MissingGlyphs(const std::string& s, Has has) {
  std::string missing;
  for (std::size_t at = 0; at < s.size();) {
    int bytes = 0;
    std::uint32_t cp = DecodeUtf8(s, at, bytes);
    if (bytes == 0) return "bad UTF-8 at byte " + std::to_string(at);
    at += static_cast<std::size_t>(bytes);
    if (!Shaping(cp) && !has(cp) && missing.find(CodePointName(cp)) == std::string::npos)
      missing += (missing.empty() ? "" : " ") + CodePointName(cp);
  }
  return missing;
}

}  // namespace

struct TextCheck::Impl {
  bool ttf = false;
  std::string fontError;
  std::unique_ptr<Fonts> fonts;
};

TextCheck::TextCheck() : impl_(std::make_unique<Impl>()) {
  if (TTF_Init() != 0) {
    impl_->fontError = std::string("cannot start the font library: ") + TTF_GetError();
    return;
  }
  impl_->ttf = true;
  impl_->fonts = std::make_unique<Fonts>([this](std::string_view, std::string_view text) {
    impl_->fontError += (impl_->fontError.empty() ? "" : "; ") + std::string(text);
  });
}

TextCheck::~TextCheck() {
  impl_->fonts.reset();
  if (impl_->ttf) TTF_Quit();
}

const std::string& TextCheck::fontError() const { return impl_->fontError; }

std::vector<TextProblem> TextCheck::Check(const Scene& scene, bool everyObject, float canvasScale) const {
  std::vector<TextProblem> out;
  if (!impl_->fonts) return out;
  Fonts& fonts = *impl_->fonts;
  for (std::size_t id = 0; id < scene.nodes.size(); ++id) {
    const Node& node = scene.nodes[id];
    if (!everyObject && !scene.Visible(static_cast<int>(id))) continue;
    Content c = ContentOf(node);
    auto report = [&](std::string what) { out.push_back(TextProblem{node.name(), std::move(what)}); };
    if (!c.emoji.empty())
      if (std::string m = MissingGlyphs(c.emoji, [&](std::uint32_t cp) { return fonts.EmojiHasGlyph(cp); }); !m.empty())
        report("emoji '" + c.emoji + "': no glyph for " + m);
    if (c.text.empty()) continue;
    if (std::string m = MissingGlyphs(c.text, [&](std::uint32_t cp) { return fonts.TextHasGlyph(cp); }); !m.empty()) {
      report("'" + c.text + "': no glyph for " + m);
      continue;
    }
    TextBox box = TextBoxFor(node, !c.emoji.empty(), canvasScale);
    bool fits = false;
    SDL_Surface* s = fonts.RenderFitted(c.text, box, SDL_Color{255, 255, 255, 255}, &fits);
    if (!s) {
      report("'" + c.text + "': cannot be drawn: " + TTF_GetError());
      continue;
    }
    if (!fits)
      report("'" + c.text + "': overflows its box or breaks a word even at the smallest size (" +
             std::to_string(s->w) + "x" + std::to_string(s->h) + " px in " + std::to_string(box.wrap) + "x" +
             std::to_string(static_cast<int>(box.maxH)) + ")");
    SDL_FreeSurface(s);
  }
  return out;
}

}  // namespace kakera::window
