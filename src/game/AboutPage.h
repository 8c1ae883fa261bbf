// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings menu's about page: the game's name and version, its licences and credits. A view
// of ours beside the game's: it shows and hides its page and writes the version when it opens.
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace kakera {

class AboutPage : public ComponentOf<AboutPage> {
 public:
  static constexpr std::string_view kName = "AboutPage";
  static const HandlerRegistry& Handlers();
  // What the version line says: the game's name and the build's version, in every language.
  static std::string VersionLine();

  SceneObject page, version;
  void VisitBindings(BindingVisitor& b) override;
  void Open();
  void Close();
};

}  // namespace kakera
