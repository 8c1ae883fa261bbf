#include "scenes/TitleManager.h"

namespace kakera {

const HandlerRegistry& TitleManager::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.Add("PushButton_StartGame", &TitleManager::PushButton_StartGame);
    h.Add("LoadGameScene", &TitleManager::LoadGameScene);
    return h;
  }();
  return r;
}

void TitleManager::PushButton_StartGame() {
  SetShown(TitleWhiteOut01, true);
  Schedule("LoadGameScene", 1.5);
}

void TitleManager::LoadGameScene() { LoadScene("GameScene"); }

}  // namespace kakera
