// SPDX-License-Identifier: GPL-3.0-or-later
// Which view a player sees: the scene, the location in the room view and the open close-up.
// The screenshot mode names its pictures by it.
#pragma once
#include <string>

#include "engine/Scene.h"

namespace kakera {

// "GameScene-Room03", "GameScene-Room03-cutInAns09_01", "GameScene-Room01+tutorial01" (a view of
// the upper layer over it), "EndScene"; empty while the room panel is between two locations.
std::string ViewName(const Scene& scene);

}  // namespace kakera
