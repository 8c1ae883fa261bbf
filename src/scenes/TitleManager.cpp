// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/TitleManager.h"

#include <iterator>

namespace kakera {

// Runs the title scene as a chain of named, delayed handlers that show or hide scene objects and
// schedule what follows. Two timers set at scene start remove the loading screen after 6 s and
// bring up the logo with the first house view after 8 s. From then on a table-driven handler walks
// the five views in a ring, each row naming its successor. The start button shows the white-out
// and, 1.5 s later, loads the game scene; it does not stop the ring.
struct TitleManager::HouseStep {
  const char* handler;
  SceneObject TitleManager::*hide;
  SceneObject TitleManager::*show;
  const char* next;
  double after;
};

namespace {

using T = TitleManager;

// View 1 stays 5 s, views 2 to 4 stay 6 s, view 5 stays 5 s: a cycle of 28 s.
const T::HouseStep kHouseSteps[] = {
    {"House02ON", &T::TitleHouse01_01, &T::TitleHouse01_02, "House03ON", 6},
    {"House03ON", &T::TitleHouse01_02, &T::TitleHouse01_03, "House04ON", 6},
    {"House04ON", &T::TitleHouse01_03, &T::TitleHouse01_04, "House05ON", 6},
    {"House05ON", &T::TitleHouse01_04, &T::TitleHouse01_05, "House01ON", 5},
    {"House01ON", &T::TitleHouse01_05, &T::TitleHouse01_01, "House02ON", 5},
};

}  // namespace

const HandlerRegistry& TitleManager::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.Add("LoadingOff", &TitleManager::LoadingOff);
    h.Add("TitleON", &TitleManager::TitleON);
    // The lambda keeps a reference to its row, which stays valid because the table has static
    // storage.
    for (const HouseStep& s : kHouseSteps) h.AddFn<TitleManager>(s.handler, [&s](TitleManager& c) { c.House(s); });
    h.Add("PushButton_StartGame", &TitleManager::PushButton_StartGame);
    h.Add("LoadGameScene", &TitleManager::LoadGameScene);
    return h;
  }();
  return r;
}

void TitleManager::VisitBindings(BindingVisitor& b) {
  b.Object("LoadingBG01", LoadingBG01);
  b.Object("LoadingMark01", LoadingMark01);
  b.Object("TitleLogo_Start01", TitleLogo_Start01);
  b.Object("TitleHouse01_01", TitleHouse01_01);
  b.Object("TitleHouse01_02", TitleHouse01_02);
  b.Object("TitleHouse01_03", TitleHouse01_03);
  b.Object("TitleHouse01_04", TitleHouse01_04);
  b.Object("TitleHouse01_05", TitleHouse01_05);
  b.Object("TitleWhiteOut01", TitleWhiteOut01);
  b.Object("TitleBGWall01", TitleBGWall01);
}

void TitleManager::OnSceneStarted() {
  Schedule("LoadingOff", 6);
  Schedule("TitleON", 8);
}

void TitleManager::LoadingOff() {
  SetShown(LoadingBG01, false);
  SetShown(LoadingMark01, false);
}

void TitleManager::TitleON() {
  SetShown(TitleLogo_Start01, true);
  SetShown(TitleHouse01_01, true);
  // Starts the ring at its first row, the one that hides view 1, 8 + 5 = 13 s after the scene
  // start.
  Schedule("House02ON", 5);
}

void TitleManager::House(const HouseStep& step) {
  SetShown(this->*step.hide, false);
  SetShown(this->*step.show, true);
  Schedule(step.next, step.after);
}

void TitleManager::PushButton_StartGame() {
  SetShown(TitleWhiteOut01, true);
  Schedule("LoadGameScene", 1.5);
}

// The front end frees what the old scene used once the load is done.
void TitleManager::LoadGameScene() { LoadScene("GameScene"); }

}  // namespace kakera
