// Whether the texts of a scene can be drawn: every code point in the fonts, and the wrapped text,
// at the size the renderer ends up with after shrinking, inside its object's box.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"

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
  // Visible objects only, or every object (dialogs and close-ups not opened yet). canvasScale is
  // output pixels per canvas unit (1: a 1080x1920 picture).
  std::vector<TextProblem> Check(const Scene& scene, bool everyObject, float canvasScale = 1) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kakera::window
