// SPDX-License-Identifier: GPL-3.0-or-later
// The thirty dial locks: one routine for every dial press, one row per lock and per answer.
#include <string>

#include "game/GameManager.h"
#include "game/Sounds.h"
#include "game/GameRegistry.h"

namespace kakera {

namespace {

using G = GameManager;
using Obj = SceneObject G::*;

struct Lock {
  int handlers;  // PushButton_AnsN_1 .. _handlers
  int values;    // values per dial
  std::vector<int> G::*dials;
  std::vector<SceneObject> G::*images;
  std::vector<Picture> G::*pictures;
};

// A combination on consecutive dials and the two timed steps that confirm it.
struct Answer {
  int lock;  // 1-based
  int first;
  std::array<int, 4> want;  // -1 ends the combination
  const char* confirm;
  const char* consequence;
  double d1, d2;
  Obj indicator, indicator2;
  bool G::*spent;  // the answer is off while this flag is set (lock 23's items)
};

#define GM_DIAL(nn, images, pictures, slots, handlers, values) \
  {handlers, values, &G::Ans##nn##buttonNO, &G::Ans##nn##button_0, &G::Ans##nn##buttonPicture},
const Lock kLocks[] = {
#include "game/DialLocks.def"
};
// The click of a dial press, lock by lock.
const int kClicks[] = {
    Ui::DialTurn,  Ui::DialTurn,   Ui::DialClick,  Ui::DialClick, Ui::DialTurn,   Ui::PcKey,
    Ui::PcKey,     Ui::DialClick,  Ui::DialClick,  Ui::DialClick, Ui::BoxClick,   Ui::BookPage,
    Ui::BookPage,  Ui::DialTurn,   Ui::DialClick,  Ui::DialClick, Ui::DialClick,  Ui::DialClick,
    Ui::DialClick, Ui::DialTurn,   Ui::DialClick,  Ui::DialTurn,  Ui::DialRing,   Ui::StairClick,
    Ui::DialClick, Ui::ScoopClick, Ui::StoneClick, Ui::Close,     Ui::StoneClick, Ui::LockClick,
};
static_assert(std::size(kClicks) == std::size(kLocks));
// clang-format off

// 1##nn - 100 reads "08" as eight, not as a bad octal literal.
#define A(nn, want, d1) \
  {1##nn - 100, 0, want, "Ans" #nn "_Correct00", "DelayAns" #nn "Correct", d1, 0.8, &G::ans##nn##Correct, nullptr, nullptr}
#define W(...) std::array<int, 4>{__VA_ARGS__}
const Answer kAnswers[] = {
  A(01, W(2, 5, 4, -1), 0.5), A(02, W(2, 0, 3, 5), 0.5),  A(03, W(1, 2, 4, -1), 0.5), A(04, W(3, 6, -1, -1), 0.5),
  A(05, W(7, 3, -1, -1), 0.5), A(06, W(3, 5, 4, -1), 0.5), A(07, W(5, 5, 3, -1), 0.5), A(08, W(6, 3, 5, -1), 0.5),
  A(09, W(4, 2, 3, -1), 0.5), A(10, W(4, 3, 4, -1), 0.5), A(11, W(2, 3, 1, -1), 0.5),
  {12, 0, W(1, 2, 0, 3), "Ans12_Correct00", "DelayAns12Correct", 0.5, 0.8, &G::ans12LCorrect, &G::ans12RCorrect, nullptr},
  {13, 0, W(4, 6, 2, -1), "Ans13_Correct00", "DelayAns13Correct", 0.5, 0.8, &G::ans13LCorrect, &G::ans13RCorrect, nullptr},
  A(14, W(2, 7, 6, -1), 0.5),
  {15, 0, W(6, 5, 3, -1), "Ans15_Correvt00", "DelayAns15Correct", 0.5, 0.8, &G::ans15Correct, nullptr, nullptr},
  A(16, W(3, 1, 2, -1), 0.5), A(17, W(5, 3, 7, -1), 0.5), A(18, W(3, 1, 2, -1), 0.5), A(19, W(2, 1, 3, -1), 0.5),
  A(20, W(4, 5, -1, -1), 0.5), A(21, W(4, 3, -1, -1), 0.5), A(22, W(5, 4, 2, -1), 0.5),
  {23, 0, W(4, 5, 2, -1), "Ans23Y_Correct00", "DelayAns23YCorrect", 0.5, 0.7, &G::ans23YCorrect, nullptr, &G::Flog_Item03},
  {23, 3, W(3, 1, -1, -1), "Ans23R_Correct00", "DelayAns23RCorrect", 0.5, 0.7, &G::ans23RCorrect, nullptr, &G::Flog_Item04},
  A(24, W(3, 1, 2, -1), 0.5), A(25, W(1, 4, 2, -1), 0.8), A(26, W(4, 3, 2, -1), 0.5), A(27, W(4, 2, 1, 3), 0.5),
  A(28, W(3, 1, 2, 3), 0.5), A(29, W(1, 3, 5, -1), 0.5), A(30, W(5, 1, 2, -1), 0.5),
};
// clang-format on
#undef A
#undef W

bool Holds(const G& g, const Answer& a) {
  const std::vector<int>& dials = g.*kLocks[a.lock - 1].dials;
  for (std::size_t k = 0; k < a.want.size() && a.want[k] >= 0; ++k)
    if (dials[a.first + k] != a.want[k]) return false;
  return true;
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

void GameManager::PressDial(int lock, int dial) {
  PlaySe(SE_UI, kClicks[lock - 1]);
  ChangeDial(lock, dial);
}

void GameManager::ChangeDial(int lock, int buttonNo) {
  const Lock& l = kLocks[lock - 1];
  std::vector<int>& dials = this->*l.dials;
  const std::vector<SceneObject>& images = this->*l.images;
  // A dial past the value slots (or without an image) exists only as a click.
  if (buttonNo < 0 || buttonNo >= static_cast<int>(dials.size()) || buttonNo >= static_cast<int>(images.size())) return;
  int next = dials[buttonNo] + 1;
  dials[buttonNo] = next >= l.values ? 0 : next;
  SetPicture(images[buttonNo], (this->*l.pictures)[dials[buttonNo]]);
  // Every answer of the lock is tested after every press, solved or not.
  for (const Answer& a : kAnswers)
    if (a.lock == lock && !(a.spent && this->*a.spent) && Holds(*this, a)) Schedule(a.confirm, a.d1);
}

void GameManager::ConfirmAnswer(int answer) {
  const Answer& a = kAnswers[answer];
  if (a.spent && this->*a.spent) return;
  if (!Holds(*this, a)) return;
  SetShown(this->*a.indicator, true);
  if (a.indicator2) SetShown(this->*a.indicator2, true);
  Schedule(a.consequence, a.d2);
  PlaySe(SE_UI, Ui::Chime);
}

void RegisterDialHandlers(HandlerRegistry& h) {
  for (int lock = 1; lock <= static_cast<int>(std::size(kLocks)); ++lock) {
    for (int k = 1; k <= kLocks[lock - 1].handlers; ++k)
      h.AddFn<G>("PushButton_Ans" + std::to_string(lock) + "_" + std::to_string(k),
                 [lock, k](G& g) { g.PressDial(lock, k - 1); });
    h.AddInt<G>("ChangeAns" + TwoDigits(lock) + "ButtonNO", [lock](G& g, int b) { g.ChangeDial(lock, b); });
  }
  for (int i = 0; i < static_cast<int>(std::size(kAnswers)); ++i)
    h.AddFn<G>(kAnswers[i].confirm, [i](G& g) { g.ConfirmAnswer(i); });
}

}  // namespace kakera
