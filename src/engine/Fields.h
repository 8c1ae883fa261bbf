// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handles.h"

namespace kakera {

// State fields of a component, walked for the dump and for the script's set/expect.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Bool(std::string_view name, bool& value) = 0;
  virtual void Int(std::string_view name, int& value) = 0;
  // An enumeration stored as its index into names.
  virtual void Enum(std::string_view name, int& value, std::span<const std::string_view> names) = 0;
  virtual void IntArray(std::string_view name, std::vector<int>& values) = 0;
  virtual void Text(std::string_view name, std::string& value) = 0;
  // A handle fetched at run time (animator, the component's own source): dumped, never set.
  virtual void Handle(std::string_view, SceneObject) {}
};

// The values a component keeps in the progress save, in the order they are written; stored
// values come back by key. A number outside min .. max is not taken back.
class SaveVisitor {
 public:
  virtual ~SaveVisitor() = default;
  virtual void Int32(std::string_view key, std::int32_t& value, std::int32_t min, std::int32_t max) = 0;
  virtual void Bool(std::string_view key, bool& value) = 0;
  virtual void String(std::string_view key, std::string& value) = 0;

  void Int32(std::string_view key, std::int32_t& value) {
    Int32(key, value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  }
};

enum class Need { Required, Optional };

// Fields bound in the scene data. A single object binds by default to the object of the
// same name; lists and settings are bound explicitly.
class BindingVisitor {
 public:
  virtual ~BindingVisitor() = default;
  virtual void Object(std::string_view field, SceneObject& obj, Need need = Need::Required) = 0;
  virtual void Objects(std::string_view field, std::vector<SceneObject>& objs, std::size_t minLen = 0) = 0;
  virtual void Clips(ClipTable& table, std::size_t minLen = 0) = 0;
  virtual void Pictures(std::string_view field, std::vector<Picture>& pics, std::size_t minLen = 0) = 0;
  virtual void Setting(std::string_view field, std::string& value, Need need = Need::Required) = 0;

  // A true/false setting, kept as a bool by the component.
  void BoolSetting(std::string_view field, bool& value, Need need = Need::Optional) {
    std::string text = value ? "true" : "false";
    Setting(field, text, need);
    value = text == "true";
  }
};

}  // namespace kakera
