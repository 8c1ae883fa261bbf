// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Ease.h"
#include "engine/Handlers.h"
#include "engine/Time.h"

namespace kakera {

class ComponentRegistry;
struct HandlerEntry;

constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// "Component.Handler" or "Component.Handler(arg)", checked against the registry at load.
struct CallDef {
  std::string comp;
  std::string handler;
  std::string arg;
  const HandlerEntry* entry = nullptr;
  std::string Text() const;
};

struct TweenEvent {
  Micros at = 0;
  CallDef call;
};

// Cosmetic tween: never touches shown flags or logical rects.
struct TweenDef {
  std::optional<std::pair<float, float>> to;    // absolute local position
  std::optional<std::pair<float, float>> move;  // offset from where it starts
  std::optional<std::pair<float, float>> fade;  // alpha from, to
  std::optional<std::pair<float, float>> scale;
  Micros duration = 0;
  std::vector<TweenEvent> events;  // sorted by time
  std::optional<Ease> ease;        // unset: moves ease in and out, what shows itself eases out
};

struct Look {
  std::optional<std::uint32_t> color;  // RGBA
  std::optional<std::uint32_t> textColor;
  std::string emoji;
  std::string art;    // an SVG under data/art/ ("rooms/door-closed.svg"), drawn in place of the fill
  std::string shape;  // "rect" (default), "round", "none"
  float fontSize = 0;
  bool clip = false;                     // children draw only inside this object's rect
  bool silhouette = false;               // drawn tinted black, emoji included
  std::optional<std::uint32_t> outline;  // a border line in this colour
  bool alignTop = false;                 // text at the top of its box instead of the middle
  // Esc: this button closes the view `closes` (an object index, -1 for none) while that view is
  // on screen; with no such view open, Esc presses the button marked escMenu.
  int closes = -1;
  bool escMenu = false;
  // Once this object (an index, -1 for none) is shown, a tap here has nothing more to give: the
  // highlight of what can be tapped leaves it out.
  int spent = -1;
  // A dial's symbols in order, value 0 first: drawn as a strip in the dial with its picture marked.
  std::vector<std::string> range;
};

struct ObjectDef {
  std::string name;
  int parent = -1;
  Rect rect;
  bool shown = true;
  bool blocks = false;
  bool survive = false;
  std::vector<CallDef> calls;
  Look look;
  std::string textKey;
  std::string label;
  std::string picture;
  std::unordered_map<std::string, TweenDef> triggers;
  std::optional<TweenDef> clip;
  std::optional<TweenDef> onShow;  // plays by itself whenever the object is shown, and stops when it is hidden
};

struct ComponentDef {
  std::string cls;
  int object = -1;
  // field -> names / field -> name or setting; looked up by string_view while binding
  std::unordered_map<std::string, std::vector<std::string>, StringHash, std::equal_to<>> lists;
  std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> singles;
};

struct SceneData {
  std::string name;
  std::string source;              // file it came from, for messages
  std::vector<ObjectDef> objects;  // parents before children
  std::vector<ComponentDef> components;
  std::unordered_map<std::string, float> mixer;  // initial decibels of named parameters
};

// Where a scene's art files lie: data/art/ beside the folder of scene files.
std::filesystem::path ArtFolderFor(const std::string& sceneSource);

// Parses and checks one scene file. Throws DataError listing every problem found.
SceneData ParseSceneData(std::string_view text, const std::string& source, const ComponentRegistry& registry);

// "line L, column C" for a byte offset, for JSON errors.
std::string DescribeOffset(std::string_view text, std::size_t offset);

}  // namespace kakera
