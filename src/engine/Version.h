// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace kakera {

// The game's version, as the build names it (CMakeLists.txt's project line).
std::string_view Version();

}  // namespace kakera
