#include "scenes/EndingManager.h"

#include "platform/Engine.h"
#include "platform/SaveService.h"

namespace kakera {

void EndingBase::VisitBindings(BindingVisitor& b) {
  b.Object("ending_Button01", ending_Button01);
  b.Object("ending_fainalOut", ending_fainalOut);
  b.Clips(SE_End, 1);
}

void EndingBase::PushButton_Continue() {
  PlaySe(SE_End, 0);
  SetShown(ending_fainalOut, true);
  Schedule("LoadTitleScene2", 2.5);
}

void EndingBase::LoadTitleScene2() { LoadScene("TitleScene"); }

void EndingBase::PushButton_Restart() {
  PlaySe(SE_End, 0);
  SetShown(ending_Button01, false);
  SaveService::DeleteSaveFileOf(engine());
  SetShown(ending_fainalOut, true);
  Schedule("LoadTitleScene", 3);
}

void EndingBase::LoadTitleScene() { LoadScene("TitleScene"); }

const HandlerRegistry& EndingManager::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    AddCommon<EndingManager>(h);
    return h;
  }();
  return r;
}

const ComponentClass& EndingManager::StaticClass() {
  static const ComponentClass cls{std::string(kName), [] { return std::make_unique<EndingManager>(); }, &Handlers()};
  return cls;
}

const HandlerRegistry& PerfectEndManager::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    AddCommon<PerfectEndManager>(h);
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
