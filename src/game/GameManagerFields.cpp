// SPDX-License-Identifier: GPL-3.0-or-later
// Fields of GameManager as the dump, the script, the scene and the save see them, all from the
// .def lists.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/GameManager.h"
#include "game/Sounds.h"

namespace kakera {

namespace {

// One per fragment flag (Flog_Kakera01 ..): a saved count beyond them is no count the game makes.
constexpr std::int32_t FragmentFlags() {
  constexpr std::string_view kFlags[] = {
#define GM_FLAG(name, saved) #name,
#include "game/GameFlags.def"
  };
  std::int32_t n = 0;
  for (const std::string_view k : kFlags)
    n += k.size() == 13 && k.starts_with("Flog_Kakera") && k[11] >= '0' && k[11] <= '9' && k[12] >= '0' && k[12] <= '9';
  return n;
}
constexpr std::int32_t kMaxKScore = FragmentFlags();

}  // namespace

void GameManager::VisitFields(FieldVisitor& v) {
  v.Int("RoomNo", RoomNo);
  v.Int("KScore", KScore);
#define GM_FLAG(name, saved) v.Bool(#name, name);
#include "game/GameFlags.def"
#define GM_DIAL(nn, images, pictures, slots, handlers, values) v.IntArray("Ans" #nn "buttonNO", Ans##nn##buttonNO);
#include "game/DialLocks.def"
  v.Handle("audioSource", audioSource);
  v.Handle("adm", adm);
#define GM_ANIMATOR(field, object) v.Handle(#field, field.obj);
#define GM_ANIMATION(field, object) v.Handle(#field, field.obj);
#include "game/GameHandles.def"
}

void GameManager::VisitBindings(BindingVisitor& b) {
  // A lock needs one dial image per dial that has both a handler and a value slot, and a
  // picture per value.
#define GM_DIAL(nn, images, pictures, slots, handlers, values)                                     \
  b.Objects("Ans" #nn "button_0", Ans##nn##button_0, (handlers) < (slots) ? (handlers) : (slots)); \
  b.Pictures("Ans" #nn "buttonPicture", Ans##nn##buttonPicture, values);
#include "game/DialLocks.def"
  b.Clips(SE_UI, Ui::kSlots);
  b.Clips(SE_Obj, Sfx::kSlots);
  b.Objects("CI_Setting", CI_Setting, 20);  // the language page at 2, the markers at 10 .. 19
  b.Objects("Hint", Hint, 31);
  b.Objects("hint_Kakera", hint_Kakera, 20);
  b.Objects("SignNormPiece", SignNormPiece, 20);
  b.Object("KakeraValue", KakeraValue);
  b.Setting("storePageUrl", storePageUrl);
  b.Setting("developerPageUrl", developerPageUrl);
  b.Setting("twitterUrl", twitterUrl);
  b.Setting("instagramUrl", instagramUrl);
#define GM_OBJECT(name) b.Object(#name, name);
#include "game/GameObjects.def"
}

void GameManager::VisitSaved(SaveVisitor& v) {
  v.Int32("KScore", KScore, 0, kMaxKScore);
#define GM_FLAG(name, saved) \
  if (saved) v.Bool(#name, name);
#include "game/GameFlags.def"
}

void GameManager::ShowKScore() { SetLabel(KakeraValue, std::to_string(KScore)); }

}  // namespace kakera
