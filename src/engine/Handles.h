// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kakera {

// A cheap index into the current scene's object table.
struct SceneObject {
  std::int32_t id = -1;
  explicit operator bool() const { return id >= 0; }
  bool operator==(const SceneObject&) const = default;
};

// Animator (named triggers) and animation (one clip) are looked up from an object.
struct AnimatorHandle {
  SceneObject obj;
  explicit operator bool() const { return static_cast<bool>(obj); }
};
struct AnimationHandle {
  SceneObject obj;
  explicit operator bool() const { return static_cast<bool>(obj); }
};

// Pictures are named assets; the front end decides how a name looks.
using Picture = std::string;

// A bound list of sound clips that knows its own field name, so plays trace as "SE_UI[6]".
class ClipTable {
 public:
  explicit ClipTable(std::string name = {}) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  std::vector<std::string>& clips() { return clips_; }
  const std::vector<std::string>& clips() const { return clips_; }
  std::size_t size() const { return clips_.size(); }

 private:
  std::string name_;
  std::vector<std::string> clips_;
};

}  // namespace kakera
