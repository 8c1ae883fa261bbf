// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The music and sound-effect switches (two mixer volumes) and the one-shot sounds that the
// scenes' animation events and controls call. Nothing of it is stored: the switches act on the
// running game only, and a scene starts with the mixer and the switch looks as they are.
#include <string_view>

#include "engine/Component.h"

namespace kakera {

class SoundManager : public ComponentOf<SoundManager> {
 public:
  static constexpr std::string_view kName = "SoundManager";
  static const HandlerRegistry& Handlers();

  ClipTable SE_Title{"SE_Title"};
  ClipTable SE_Tuto{"SE_Tuto"};
  ClipTable SE_Game{"SE_Game"};
  ClipTable SE_End{"SE_End"};
  ClipTable SE_UI{"SE_UI"};
  SceneObject Button_BGM_ON01, Button_BGM_OFF01;
  SceneObject Button_SE_ON01, Button_SE_OFF01;

  void VisitBindings(BindingVisitor& b) override;
  void VisitFields(FieldVisitor& v) override { v.Handle("audioSource", audioSource); }
  void OnSceneStarted() override { audioSource = self(); }
  // Saved, but keeps nothing: its switches act on the running game only.
  void VisitSaved(SaveVisitor&) override {}

  struct Switch;
  struct OneShot;
  void Press(const Switch& row);
  void Play(const OneShot& row);

 private:
  SceneObject audioSource;
};

}  // namespace kakera
