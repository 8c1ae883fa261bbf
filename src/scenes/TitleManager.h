#pragma once
#include <string_view>

#include "platform/Component.h"

namespace kakera {

// The title scene: its start button leads into the game scene.
class TitleManager : public ComponentOf<TitleManager> {
 public:
  static constexpr std::string_view kName = "TitleManager";
  static const HandlerRegistry& Handlers();

  SceneObject TitleWhiteOut01;
  void VisitBindings(BindingVisitor& b) override { b.Object("TitleWhiteOut01", TitleWhiteOut01); }

  void PushButton_StartGame();
  void LoadGameScene();
};

}  // namespace kakera
