// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Fields.h"
#include "engine/Handles.h"
#include "engine/Handlers.h"
#include "engine/Time.h"

namespace kakera {

class Component;
class Engine;
class Scene;

struct ComponentClass {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  const HandlerRegistry* handlers;
  bool saved = false;  // the class lists values for the progress save (VisitSaved)
};

// Base of every game component. The engine calls the four lifecycle steps (plus the restore
// step between the first two) and named handlers; the protected scene operations are the only
// way a component reaches the engine.
class Component {
 public:
  virtual ~Component() = default;
  virtual const ComponentClass& Class() const = 0;

  virtual void OnSceneStart() {}    // start of scene, before any save is put back
  virtual void OnRestore() {}       // the save service puts saved values back here
  virtual void OnSceneStarted() {}  // scene has started
  virtual void Update() {}          // once per frame
  virtual void OnQuit() {}          // application quit

  virtual void VisitFields(FieldVisitor&) {}
  virtual void VisitBindings(BindingVisitor&) {}
  virtual void VisitSaved(SaveVisitor&) {}

  const std::string& ClassName() const { return Class().name; }
  SceneObject self() const { return self_; }

 protected:
  void SetShown(SceneObject obj, bool shown);
  bool IsShown(SceneObject obj) const;  // activeSelf
  void PlaySe(const ClipTable& table, int slot);
  void Schedule(std::string_view handler, double seconds);
  void FireTrigger(AnimatorHandle animator, std::string_view trigger);
  void PlayClip(AnimationHandle animation);
  void MovePanel(SceneObject panel, double x, double y);
  void SetPicture(SceneObject image, const Picture& picture);
  void SetLabel(SceneObject label, std::string_view text);
  void LoadScene(std::string_view name);
  void OpenUrl(std::string_view address);
  void LogInfo(std::string_view text);
  void LogError(std::string_view text);
  void SetMixer(std::string_view param, double db);
  void KeepAcrossScenes();  // this component's object survives scene changes

  SceneObject Find(std::string_view name) const;  // invalid handle when absent
  AnimatorHandle AnimatorOf(SceneObject obj) const { return AnimatorHandle{obj}; }
  AnimationHandle AnimationOf(SceneObject obj) const { return AnimationHandle{obj}; }
  template <class T>
  T* FindComponent(SceneObject obj) const {
    return dynamic_cast<T*>(FindComponentOn(obj, T::StaticClass().name));
  }
  Micros Now() const;
  Engine& engine() const { return *engine_; }

 private:
  friend class Engine;
  friend class Scene;
  Component* FindComponentOn(SceneObject obj, std::string_view cls) const;
  Engine* engine_ = nullptr;
  SceneObject self_;
};

// CRTP helper: T supplies static `Handlers()` and a static `kName`.
template <class T>
class ComponentOf : public Component {
 public:
  static const ComponentClass& StaticClass() {
    // A class that declares its own VisitSaved, even an empty one, takes part in the save.
    static const ComponentClass cls{std::string(T::kName), [] { return std::make_unique<T>(); }, &T::Handlers(),
                                    !std::is_same_v<decltype(&T::VisitSaved), void (Component::*)(SaveVisitor&)>};
    return cls;
  }
  const ComponentClass& Class() const override { return StaticClass(); }
};

// The component classes a scene may name.
class ComponentRegistry {
 public:
  void Add(const ComponentClass& cls);
  template <class T>
  void Add() {
    Add(T::StaticClass());
  }
  const ComponentClass* Find(std::string_view name) const;
  std::vector<const ComponentClass*> All() const;

 private:
  std::unordered_map<std::string, const ComponentClass*, StringHash, std::equal_to<>> map_;
};

}  // namespace kakera
