// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slots of GameManager's clip tables by role, from Sounds.def: PlaySe(SE_UI, Ui::Refuse),
// SeObj(Sfx::DoorOpens). The scene binds the clips in the same order.

namespace kakera {

struct Ui {
  enum Slot : int {
#define GM_SE_UI(role, clip) role,
#define GM_SE_OBJ(role, clip)
#include "game/Sounds.def"
    kSlots
  };
};

// SE_Obj: the sounds of things in the house.
struct Sfx {
  enum Slot : int {
#define GM_SE_UI(role, clip)
#define GM_SE_OBJ(role, clip) role,
#include "game/Sounds.def"
    kSlots
  };
};

}  // namespace kakera
