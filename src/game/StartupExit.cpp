// SPDX-License-Identifier: GPL-3.0-or-later
// Scene start, the rebuild of the item bar, the opening fade, and the ways out of the scene.
#include <algorithm>

#include "ads/AdMobReward.h"
#include "engine/Engine.h"
#include "engine/Errors.h"
#include "game/GameManager.h"
#include "game/GameRegistry.h"
#include "game/Sounds.h"
#include "services/SaveService.h"

namespace kakera {

void GameManager::OnSceneStart() {
  RoomNo = ROOM01;
  Flog_Room01 = true;
}

void GameManager::OnSceneStarted() {
  audioSource = self();
  anim = AnimatorOf(panelRooms);
  adm = Find("AdMobManager");
  admscript = FindComponent<AdMobReward>(adm);
  if (!admscript) throw DataError({"GameScene: needs an object 'AdMobManager' carrying AdMobReward"});
#define GM_ANIMATOR(field, object) field = AnimatorOf(object);
#define GM_ANIMATION(field, object) field = AnimationOf(object);
#include "game/GameHandles.def"
  ShowKScore();
  Schedule("ItemReturn01", 0.1);
  Schedule("BlackInOff", 1.5);
}

void GameManager::ItemReturn01() {
  // Items 01..08 only: item 09 and the friend slots keep their restored scene state.
  const SceneObject GameManager::*slots[][2] = {
      {&GameManager::icon_Item01_0, &GameManager::icon_Item01_1},
      {&GameManager::icon_Item02_0, &GameManager::icon_Item02_1},
      {&GameManager::icon_Item03_0, &GameManager::icon_Item03_1},
      {&GameManager::icon_Item04_0, &GameManager::icon_Item04_1},
      {&GameManager::icon_Item05_0, &GameManager::icon_Item05_1},
      {&GameManager::icon_Item06_0, &GameManager::icon_Item06_1},
      {&GameManager::icon_Item07_0, &GameManager::icon_Item07_1},
      {&GameManager::icon_Item08_0, &GameManager::icon_Item08_1},
  };
  const bool held[] = {Flog_Item01, Flog_Item02, Flog_Item03, Flog_Item04,
                       Flog_Item05, Flog_Item06, Flog_Item07, Flog_Item08};
  for (std::size_t i = 0; i < std::size(slots); ++i) {
    SetShown(this->*slots[i][0], !held[i]);
    SetShown(this->*slots[i][1], held[i]);
  }
}

void GameManager::BlackInOff() {
  if (Flog_Tutorial02) {
    SetShown(moveButtonRoom01, true);
    SetShown(upperUI, true);
  }
  SetShown(whiteIn01, false);
}

void GameManager::SaveProgressNow() {
  if (SaveService* s = SaveService::InScene(engine())) s->SaveProgressNow();
  else LogError("GameManager: no SaveService in the scene");
}

void GameManager::DeleteSaveFile() {
  if (SaveService* s = SaveService::InScene(engine())) s->DeleteSaveFile();
  else LogError("GameManager: no SaveService in the scene");
}

void GameManager::PushButton_GotoTitle() {
  PlaySe(SE_UI, Ui::Click);
  Schedule("LoadTitle01", 2);
  SetShown(blackOut01, true);
  Schedule("AutoSave00", 0.01);
}

// A save taken while a chain still runs would hold its first half only, and no step would ever
// bring the rest back. So under the black cover the save waits for the chains to end, and the
// title waits for the save. With nothing running both keep their times (0.01 s and 2 s).
Micros GameManager::ChainEnd() const {
  Micros end = -1;
  for (const PendingStep& p : engine().scene().scheduler.Unordered())
    if (p.comp == this && p.handler->name != "AutoSave00" && p.handler->name != "LoadTitle01")
      end = std::max(end, p.due);
  return end;
}

void GameManager::AutoSave00() {
  // Look again just after the last pending step: it may have started more.
  if (Micros end = ChainEnd(); end >= 0) return Schedule("AutoSave00", ToSeconds(end - Now()) + 0.01);
  SaveProgressNow();
}

// Quitting keeps the progress as going back to the title does. The front ends let running steps
// finish first; a chain still running then would be saved half done, so the last save stays.
void GameManager::OnQuit() {
  if (ChainEnd() >= 0) {
    engine().Log("warning", "GameManager: a chain still runs at quit; progress since the last save is not kept");
    return;
  }
  SaveProgressNow();
}

void GameManager::LoadTitle01() {
  for (const PendingStep& p : engine().scene().scheduler.Unordered())
    if (p.comp == this && p.handler->name == "AutoSave00") return Schedule("LoadTitle01", 0.1);
  LoadScene("TitleScene");
}

void GameManager::PushButton_Restart() {
  PlaySe(SE_UI, Ui::Click);
  SetShown(RestartCHeck_Base01, true);
}

void GameManager::PushButton_RestartCheck() {
  DeleteSaveFile();
  SetShown(blackOut01, true);
  PlaySe(SE_UI, Ui::Click);
  Schedule("Restert01", 2);
  DeleteSaveFile();
}

void GameManager::Restert01() {
  DeleteSaveFile();
  LoadScene("TitleScene");
}

void GameManager::SceneLoad01() { LoadScene(Flog_PerfectEnd ? "PerfectEndScene" : "EndScene"); }

void RegisterStartupHandlers(HandlerRegistry& h) {
  h.Add("ItemReturn01", &GameManager::ItemReturn01);
  h.Add("BlackInOff", &GameManager::BlackInOff);
  h.Add("PushButton_GotoTitle", &GameManager::PushButton_GotoTitle);
  h.Add("AutoSave00", &GameManager::AutoSave00);
  h.Add("LoadTitle01", &GameManager::LoadTitle01);
  h.Add("PushButton_Restart", &GameManager::PushButton_Restart);
  h.Add("PushButton_RestartCheck", &GameManager::PushButton_RestartCheck);
  h.Add("Restert01", &GameManager::Restert01);
  h.Add("SceneLoad01", &GameManager::SceneLoad01);
}

}  // namespace kakera
