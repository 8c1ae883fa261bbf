// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kakera {

class Component;
class Engine;

// Reads a state field ("RoomNo", "Ans01buttonNO", "Ans01buttonNO[2]") as text:
// true/false, a number, an enum name, or a JSON list. Empty when there is no such field.
std::optional<std::string> ReadField(Component& comp, std::string_view field);

// Sets a bool, int, enum or int-array element field from text. Returns an error message,
// or an empty string on success.
std::string WriteField(Component& comp, std::string_view field, std::string_view value);

// The whole state dump of the running engine.
nlohmann::ordered_json StateDump(Engine& engine);

}  // namespace kakera
