// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Version.h"

#ifndef KAKERA_VERSION
#error "KAKERA_VERSION comes from the build (CMakeLists.txt)"
#endif

namespace kakera {

// Hands out the version that the build compiles in through the KAKERA_VERSION macro.
std::string_view Version() { return KAKERA_VERSION; }

}  // namespace kakera
