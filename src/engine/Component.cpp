// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Component.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Errors.h"

namespace kakera {

// engine_ is null while a component's constructor runs, so neither this nor the other forwarding
// operations below may be called from one.
void Component::SetShown(SceneObject obj, bool shown) { engine_->SetShown(obj, shown); }
// The handle is tested first, so an invalid one answers false and never indexes nodes.
bool Component::IsShown(SceneObject obj) const { return obj && engine_->scene().nodes[obj.id].activeSelf; }
void Component::PlaySe(const ClipTable& table, int slot) { engine_->PlaySe(*this, table, slot); }
void Component::Schedule(std::string_view handler, double seconds) { engine_->Schedule(*this, handler, seconds); }
void Component::FireTrigger(AnimatorHandle animator, std::string_view trigger) {
  engine_->FireTrigger(animator, trigger);
}
void Component::PlayClip(AnimationHandle animation) { engine_->PlayClip(animation); }
void Component::MovePanel(SceneObject panel, double x, double y) { engine_->MovePanel(panel, x, y); }
void Component::SetPicture(SceneObject image, const Picture& picture) { engine_->SetPicture(image, picture); }
void Component::SetLabel(SceneObject label, std::string_view text) { engine_->SetLabel(label, text); }
void Component::LoadScene(std::string_view name) { engine_->LoadScene(name); }
void Component::OpenUrl(std::string_view address) { engine_->OpenUrl(address); }
// The window's log sink drops "info" lines unless the run is verbose; "error" lines get through.
void Component::LogInfo(std::string_view text) { engine_->Log("info", text); }
void Component::LogError(std::string_view text) { engine_->Log("error", text); }
void Component::SetMixer(std::string_view param, double db) { engine_->SetMixer(param, db); }
void Component::KeepAcrossScenes() { engine_->KeepAcrossScenes(*this); }

SceneObject Component::Find(std::string_view name) const { return SceneObject{engine_->scene().Find(name)}; }
Micros Component::Now() const { return engine_->scene().now; }

// Scans the scene's components in order and returns the first match. The class name must be equal,
// so asking for a base class does not find a derived one. The pointer is borrowed: the scene keeps
// ownership.
Component* Component::FindComponentOn(SceneObject obj, std::string_view cls) const {
  if (!obj) return nullptr;
  for (const auto& c : engine_->scene().components)
    if (c->self_ == obj && c->ClassName() == cls) return c.get();
  return nullptr;
}

void ComponentRegistry::Add(const ComponentClass& cls) {
  // The map keeps the address of cls, not a copy, so cls must outlive the registry; the static in
  // StaticClass does. A duplicate name leaves the earlier entry in place and throws.
  if (!map_.emplace(cls.name, &cls).second) throw LogicError("component class registered twice: " + cls.name);
}

std::vector<const ComponentClass*> ComponentRegistry::All() const {
  std::vector<const ComponentClass*> all;
  for (const auto& [name, cls] : map_) all.push_back(cls);
  // An unordered_map has no dependable order, so sorting by name gives callers the same list each
  // time.
  std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return all;
}

const ComponentClass* ComponentRegistry::Find(std::string_view name) const {
  // Looks up by string_view directly, without building a std::string key.
  auto it = map_.find(name);
  return it == map_.end() ? nullptr : it->second;
}

}  // namespace kakera
