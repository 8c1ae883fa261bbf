// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The single controller of the game scene: the state of a play-through and every handler of
// the rooms, locks, items, friends, fragments and hints. One source file per area.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace kakera {

class AdMobReward;
struct Step;

class GameManager : public ComponentOf<GameManager> {
 public:
  static constexpr std::string_view kName = "GameManager";
  static const HandlerRegistry& Handlers();

  // Location ids.
  static constexpr int ROOM01 = 1, ROOM02 = 2, ROOM03 = 3, ROOM04 = 4, ROOM05 = 5, ROOM06 = 6, ROOM07 = 7, ROOM08 = 8,
                       ROOM09 = 9, ROOM10 = 10, ROOM11 = 11, ROOM12 = 12;
  static constexpr int OUTSR1 = 13, OUTSR2 = 14, OUTSR3 = 15, OUTSL1 = 16, OUTSL2 = 17, OUTSL3 = 18;
  static constexpr int OUTST1 = 19, OUTST2 = 20;
  // Dial values.
  static constexpr int NO_0 = 0, NO_1 = 1, NO_2 = 2, NO_3 = 3, NO_4 = 4, NO_5 = 5, NO_6 = 6, NO_7 = 7, NO_8 = 8,
                       NO_9 = 9;

  // Counters (kept public so the tests reach them by name).
  int RoomNo = 0;
  int KScore = 0;

#define GM_FLAG(name, saved) bool name = false;
#include "game/GameFlags.def"

#define GM_DIAL(nn, images, pictures, slots, handlers, values)                   \
  std::vector<SceneObject> Ans##nn##button_0 = std::vector<SceneObject>(images); \
  std::vector<Picture> Ans##nn##buttonPicture = std::vector<Picture>(pictures);  \
  std::vector<int> Ans##nn##buttonNO = std::vector<int>(slots, 0);
#include "game/DialLocks.def"

  ClipTable SE_UI{"SE_UI"};
  ClipTable SE_Obj{"SE_Obj"};
  std::vector<SceneObject> CI_Setting, Hint, hint_Kakera, SignNormPiece;
  SceneObject KakeraValue;
  // Outside pages linked from the menu (settings of the scene).
  std::string storePageUrl, developerPageUrl, twitterUrl, instagramUrl;

#define GM_OBJECT(name) SceneObject name;
#include "game/GameObjects.def"

  // Fetched when the scene has started.
  SceneObject audioSource;
  SceneObject adm;
  AdMobReward* admscript = nullptr;
#define GM_ANIMATOR(field, object) AnimatorHandle field;
#define GM_ANIMATION(field, object) AnimationHandle field;
#include "game/GameHandles.def"

  void VisitFields(FieldVisitor& v) override;
  void VisitBindings(BindingVisitor& b) override;
  void VisitSaved(SaveVisitor& v) override;  // KScore, then every saved flag of GameFlags.def
  void OnSceneStart() override;
  void OnSceneStarted() override;
  void Update() override;  // the rewarded-hint check (Hints.cpp)
  void OnQuit() override;  // the quit save (StartupExit.cpp)

  // Start-up and exits.
  void ItemReturn01();
  void BlackInOff();
  void PushButton_GotoTitle();
  void AutoSave00();
  Micros ChainEnd() const;  // due time of the last pending step of a chain, or -1
  void LoadTitle01();
  void PushButton_Restart();
  void PushButton_RestartCheck();
  void Restert01();
  void SceneLoad01();

  // Navigation.
  void DisplayRoom();
  void DisplayRoof();  // locations 19 and 20, after the panel has moved (Escape.cpp)
  void StartMove(int row);
  void FinishMove(int row);
  bool MoveRunning() const;  // a move's follow-up is pending

  // The one-line trigger methods (SetAnimationTrigger...) are table rows calling this.
  void FireOn(AnimatorHandle h, const std::string& trigger) { FireTrigger(h, trigger); }

  // The save service of the scene.
  void SaveProgressNow();
  void DeleteSaveFile();

  void ShowKScore();

  // Plays a step list in order (see game/Steps.h).
  void Run(std::span<const Step> steps);

  // Dial locks.
  void PressDial(int lock, int dial);
  void ChangeDial(int lock, int buttonNo);
  void ConfirmAnswer(int answer);

  // Fragments (Fragments.cpp): k is the row of the fragment, 0 .. 19.
  void TakeFragment(std::size_t k);
  void PushButton_Kakera01();

  // Hints (Hints.cpp): row is the request's place in the order of the 56 request flags.
  void RequestHint(std::size_t row);
  void CI_HintOpen01();
  void BlackInOff01();
  void ClearHintRequests();

  // Menu and overlays (Overlays.cpp).
  void PushButtonClear();
  void SetSettingPart(std::size_t part, bool shown);
  void MarkLanguage(std::size_t language);
  void OpenLink(const std::string& address);
};

}  // namespace kakera
