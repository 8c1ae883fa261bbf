// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kakera {
class ComponentRegistry;
// Every component class the game's scenes may name.
void RegisterGameComponents(ComponentRegistry& registry);
}  // namespace kakera
