// SPDX-License-Identifier: GPL-3.0-or-later
// The twenty fragments: taking one, the fragment panel rebuilt from the flags, and its two marks.
#include <algorithm>
#include <iterator>

#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

namespace {

using namespace steps;

struct Fragment {
  const char* pickup;  // the handler of the fragment's button
  SceneObject G::*object;
  bool G::*flag;
  SceneObject G::*piece;  // its place on the panel
  AnimationHandle G::*clip;
  double panelAfter;
};

#define FRAG(nn, handler, object, after) \
  { #handler, &G::object, &G::Flog_Kakera##nn, &G::UI_kakeraPiece##nn, &G::AnimKakera##nn##ON, after }
// Row k belongs to fragment k+1, and so does SignNormPiece[k].
const Fragment kFragments[] = {
    FRAG(01, PushButton_Room02Kakera01, cutInAns06_Kakera01, 0.1),
    FRAG(02, PushButton_Room03Kakera02, room03Kakera02, 0.1),
    FRAG(03, PushButton_Room04Kakera03, cutInKakera03_Kakera03, 0.1),
    FRAG(04, PushButton_Room05Kakera04, room05Kakera04, 0.1),
    FRAG(05, PushButton_Room06Kakera05, room06Kakera05, 0.1),
    FRAG(06, PushButton_Room07Kakera06, room07Kakera06, 0.1),
    FRAG(07, PushButton_Room08Kakera07, room08Kakera07, 0.1),
    FRAG(08, PushButton_Room09Kakera08, room09Kakera08, 0.1),
    FRAG(09, PushButton_Room02Kakera09, room02Kakera09, 0.1),
    FRAG(10, PushButton_Room03Kakera10, room03Kakera10, 0.1),
    FRAG(11, PushButton_Room06Kakera11, room06Kakera11, 0.1),
    FRAG(12, PushButton_Room07Kakera12, room07Kakera12, 0.1),
    FRAG(13, PushButton_Room05Kakera13, room05Kakera13, 0.1),
    FRAG(14, PushButton_Room08Kakera14, room08Kakera14, 0.1),
    FRAG(15, PushButton_Room10Kakera15, room10Kakera15, 0.1),
    FRAG(16, PushButton_Room11Kakera16, room11Kakera16, 0.1),
    FRAG(17, PushButton_Room11Kakera17, room11Kakera17, 0.1),
    FRAG(18, PushButton_Room12Kakera18, room12Kakera18, 0.1),
    FRAG(19, PushButton_Room12Kakera19, room12Kakera19, 0.1),
    FRAG(20, PushButton_Room01Kakera20, room01Kakera20, 0.5),
};
#undef FRAG

constexpr std::size_t kEscapeSet = 9;  // fragments 01..09 open the way up

bool AllTaken(const G& g, std::size_t count) {
  return std::all_of(std::begin(kFragments), std::begin(kFragments) + count,
                     [&](const Fragment& f) { return g.*f.flag; });
}

const Step kEscapeMark[] = {Show(&G::UI_kakeraEscape01), Clip(&G::AnimKakeraEscapeOK)};
const Step kPerfectMark[] = {Show(&G::UI_kakeraPerfect01), Clip(&G::AnimKakeraPerfect)};
const StepHandler kMarks[] = {
    {"KakeraEscapeEf01", kEscapeMark},
    {"KakeraPerfectEf01", kPerfectMark},
};

}  // namespace

// A pickup shown again after it was taken (a prop or chain run twice) must not count twice:
// the closing text and the perfect ending need KScore to match the fragments held.
void GameManager::TakeFragment(std::size_t k) {
  const Fragment& f = kFragments[k];
  const bool counted = this->*f.flag;
  SetShown(this->*f.object, false);
  PlayClip(this->*f.clip);
  this->*f.flag = true;
  if (!counted) ++KScore;
  ShowKScore();
  Schedule("PushButton_Kakera01", f.panelAfter);
  SetShown(SignNormPiece[k], true);
}

// The panel is rebuilt from the flags each time, and every taken pickup hidden again.
void GameManager::PushButton_Kakera01() {
  SetShown(itemBG_Black, true);
  SetShown(UI_kakeraBase01, true);
  PlaySe(SE_UI, Ui::View);
  for (const Fragment& f : kFragments)
    if (this->*f.flag) {
      SetShown(this->*f.piece, true);
      SetShown(this->*f.object, false);
    }
  if (!Flog_KakeraEscapeOK && AllTaken(*this, kEscapeSet)) {
    PlaySe(SE_UI, Ui::Fanfare);
    Schedule("KakeraEscapeEf01", 0.7);
    Flog_KakeraEscapeOK = true;
  }
  if (!Flog_KakeraPerfect && AllTaken(*this, std::size(kFragments))) {
    PlaySe(SE_UI, Ui::Pop);
    Schedule("KakeraPerfectEf01", 0.7);
    Flog_KakeraPerfect = true;
  }
}

void RegisterFragmentHandlers(HandlerRegistry& h) {
  for (std::size_t k = 0; k < std::size(kFragments); ++k)
    h.AddFn<G>(kFragments[k].pickup, [k](G& g) { g.TakeFragment(k); });
  h.Add("PushButton_Kakera01", &G::PushButton_Kakera01);
  RegisterStepHandlers(h, kMarks);
}

}  // namespace kakera
