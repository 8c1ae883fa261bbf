#pragma once
// Room props: what the room files share.
#include <span>

#include "game/Catalogue.h"

namespace kakera {

// A prop with two looks. Each row gives both handlers: `toSecond` swaps the first look for the
// second, `back` swaps them back; both play `sound`. No state but what is shown, unless the row
// names a flag (set in the second look, cleared by the way back) or a pickup lying in the second
// look (shown on the way there until it is taken; hidden on the way back while not taken).
struct Toggle {
  const char* toSecond;
  const char* back;
  SceneObject G::*first[2];
  SceneObject G::*second[2];
  Step sound;
  bool G::*flag = nullptr;
  bool G::*taken = nullptr;
  SceneObject G::*pickup = nullptr;
};

void RegisterToggles(HandlerRegistry& h, std::span<const Toggle> rows);

void RegisterPropsRooms07to12(HandlerRegistry& h);

}  // namespace kakera
