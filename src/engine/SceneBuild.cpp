// SPDX-License-Identifier: GPL-3.0-or-later
// Turns parsed scene data into a live scene: objects, components and their bindings.
#include <set>

#include "engine/Engine.h"
#include "engine/Errors.h"

namespace kakera {

namespace {

// Fills one component's fields from its definition. VisitBindings passes its fields to the
// overrides below, which store what def_ holds for them, and seen_ notes the explicit binds that
// were asked for, so ReportUnused makes sense only after the visit. Faults are added to a shared
// list rather than thrown, so one build can report many. It keeps references only, so the scene,
// definition, list and source name must outlive it.
class Binder : public BindingVisitor {
 public:
  Binder(const Scene& scene, const ComponentDef& def, std::vector<std::string>& problems, const std::string& source)
      : scene_(scene), def_(def), problems_(problems), source_(source) {}

  // Without an explicit bind the field's own name is looked up: field 'door' finds object 'door',
  // while a bind of 'door' to 'exitDoor' finds 'exitDoor'. An object that isn't found gives id -1,
  // which is a problem only for a required field.
  void Object(std::string_view field, SceneObject& obj, Need need) override {
    std::string_view target = field;
    if (auto it = def_.singles.find(field); it != def_.singles.end()) {
      Seen(field);
      target = it->second;
    } else if (def_.lists.find(field) != def_.lists.end()) {
      Seen(field);
      Problem(field, "expects one object name, not a list");
      return;
    }
    int id = scene_.Find(target);
    if (id < 0 && need == Need::Required) Problem(field, "no object named '" + std::string(target) + "'");
    obj = SceneObject{id};
  }

  void Objects(std::string_view field, std::vector<SceneObject>& objs, std::size_t minLen) override {
    const auto* names = List(field);
    // With no list the field keeps what it held, and the length of 0 is a problem only when minLen
    // is above 0.
    if (!names) return Short(field, 0, minLen);
    objs.clear();
    for (const auto& n : *names) {
      int id = scene_.Find(n);
      if (id < 0) Problem(field, "no object named '" + n + "'");
      // An unresolved name still takes its slot, with id -1, so positions match the authored list
      // and the length check counts what was written.
      objs.push_back(SceneObject{id});
    }
    Short(field, objs.size(), minLen);
  }

  void Clips(ClipTable& table, std::size_t minLen) override {
    const auto* names = List(table.name());
    if (!names) return Short(table.name(), 0, minLen);
    table.clips() = *names;
    Short(table.name(), names->size(), minLen);
  }

  void Pictures(std::string_view field, std::vector<Picture>& pics, std::size_t minLen) override {
    const auto* names = List(field);
    if (!names) return Short(field, 0, minLen);
    pics = *names;
    Short(field, pics.size(), minLen);
  }

  void Setting(std::string_view field, std::string& value, Need need) override {
    if (auto it = def_.singles.find(field); it != def_.singles.end()) {
      Seen(field);
      value = it->second;
    } else if (need == Need::Required) {
      Problem(field, "setting is missing");
    }
  }

  void ReportUnused() {
    for (const auto& [k, v] : def_.singles)
      if (seen_.find(k) == seen_.end()) Problem(k, "the component has no such field");
    for (const auto& [k, v] : def_.lists)
      if (seen_.find(k) == seen_.end()) Problem(k, "the component has no such field");
  }

 private:
  // Null means unbound or bound to a single value. The second case is marked as seen too, so
  // ReportUnused does not also claim that the field doesn't exist.
  const std::vector<std::string>* List(std::string_view field) {
    if (def_.singles.find(field) != def_.singles.end()) {
      Seen(field);
      Problem(field, "expects a list");
      return nullptr;
    }
    auto it = def_.lists.find(field);
    if (it == def_.lists.end()) return nullptr;
    Seen(field);
    return &it->second;
  }
  void Short(std::string_view field, std::size_t have, std::size_t need) {
    if (have < need)
      Problem(field, "array too short: " + std::to_string(have) + " entries, the code uses " + std::to_string(need));
  }
  void Seen(std::string_view field) { seen_.emplace(field); }
  void Problem(std::string_view field, const std::string& what) {
    problems_.push_back(source_ + ": " + def_.cls + "." + std::string(field) + ": " + what);
  }

  const Scene& scene_;
  const ComponentDef& def_;
  std::vector<std::string>& problems_;
  const std::string& source_;
  std::set<std::string, std::less<>> seen_;  // explicit binds that matched a field
};

}  // namespace

std::unique_ptr<Scene> Engine::Build(const SceneData& data) {
  auto scene = std::make_unique<Scene>();
  scene->name = data.name;
  scene->data = &data;
  // Sized once, before the loop, so the reference n stays valid and a parent can be reached by its
  // index.
  scene->nodes.resize(data.objects.size());
  scene->byName.reserve(data.objects.size());
  for (std::size_t i = 0; i < data.objects.size(); ++i) {
    const ObjectDef& def = data.objects[i];
    Node& n = scene->nodes[i];
    n.def = &def;
    n.parent = def.parent;
    n.rect = def.rect;
    n.activeSelf = def.shown;
    n.survive = def.survive;
    n.picture = def.picture;
    n.label = def.label;
    scene->byName.emplace(def.name, static_cast<int>(i));
    // Children are added in data order, which HitNode relies on when it tries later siblings
    // first.
    if (def.parent >= 0) scene->nodes[def.parent].children.push_back(static_cast<int>(i));
    else scene->roots.push_back(static_cast<int>(i));
  }
  std::vector<std::string> problems;
  for (const ComponentDef& cd : data.components) {
    const ComponentClass* cls = registry_.Find(cd.cls);  // checked when parsed
    auto comp = cls->make();
    comp->engine_ = this;
    comp->self_ = SceneObject{cd.object};
    // A new Binder for each component, because seen_ belongs to one definition.
    Binder binder(*scene, cd, problems, data.source);
    comp->VisitBindings(binder);
    binder.ReportUnused();
    scene->components.push_back(std::move(comp));
  }
  // Thrown only after the last component is bound, so the error carries the problems of them all;
  // the unfinished scene is freed on the way out.
  if (!problems.empty()) throw DataError(std::move(problems));
  return scene;
}

}  // namespace kakera
