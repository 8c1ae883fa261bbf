// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nine items as the item bar holds them, and the steps shared by pickups and use sites.
#include <string>
#include <vector>

#include "game/StepHandlers.h"

namespace kakera {

struct ItemSlot {
  bool G::*held;
  SceneObject G::*empty, G::*filled, G::*view;
};

#define ITEM_SLOT(nn) \
  { &G::Flog_Item##nn, &G::icon_Item##nn##_0, &G::icon_Item##nn##_1, &G::item##nn }
inline constexpr ItemSlot kItemSlots[] = {ITEM_SLOT(01), ITEM_SLOT(02), ITEM_SLOT(03), ITEM_SLOT(04), ITEM_SLOT(05),
                                          ITEM_SLOT(06), ITEM_SLOT(07), ITEM_SLOT(08), ITEM_SLOT(09)};
#undef ITEM_SLOT

inline const ItemSlot& Item(int n) { return kItemSlots[n - 1]; }

// Receiving item n: its view opens over the backdrop, the slot fills, the flag is set.
inline void AppendReceive(std::vector<Step>& list, int n) {
  using namespace steps;
  const ItemSlot& it = Item(n);
  for (const Step& s : {Show(&G::itemBG_Black), Show(it.view), Hide(it.empty), Show(it.filled), Set(it.held)})
    list.push_back(s);
}

inline constexpr Step kRefuse[] = {steps::SeUI(Ui::Refuse)};

// A handler that plays a step list built when the handlers are registered.
inline void AddSteps(HandlerRegistry& h, const std::string& name, std::vector<Step> list) {
  h.AddFn<G>(name, [list = std::move(list)](G& g) { g.Run(list); });
}

// A press that needs a flag (an item held, a friend free): its steps while the flag is set,
// otherwise the refusal (SE_UI[5] unless given).
inline void AddGuarded(HandlerRegistry& h, const char* name, bool G::*needed, std::vector<Step> steps,
                       std::vector<Step> refusal = {std::begin(kRefuse), std::end(kRefuse)}) {
  h.AddFn<G>(name, [needed, steps = std::move(steps), refusal = std::move(refusal)](G& g) {
    g.Run(g.*needed ? steps : refusal);
  });
}

}  // namespace kakera
