#pragma once

namespace kakera {

// Registers the game's save types with the save service; later calls do nothing.
void RegisterSaveTypes();

}  // namespace kakera
