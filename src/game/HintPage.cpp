// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/HintPage.h"

namespace kakera {

const HandlerRegistry& HintPage::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.Add("Open", &HintPage::Open);
    h.Add("Close", &HintPage::Close);
    return h;
  }();
  return r;
}

void HintPage::VisitBindings(BindingVisitor& b) { b.Object("page", page); }

// Open and Close set the shown state outright instead of toggling it, so a repeated call asks for
// the same state again.
void HintPage::Open() { SetShown(page, true); }

void HintPage::Close() { SetShown(page, false); }

}  // namespace kakera
