// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Handlers.h"
#include "engine/SceneData.h"
#include "engine/Scheduler.h"

namespace kakera {

// Cosmetic offset, alpha and scale from tweens; a finished tween leaves its end state.
struct Visual {
  float dx = 0, dy = 0, alpha = 1, scale = 1;
};

struct Node {
  const ObjectDef* def = nullptr;  // authored data; outlives the scene (the library keeps it)
  int parent = -1;
  std::vector<int> children;
  Rect rect;  // logical, in the parent's space
  bool activeSelf = true;
  bool survive = false;
  std::string picture;
  std::string label;
  Visual visual;
  const std::string& name() const { return def->name; }
  bool raycast() const { return def->blocks || !def->calls.empty(); }
};

struct ActiveTween {
  int obj = -1;
  const TweenDef* def = nullptr;
  Micros start = 0;
  float fromX = 0, fromY = 0;
  std::size_t nextEvent = 0;
};

// The live state of one loaded scene.
class Scene {
 public:
  std::string name;
  const SceneData* data = nullptr;
  std::vector<Node> nodes;
  std::vector<int> roots;
  // Keys view the names in the scene data, which the library keeps for the whole run.
  std::unordered_map<std::string_view, int, StringHash> byName;
  std::vector<std::unique_ptr<Component>> components;  // in scene order
  Scheduler scheduler;
  std::vector<ActiveTween> tweens;
  Micros now = 0;
  std::int64_t frame = 0;

  int Find(std::string_view objName) const {
    auto it = byName.find(objName);
    return it == byName.end() ? -1 : it->second;
  }
  bool Visible(int id) const {
    for (int i = id; i >= 0; i = nodes[i].parent)
      if (!nodes[i].activeSelf) return false;
    return true;
  }
  bool IsWithin(int id, int ancestor) const {
    for (int i = id; i >= 0; i = nodes[i].parent)
      if (i == ancestor) return true;
    return false;
  }
  Rect WorldRect(int id) const;
  // Topmost visible raycast target under the point, or -1.
  int HitTest(float x, float y) const;
  Component* FindComponent(std::string_view cls) const;

 private:
  int HitNode(int id, float x, float y, float ox, float oy) const;
};

}  // namespace kakera
