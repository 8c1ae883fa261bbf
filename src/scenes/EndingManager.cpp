// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/EndingManager.h"

#include "engine/Engine.h"
#include "services/SaveService.h"

namespace kakera {

void EndingBase::VisitBindings(BindingVisitor& b) {
  b.Object("endingText01", endingText01);
  b.Object("endingText02", endingText02);
  b.Object("endingText03", endingText03);
  // The subclass adds its own objects here; the base version adds none.
  BindExtra(b);
  b.Object("ending_Button01", ending_Button01);
  b.Object("ending_ContinueButton01", ending_ContinueButton01);
  b.Object("ending_RestartButton01", ending_RestartButton01);
  b.Object("ending_ReviewButton01", ending_ReviewButton01);
  b.Object("ending_whiteIn", ending_whiteIn);
  b.Object("ending_fainalOut", ending_fainalOut);
  b.Clips(SE_End, 1);
  b.Setting("storePageUrl", storePageUrl_);
}

// Sets up the whole timeline at once: texts at 1, 2.5 and 4, the white cover off at 1.5, the
// buttons at 6. The names are those registered in AddCommon, so renaming a handler means changing
// both places.
void EndingBase::OnSceneStarted() {
  audioSource = self();
  Schedule("WhiteIn_Off", 1.5);
  Schedule("EndingText01", 1);
  Schedule("EndingText02", 2.5);
  Schedule("EndingText03", 4);
  Schedule("EndingButton01", 6);
  ScheduleExtra();
}

void EndingBase::EndingButton01() {
  SetShown(ending_ContinueButton01, true);
  SetShown(ending_ReviewButton01, true);
}

// The save stays: the next game resumes from the save made at the climb in room 9.
void EndingBase::PushButton_Continue() {
  PlaySe(SE_End, 0);
  SetShown(ending_fainalOut, true);
  // The delay leaves ending_fainalOut on show before the scene changes.
  Schedule("LoadTitleScene2", 2.5);
}

void EndingBase::LoadTitleScene2() { LoadScene("TitleScene"); }

void EndingBase::PushButton_Restart() {
  PlaySe(SE_End, 0);
  SetShown(ending_Button01, false);
  // Deletes at once, without asking, so the save is already gone when TitleScene loads after the
  // delay.
  SaveService::DeleteSaveFileOf(engine());
  SetShown(ending_fainalOut, true);
  Schedule("LoadTitleScene", 3);
}

// Same target as LoadTitleScene2; the two differ in the button that schedules them.
void EndingBase::LoadTitleScene() { LoadScene("TitleScene"); }

void EndingBase::PushButton_Review() {
  PlaySe(SE_End, 0);
  OpenUrl(storePageUrl_);
}

void PerfectEndManager::BindExtra(BindingVisitor& b) {
  b.Object("fireworks01", fireworks01);
  b.Object("fireworks02", fireworks02);
  b.Object("fireworks03", fireworks03);
}

// The second and third fireworks fall together with the second and third texts, at 2.5 and 4.
void PerfectEndManager::ScheduleExtra() {
  Schedule("FireWork01ON", 2);
  Schedule("FireWork02ON", 2.5);
  Schedule("FireWork03ON", 4);
}

// The table is built on first use and lives until the program ends, so the reference stays valid.
const HandlerRegistry& EndingManager::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    AddCommon<EndingManager>(h);
    return h;
  }();
  return r;
}

// Keeps the address of the table from Handlers(), which is possible because that table is a static
// too.
const ComponentClass& EndingManager::StaticClass() {
  static const ComponentClass cls{std::string(kName), [] { return std::make_unique<EndingManager>(); }, &Handlers()};
  return cls;
}

const HandlerRegistry& PerfectEndManager::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    AddCommon<PerfectEndManager>(h);
    // These three names match the ones ScheduleExtra uses; they come on top of the common
    // handlers.
    h.AddFn<PerfectEndManager>("FireWork01ON", [](PerfectEndManager& c) { c.FireWork01ON(); });
    h.AddFn<PerfectEndManager>("FireWork02ON", [](PerfectEndManager& c) { c.FireWork02ON(); });
    h.AddFn<PerfectEndManager>("FireWork03ON", [](PerfectEndManager& c) { c.FireWork03ON(); });
    return h;
  }();
  return r;
}

const ComponentClass& PerfectEndManager::StaticClass() {
  static const ComponentClass cls{std::string(kName), [] { return std::make_unique<PerfectEndManager>(); },
                                  &Handlers()};
  return cls;
}

}  // namespace kakera
