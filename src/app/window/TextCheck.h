// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the texts of a scene can be drawn well: every code point in the fonts, no size below
// the readable minimum, and the wrapped lines, at the size the renderer ends up with, inside
// their object's box with no line starting with closing punctuation or ending with opening.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scene.h"

namespace kakera::window {

struct TextProblem {
  std::string object;
  std::string problem;
};

class TextCheck {
 public:
  TextCheck();
  ~TextCheck();
  TextCheck(const TextCheck&) = delete;
  TextCheck& operator=(const TextCheck&) = delete;

  // Empty when both fonts opened, else what is missing.
  const std::string& fontError() const;
  // Visible objects only, or every object (dialogs and close-ups not opened yet), with the texts
  // in `language` (a locale code: face and line breaks). canvasScale is output pixels per canvas
  // unit (1: a 1080x1920 picture).
  std::vector<TextProblem> Check(const Scene& scene, std::string_view language, bool everyObject,
                                 float canvasScale = 1) const;
  // One object with what it shows now (a copy may be given another picture or label).
  std::vector<TextProblem> Check(const Node& node, std::string_view language, float canvasScale = 1) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kakera::window
