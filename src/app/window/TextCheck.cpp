// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/TextCheck.h"

#include <SDL_ttf.h>

#include <cstdio>

#include "app/window/Fonts.h"
#include "app/window/Layout.h"
#include "app/window/LineBreak.h"
#include "engine/Utf8.h"

namespace kakera::window {

namespace {

// Lists what would draw badly in one node or in a scene's nodes. The scene overload picks nodes
// and hands each to the node overload, which goes from glyphs to font size, fitting and line ends,
// and leaves a text early once a missing glyph or a failed fit makes later stages pointless. The
// constructor starts SDL_ttf and the fonts both overloads use; if the library does not start, the
// lists come back empty, so fontError() must be read too.
std::string CodePointName(std::uint32_t cp) {
  char buf[16];
  // At least four hex digits: 0x41 gives U+0041, 0x1F600 gives U+1F600.
  std::snprintf(buf, sizeof buf, "U+%04X", cp);
  return buf;
}

// Joiners and presentation selectors shape a sequence; they need no glyph of their own.
bool Shaping(std::uint32_t cp) { return cp == 0x200d || cp == 0xfe0e || cp == 0xfe0f || cp == '\n'; }

// Asks `has` about each code point that is not a shaping one; an empty result means nothing is
// lacking.
template <typename Has>
std::string MissingGlyphs(const std::string& s, Has has) {
  std::string missing;
  for (std::size_t at = 0; at < s.size();) {
    int bytes = 0;
    std::uint32_t cp = DecodeUtf8(s, at, bytes);
    // A length of zero would leave `at` where it is and loop for ever.
    if (bytes == 0) return "bad UTF-8 at byte " + std::to_string(at);
    at += static_cast<std::size_t>(bytes);
    if (!Shaping(cp) && !has(cp) && missing.find(CodePointName(cp)) == std::string::npos)
      missing += (missing.empty() ? "" : " ") + CodePointName(cp);
  }
  return missing;
}

// Stops at the first undecodable byte and keeps what came before it.
std::vector<std::uint32_t> CodePoints(const std::string& s) {
  std::vector<std::uint32_t> out;
  int bytes = 0;
  for (std::size_t at = 0; at < s.size(); at += static_cast<std::size_t>(bytes)) {
    std::uint32_t cp = DecodeUtf8(s, at, bytes);
    if (bytes == 0) break;
    out.push_back(cp);
  }
  return out;
}

// %g drops trailing zeros, so 18.0 reads "18" and 17.5 stays "17.5".
std::string Number(float v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

}  // namespace

// `fonts` stays null when TTF_Init fails; `ttf` records whether there is a TTF_Quit to make.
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
  // Capturing `this` is sound because the class cannot be copied or moved, and impl_ is set before
  // Fonts can report. Several messages are joined with "; ".
  impl_->fonts = std::make_unique<Fonts>([this](std::string_view, std::string_view text) {
    impl_->fontError += (impl_->fontError.empty() ? "" : "; ") + std::string(text);
  });
}

TextCheck::~TextCheck() {
  // Fonts must go while the library is still up, hence before TTF_Quit.
  impl_->fonts.reset();
  if (impl_->ttf) TTF_Quit();
}

const std::string& TextCheck::fontError() const { return impl_->fontError; }

std::vector<TextProblem> TextCheck::Check(const Scene& scene, std::string_view language, bool everyObject,
                                          float canvasScale) const {
  std::vector<TextProblem> out;
  for (std::size_t id = 0; id < scene.nodes.size(); ++id) {
    if (!everyObject && !scene.Visible(static_cast<int>(id))) continue;
    std::vector<TextProblem> found = Check(scene.nodes[id], language, canvasScale);
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

std::vector<TextProblem> TextCheck::Check(const Node& node, std::string_view language, float canvasScale) const {
  std::vector<TextProblem> out;
  // Empty here means unchecked, not faultless.
  if (!impl_->fonts) return out;
  Fonts& fonts = *impl_->fonts;
  fonts.SetLanguage(language);
  Content c = ContentOf(node);
  if (node.rect.w <= 0 || node.rect.h <= 0) return out;  // never drawn (a dial the lock does not read)
  auto report = [&](std::string what) { out.push_back(TextProblem{node.name(), std::move(what)}); };
  // A missing emoji glyph does not end the check; the label is still examined.
  if (!c.emoji.empty())
    if (std::string m = MissingGlyphs(c.emoji, [&](std::uint32_t cp) { return fonts.EmojiHasGlyph(cp); }); !m.empty())
      report("emoji '" + c.emoji + "': no glyph for " + m);
  if (c.text.empty()) return out;
  if (std::string m = MissingGlyphs(c.text, [&](std::uint32_t cp) { return fonts.TextHasGlyph(cp); }); !m.empty()) {
    report("'" + c.text + "': no glyph for " + m);
    return out;
  }
  // A size of zero or less is not reported.
  if (float size = node.def->look.fontSize; size > 0 && size < kMinTextUnits)
    report("'" + c.text + "': font size " + Number(size) + " is below the readable minimum " + Number(kMinTextUnits));
  TextBox box = TextBoxFor(node, !c.emoji.empty(), canvasScale);
  FittedText fitted = fonts.Fit(c.text, box);
  if (fitted.lines.empty()) {
    report("'" + c.text + "': cannot be drawn: " + TTF_GetError());
    return out;
  }
  // An overflowing text still has lines, so their ends are checked as well.
  if (!fitted.fits)
    report("'" + c.text + "': overflows its box even at the smallest size (" + std::to_string(fitted.lines.size()) +
           " lines at " + std::to_string(fitted.px) + " px in " + std::to_string(box.wrap) + "x" +
           std::to_string(static_cast<int>(box.maxH)) + ")");
  // Lines after the first may not open with closing punctuation, nor lines before the last end
  // with opening: whatever broke them.
  for (std::size_t i = 0; i < fitted.lines.size(); ++i) {
    std::vector<std::uint32_t> cps = CodePoints(fitted.lines[i]);
    // front() and back() need at least one code point.
    if (cps.empty()) continue;
    const std::string where = "': line " + std::to_string(i + 1) + " '" + fitted.lines[i] + "'";
    // Of three lines, the second and third are tested for their start, the first and second for
    // their end.
    if (i > 0 && NoLineStart(cps.front())) report("'" + c.text + where + " starts with closing punctuation");
    if (i + 1 < fitted.lines.size() && NoLineEnd(cps.back()))
      report("'" + c.text + where + " ends with an opening bracket");
  }
  return out;
}

}  // namespace kakera::window
