// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/AboutPage.h"

#include "engine/Engine.h"
#include "engine/Version.h"

namespace kakera {

const HandlerRegistry& AboutPage::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.Add("Open", &AboutPage::Open);
    h.Add("Close", &AboutPage::Close);
    return h;
  }();
  return r;
}

std::string AboutPage::VersionLine() { return "Kakera " + std::string(Version()); }

void AboutPage::VisitBindings(BindingVisitor& b) {
  b.Object("page", page);
  b.Object("version", version);
}

// The version is written here, not in the scene file, so the build's project line stays its one
// source; a page opened again writes nothing new.
void AboutPage::Open() {
  const std::string line = VersionLine();
  if (engine().scene().nodes[version.id].label != line) SetLabel(version, line);
  SetShown(page, true);
}

void AboutPage::Close() { SetShown(page, false); }

}  // namespace kakera
