// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two ending scenes: three closing lines one after another (and, for the perfect ending,
// three fireworks), then continue (title, save kept), restart (title, save deleted) and review.
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace kakera {

// Holds the flow both endings share. A subclass supplies its own class data and can add objects
// and timed steps through BindExtra and ScheduleExtra.
class EndingBase : public Component {
 public:
  // Each object is passed to the visitor by name in VisitBindings, so a new one needs a line there
  // as well.
  SceneObject endingText01, endingText02, endingText03;
  SceneObject ending_Button01, ending_ContinueButton01, ending_RestartButton01, ending_ReviewButton01;
  SceneObject ending_whiteIn, ending_fainalOut;
  ClipTable SE_End{"SE_End"};

  void VisitBindings(BindingVisitor& b) override;
  // The handle is set to the component's own object in OnSceneStarted.
  void VisitFields(FieldVisitor& v) override { v.Handle("audioSource", audioSource); }
  void OnSceneStarted() override;

  // This and the next four methods are the timed steps that OnSceneStarted schedules.
  void WhiteIn_Off() { SetShown(ending_whiteIn, false); }
  void EndingText01() { SetShown(endingText01, true); }
  void EndingText02() { SetShown(endingText02, true); }
  void EndingText03() { SetShown(endingText03, true); }
  void EndingButton01();
  void PushButton_Continue();
  void LoadTitleScene2();
  void PushButton_Restart();
  void LoadTitleScene();
  void PushButton_Review();
  // Does nothing but is still registered in AddCommon, so a scene call that names it resolves;
  // ParseCall refuses unknown handlers.
  void StarRating() {}

 protected:
  // Both hooks are empty by default, so an ending without extras overrides neither.
  virtual void BindExtra(BindingVisitor&) {}
  virtual void ScheduleExtra() {}
  // T is the concrete class, so each subclass fills its own table with functions that take its own
  // type. A new handler of EndingBase must be added here to be found by name in both endings.
  template <class T>
  static void AddCommon(HandlerRegistry& h) {
    h.AddFn<T>("WhiteIn_Off", [](T& c) { c.WhiteIn_Off(); });
    h.AddFn<T>("EndingText01", [](T& c) { c.EndingText01(); });
    h.AddFn<T>("EndingText02", [](T& c) { c.EndingText02(); });
    h.AddFn<T>("EndingText03", [](T& c) { c.EndingText03(); });
    h.AddFn<T>("EndingButton01", [](T& c) { c.EndingButton01(); });
    h.AddFn<T>("PushButton_Continue", [](T& c) { c.PushButton_Continue(); });
    h.AddFn<T>("LoadTitleScene2", [](T& c) { c.LoadTitleScene2(); });
    h.AddFn<T>("PushButton_Restart", [](T& c) { c.PushButton_Restart(); });
    h.AddFn<T>("LoadTitleScene", [](T& c) { c.LoadTitleScene(); });
    h.AddFn<T>("PushButton_Review", [](T& c) { c.PushButton_Review(); });
    h.AddFn<T>("StarRating", [](T& c) { c.StarRating(); });
  }

 private:
  SceneObject audioSource;
  // Comes from the "storePageUrl" setting in VisitBindings and is opened by PushButton_Review.
  std::string storePageUrl_;
};

// Uses the shared flow unchanged and adds only its name, handler table and class data.
class EndingManager : public EndingBase {
 public:
  static constexpr std::string_view kName = "EndingManager";
  static const HandlerRegistry& Handlers();
  static const ComponentClass& StaticClass();
  const ComponentClass& Class() const override { return StaticClass(); }
};

// Adds three fireworks, each of which needs a binding, a scheduled time and a registered handler.
class PerfectEndManager : public EndingBase {
 public:
  static constexpr std::string_view kName = "PerfectEndManager";
  static const HandlerRegistry& Handlers();
  static const ComponentClass& StaticClass();
  const ComponentClass& Class() const override { return StaticClass(); }

  SceneObject fireworks01, fireworks02, fireworks03;
  void FireWork01ON() { SetShown(fireworks01, true); }
  void FireWork02ON() { SetShown(fireworks02, true); }
  void FireWork03ON() { SetShown(fireworks03, true); }

 protected:
  void BindExtra(BindingVisitor& b) override;
  void ScheduleExtra() override;
};

}  // namespace kakera
