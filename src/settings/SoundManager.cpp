// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SoundManager.h"

#include <iterator>

namespace kakera {

// The on look shows while the sound plays: pressing it silences, pressing the off look
// restores full volume. The log line names the button, not the state reached.
struct SoundManager::Switch {
  const char* handler;
  const char* log;
  // The looks as they are after the press: BGM ON hides the on look and shows the off look.
  bool onLookShown, offLookShown;
  // Pointers to members let one static table serve any SoundManager; Press applies them to its own
  // object.
  SceneObject SoundManager::*onLook;
  SceneObject SoundManager::*offLook;
  const char* param;
  double db;
};

// Maps one handler to a slot of a clip table. Handlers may share a slot: TutorialBookSound01 and
// TutorialBookSound04 both play slot 0 of SE_Tuto.
struct SoundManager::OneShot {
  const char* handler;
  ClipTable SoundManager::*table;
  int slot;
  int second;  // a slot started in the same moment, or -1
};

namespace {

using S = SoundManager;
// Mixer levels in decibels: 0 leaves the sound unchanged, while -80 scales its amplitude to
// 0.0001.
constexpr double kSilent = -80, kFull = 0;

// The ON and OFF rows of a channel name the same looks and mixer parameter with opposite values,
// so one press reverses the other.
const S::Switch kSwitches[] = {
    {"PushButton_BGM_ON", "BGM ON", false, true, &S::Button_BGM_ON01, &S::Button_BGM_OFF01, "BGMVol", kSilent},
    {"PushButton_BGM_OFF", "BGM OFF", true, false, &S::Button_BGM_ON01, &S::Button_BGM_OFF01, "BGMVol", kFull},
    {"PushButton_SE_ON", "SE ON", false, true, &S::Button_SE_ON01, &S::Button_SE_OFF01, "SEVol", kSilent},
    {"PushButton_SE_OFF", "SE OFF", true, false, &S::Button_SE_ON01, &S::Button_SE_OFF01, "SEVol", kFull},
};

const S::OneShot kOneShots[] = {
    {"TarvinLogo01", &S::SE_Title, 0, -1},        {"TutorialBookSound01", &S::SE_Tuto, 0, -1},
    {"TutorialBookSound02", &S::SE_Tuto, 1, -1},  {"TutorialBookSound03", &S::SE_Tuto, 2, -1},
    {"TutorialBookSound04", &S::SE_Tuto, 0, -1},  {"TutorialCharaSound01", &S::SE_Tuto, 0, -1},
    {"TutorialCharaSound02", &S::SE_Tuto, 1, -1}, {"TutorialCharaSound03", &S::SE_Tuto, 0, 1},
    {"TutorialCharaSound04", &S::SE_Tuto, 2, -1}, {"TutorialCharaSound05", &S::SE_Tuto, 3, -1},
    {"CutIn_UnlockSound01", &S::SE_Game, 0, -1},  {"Room08_Jump01", &S::SE_Game, 0, -1},
    {"Room09_DrinkWater01", &S::SE_Game, 0, -1},  {"Room09_WaterSpray01", &S::SE_Game, 1, -1},
    {"Room09_Champagne01", &S::SE_Game, 0, -1},   {"OutSide_Eat01", &S::SE_Game, 0, -1},
    {"ClearCharaWalk01", &S::SE_End, 0, -1},      {"EndText01", &S::SE_End, 0, -1},
    {"EndCharaZipper01", &S::SE_End, 0, -1},      {"EndCharaHood01", &S::SE_End, 1, -1},
    {"EndCharaClothes01", &S::SE_End, 2, -1},     {"FireWork_SE01", &S::SE_End, 1, -1},
};

}  // namespace

const HandlerRegistry& SoundManager::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    // The handler keeps a copy of the index and finds its row when called; the table is static, so
    // the index stays valid.
    for (std::size_t i = 0; i < std::size(kSwitches); ++i)
      h.AddFn<SoundManager>(kSwitches[i].handler, [i](SoundManager& c) { c.Press(kSwitches[i]); });
    for (std::size_t i = 0; i < std::size(kOneShots); ++i)
      h.AddFn<SoundManager>(kOneShots[i].handler, [i](SoundManager& c) { c.Play(kOneShots[i]); });
    return h;
  }();
  return r;
}

void SoundManager::VisitBindings(BindingVisitor& b) {
  // A scene fills only the tables whose sounds it uses, and has the switches only where it
  // shows them.
  for (ClipTable* t : {&SE_Title, &SE_Tuto, &SE_Game, &SE_End, &SE_UI}) b.Clips(*t);
  // Any of the four looks may be left unbound, which is why Press tests each one before using it.
  b.Object("Button_BGM_ON01", Button_BGM_ON01, Need::Optional);
  b.Object("Button_BGM_OFF01", Button_BGM_OFF01, Need::Optional);
  b.Object("Button_SE_ON01", Button_SE_ON01, Need::Optional);
  b.Object("Button_SE_OFF01", Button_SE_OFF01, Need::Optional);
}

// Starts the click before changing the volume. The mixer is set even where the scene has no looks
// to swap.
void SoundManager::Press(const Switch& row) {
  PlaySe(SE_UI, 0);
  LogInfo(row.log);
  if (SceneObject on = this->*row.onLook) SetShown(on, row.onLookShown);
  if (SceneObject off = this->*row.offLook) SetShown(off, row.offLookShown);
  SetMixer(row.param, row.db);
}

void SoundManager::Play(const OneShot& row) {
  PlaySe(this->*row.table, row.slot);
  // Slot 0 is a valid second sound, so only a negative number means none. TutorialCharaSound03 has
  // 0 and 1, and both start in this one call.
  if (row.second >= 0) PlaySe(this->*row.table, row.second);
}

}  // namespace kakera
