// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each area of GameManager registers its own handler names; HandlerAreas.def lists the areas.
#include "engine/Handlers.h"

namespace kakera {
#define HANDLER_AREA(area) void Register##area##Handlers(HandlerRegistry& h);
#include "game/HandlerAreas.def"
}  // namespace kakera
