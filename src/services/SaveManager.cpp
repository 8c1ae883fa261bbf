// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/SaveManager.h"

namespace kakera {

const HandlerRegistry& SaveManager::Handlers() {
  static const HandlerRegistry none;
  return none;
}

}  // namespace kakera
