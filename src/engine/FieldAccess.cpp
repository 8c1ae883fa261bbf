// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/FieldAccess.h"

#include <charconv>

#include "engine/Engine.h"

namespace kakera {

namespace {

using nlohmann::ordered_json;

// Reads, sets and dumps component fields by name. A component presents its fields to a visitor:
// Finder keeps a pointer to the one whose name matches, and ReadField and WriteField then work
// through it directly on the component's own storage. StateDump instead runs a Dumper over each
// component's fields and bindings to build JSON. Integers must fill the whole text, so "12x" is
// rejected.
bool ParseInt(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Splits "Name[3]" into "Name" and 3; index -1 when there is none.
bool SplitIndex(std::string_view field, std::string_view& name, int& index) {
  index = -1;
  name = field;
  auto open = field.find('[');
  if (open == std::string_view::npos) return true;
  if (field.back() != ']') return false;
  name = field.substr(0, open);
  // Empty, negative or non-numeric indexes fail here. The length cannot underflow, because the
  // text is known to hold both brackets.
  return ParseInt(field.substr(open + 1, field.size() - open - 2), index) && index >= 0;
}

// Catches the address of the matching field, so it is useful only while the component lives.
// Handle is not overridden, which leaves handle fields unfindable for reading and setting.
class Finder : public FieldVisitor {
 public:
  explicit Finder(std::string_view name) : name_(name) {}
  // Set by the visit: exactly one of these kinds matched.
  bool* b = nullptr;
  int* i = nullptr;
  std::span<const std::string_view> enumNames;
  bool isEnum = false;
  std::vector<int>* arr = nullptr;
  std::string* text = nullptr;

  void Bool(std::string_view n, bool& v) override {
    if (n == name_) b = &v;
  }
  void Int(std::string_view n, int& v) override {
    if (n == name_) i = &v;
  }
  void Enum(std::string_view n, int& v, std::span<const std::string_view> names) override {
    if (n == name_) {
      // An enum also fills i, so users must check isEnum before treating i as a plain integer.
      i = &v;
      isEnum = true;
      enumNames = names;
    }
  }
  void IntArray(std::string_view n, std::vector<int>& v) override {
    if (n == name_) arr = &v;
  }
  void Text(std::string_view n, std::string& v) override {
    if (n == name_) text = &v;
  }
  bool found() const { return b || i || arr || text; }

 private:
  std::string_view name_;
};

// A value outside the names is given as its number: 5 with three names becomes "5".
std::string EnumName(int v, std::span<const std::string_view> names) {
  if (v >= 0 && v < static_cast<int>(names.size())) return std::string(names[v]);
  return std::to_string(v);
}

// Fields and bindings go into the same JSON object, so a binding with a field's name would replace
// its value.
class Dumper : public FieldVisitor, public BindingVisitor {
 public:
  Dumper(ordered_json& out, const Scene& scene) : out_(out), scene_(scene) {}
  void Bool(std::string_view n, bool& v) override { out_[std::string(n)] = v; }
  void Int(std::string_view n, int& v) override { out_[std::string(n)] = v; }
  void Enum(std::string_view n, int& v, std::span<const std::string_view> names) override {
    out_[std::string(n)] = EnumName(v, names);
  }
  void IntArray(std::string_view n, std::vector<int>& v) override { out_[std::string(n)] = v; }
  void Text(std::string_view n, std::string& v) override { out_[std::string(n)] = v; }
  void Handle(std::string_view n, SceneObject o) override { out_[std::string(n)] = Name(o); }

  void Object(std::string_view f, SceneObject& o, Need) override { out_[std::string(f)] = Name(o); }
  void Objects(std::string_view f, std::vector<SceneObject>& v, std::size_t) override {
    ordered_json a = ordered_json::array();
    for (auto o : v) a.push_back(Name(o));
    out_[std::string(f)] = std::move(a);
  }
  void Clips(ClipTable& t, std::size_t) override { out_[t.name()] = t.clips(); }
  void Pictures(std::string_view f, std::vector<Picture>& v, std::size_t) override { out_[std::string(f)] = v; }
  void Setting(std::string_view f, std::string& v, Need) override { out_[std::string(f)] = v; }

 private:
  // Unbound or out-of-range handles become JSON null instead of failing the dump.
  ordered_json Name(SceneObject o) const {
    if (!o || o.id >= static_cast<int>(scene_.nodes.size())) return nullptr;
    return scene_.nodes[o.id].name();
  }
  ordered_json& out_;
  const Scene& scene_;
};

}  // namespace

std::optional<std::string> ReadField(Component& comp, std::string_view field) {
  std::string_view name;
  int index;
  if (!SplitIndex(field, name, index)) return std::nullopt;
  Finder f(name);
  comp.VisitFields(f);
  // An index is accepted only on an integer list and within its length; otherwise the result is
  // empty, as for an unknown field.
  if (index >= 0) {
    if (!f.arr || index >= static_cast<int>(f.arr->size())) return std::nullopt;
    return std::to_string((*f.arr)[index]);
  }
  if (f.b) return *f.b ? "true" : "false";
  if (f.i) return f.isEnum ? EnumName(*f.i, f.enumNames) : std::to_string(*f.i);
  // Without an index the whole list is returned, for example [1,0,2].
  if (f.arr) return ordered_json(*f.arr).dump();
  if (f.text) return *f.text;
  return std::nullopt;
}

// Each value is checked before it is stored, so a returned error means the field is unchanged.
std::string WriteField(Component& comp, std::string_view field, std::string_view value) {
  std::string_view name;
  int index;
  if (!SplitIndex(field, name, index)) return "malformed field '" + std::string(field) + "'";
  Finder f(name);
  comp.VisitFields(f);
  if (!f.found()) return comp.ClassName() + " has no field '" + std::string(name) + "'";
  int v = 0;
  if (index >= 0) {
    if (!f.arr) return "field '" + std::string(name) + "' is not a list";
    if (index >= static_cast<int>(f.arr->size()))
      return "index " + std::to_string(index) + " is past the end of '" + std::string(name) + "'";
    if (!ParseInt(value, v)) return "expected an integer, got '" + std::string(value) + "'";
    (*f.arr)[index] = v;
    return {};
  }
  if (f.b) {
    if (value != "true" && value != "false") return "expected true or false, got '" + std::string(value) + "'";
    *f.b = value == "true";
    return {};
  }
  if (f.i && f.isEnum) {
    // Names are tried before numbers. With two names, "1" selects the second and "2" is refused.
    for (std::size_t k = 0; k < f.enumNames.size(); ++k)
      if (f.enumNames[k] == value) {
        *f.i = static_cast<int>(k);
        return {};
      }
    if (ParseInt(value, v) && v >= 0 && v < static_cast<int>(f.enumNames.size())) {
      *f.i = v;
      return {};
    }
    return "'" + std::string(value) + "' is not a value of '" + std::string(name) + "'";
  }
  if (f.i) {
    if (!ParseInt(value, v)) return "expected an integer, got '" + std::string(value) + "'";
    *f.i = v;
    return {};
  }
  if (f.text) {
    *f.text = std::string(value);
    return {};
  }
  // Only a list named without an index gets this far.
  return "field '" + std::string(name) + "' cannot be set (a list: set one element, 'Name[k]')";
}

// Needs a started engine, since it reads the current scene.
ordered_json StateDump(Engine& engine) {
  Scene& s = engine.scene();
  ordered_json d;
  d["scene"] = s.name;
  d["time"] = ToSeconds(s.now);
  ordered_json objects = ordered_json::object();
  // Records each object's own flag, not whether its parents are shown too. Objects sharing a name
  // share one entry, and the last one wins.
  for (const Node& n : s.nodes) objects[n.name()] = n.activeSelf;
  d["objects"] = std::move(objects);
  ordered_json comps = ordered_json::object();
  for (const auto& c : s.components) {
    std::string key = c->ClassName();
    // Repeated classes get numbered keys in scene order: a second Door becomes "Door#2", a third
    // "Door#3".
    for (int k = 2; comps.contains(key); ++k) key = c->ClassName() + "#" + std::to_string(k);
    ordered_json fields = ordered_json::object();
    Dumper dumper(fields, s);
    c->VisitFields(dumper);
    c->VisitBindings(dumper);
    comps[key] = std::move(fields);
  }
  d["components"] = std::move(comps);
  ordered_json pending = ordered_json::array();
  // Due times are on the scene clock, like "time" above, and are not remaining delays.
  for (const auto& p : s.scheduler.Sorted())
    pending.push_back({{"comp", p.comp->ClassName()}, {"handler", p.handler->name}, {"due", ToSeconds(p.due)}});
  d["pending"] = std::move(pending);
  return d;
}

}  // namespace kakera
