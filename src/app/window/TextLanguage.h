// SPDX-License-Identifier: GPL-3.0-or-later
// The locale code of the language the texts are in, for the fonts and the line breaker.
#pragma once
#include <string>

namespace kakera {
class Engine;
}

namespace kakera::window {

// "ja", "zh-Hant" ...; empty while no language is current.
std::string TextLanguage(Engine& engine);

}  // namespace kakera::window
