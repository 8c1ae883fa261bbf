// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The upper bar's hint page: where the hints of the house are, and the way to the fragments'
// own hints. A view of ours beside the game's: it only shows and hides its page.
#include <string_view>

#include "engine/Component.h"

namespace kakera {

class HintPage : public ComponentOf<HintPage> {
 public:
  static constexpr std::string_view kName = "HintPage";
  static const HandlerRegistry& Handlers();

  SceneObject page;
  void VisitBindings(BindingVisitor& b) override;
  void Open();
  void Close();
};

}  // namespace kakera
