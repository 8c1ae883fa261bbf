#pragma once
#include <string_view>

#include "platform/Component.h"

namespace kakera {

// Both ending scenes lead back to the title: continue keeps the save, restart deletes it.
class EndingBase : public Component {
 public:
  SceneObject ending_Button01, ending_fainalOut;
  ClipTable SE_End{"SE_End"};
  void VisitBindings(BindingVisitor& b) override;

  void PushButton_Continue();
  void LoadTitleScene2();
  void PushButton_Restart();
  void LoadTitleScene();

 protected:
  template <class T>
  static void AddCommon(HandlerRegistry& h) {
    h.AddFn<T>("PushButton_Continue", [](T& c) { c.PushButton_Continue(); });
    h.AddFn<T>("LoadTitleScene2", [](T& c) { c.LoadTitleScene2(); });
    h.AddFn<T>("PushButton_Restart", [](T& c) { c.PushButton_Restart(); });
    h.AddFn<T>("LoadTitleScene", [](T& c) { c.LoadTitleScene(); });
  }
};

class EndingManager : public EndingBase {
 public:
  static constexpr std::string_view kName = "EndingManager";
  static const HandlerRegistry& Handlers();
  static const ComponentClass& StaticClass();
  const ComponentClass& Class() const override { return StaticClass(); }
};

class PerfectEndManager : public EndingBase {
 public:
  static constexpr std::string_view kName = "PerfectEndManager";
  static const HandlerRegistry& Handlers();
  static const ComponentClass& StaticClass();
  const ComponentClass& Class() const override { return StaticClass(); }
};

}  // namespace kakera
