// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title scene: a loading screen, then the logo over a house that cycles through five
// views, and the start button that enters the game scene.
#include <string_view>

#include "engine/Component.h"

namespace kakera {

class TitleManager : public ComponentOf<TitleManager> {
 public:
  static constexpr std::string_view kName = "TitleManager";
  static const HandlerRegistry& Handlers();

  SceneObject LoadingBG01, LoadingMark01;
  SceneObject TitleLogo_Start01;
  SceneObject TitleHouse01_01, TitleHouse01_02, TitleHouse01_03, TitleHouse01_04, TitleHouse01_05;
  SceneObject TitleWhiteOut01;
  SceneObject TitleBGWall01;

  void VisitBindings(BindingVisitor& b) override;
  void OnSceneStarted() override;

  void LoadingOff();
  void TitleON();
  struct HouseStep;
  void House(const HouseStep& step);
  void PushButton_StartGame();
  void LoadGameScene();
};

}  // namespace kakera
