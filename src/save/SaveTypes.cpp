/*
 * Registers one save type per component class name, inside the initialiser of a function-local
 * static, which C++ runs once even with several threads.
 */
#include "save/SaveTypes.h"

#include <memory>

#include "save/GameManagerSaveType.h"
#include "save/SoundManagerSaveType.h"

namespace kakera {

void RegisterSaveTypes() {
  static const bool once = [] {
    SaveTypes::Register("GameManager", std::make_unique<GameManagerSaveType>());
    SaveTypes::Register("SoundManager", std::make_unique<SoundManagerSaveType>());
    return true;
  }();
  (void)once;
}

}  // namespace kakera
