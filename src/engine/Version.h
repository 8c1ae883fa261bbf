#pragma once
#include <string_view>

namespace kakera {

// The game's version, as the build names it (CMakeLists.txt's project line).
std::string_view Version();

}  // namespace kakera
