// SPDX-License-Identifier: GPL-3.0-or-later
// Moving between the twenty locations of the house map (HouseMap.def).
#include "engine/Engine.h"
#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

namespace {

using Obj = SceneObject GameManager::*;
using Anim = AnimatorHandle GameManager::*;
using G = GameManager;

struct ObjStep {
  Obj obj = nullptr;
  bool shown = false;
};

// The house as HouseMap.def lists it, read in three passes: the location ids, the locations,
// the moves.
enum PlaceId : int {
#define GM_ROOM(nn, x, y, ...) Room##nn,
#define GM_LANDING(id, x, y, ...) id,
#define GM_ROOF(id, x, y, arrival) id,
#define GM_MOVE(...)
#define GM_EXIT(...)
#include "game/HouseMap.def"
};

#define SHOW(o) \
  ObjStep { &G::o, true }
#define HIDE(o) \
  ObjStep { &G::o, false }
#define STEPS(...) \
  { __VA_ARGS__ }

struct Place {
  int x, y;  // panel position, y upwards
  Obj group;
  Anim wall;           // the wall that fades out as a move arrives
  ObjStep scenery[7];  // room 1 has the most
};

// Index = RoomNo - 1. The roof only moves the panel here; the escape does the rest.
const Place kPlaces[] = {
#define GM_ROOM(nn, x, y, ...) {-(x), -(y), &G::moveButtonRoom##nn, &G::animWall##nn, {__VA_ARGS__}},
#define GM_LANDING(id, x, y, ...) {-(x), -(y), &G::moveButton##id, nullptr, {__VA_ARGS__}},
#define GM_ROOF(id, x, y, arrival) {-(x), -(y), nullptr, nullptr, {}},
#define GM_MOVE(...)
#define GM_EXIT(...)
#include "game/HouseMap.def"
};

struct MoveRow {
  const char* handler;
  const char* followUp;
  Obj group;    // the departure location's move-button group
  Obj closeup;  // the close-up that opened this way, closed by the move
  const char* trigger;
  int to;             // the destination's index in kPlaces
  ObjStep before[1];  // before the follow-up is scheduled
  ObjStep during[3];  // after the triggers
  bool sound;
  int step;          // to RoomNo
  ObjStep after[2];  // after DisplayRoom
};

#define CLOSEUP(o) &G::o
#define NONE nullptr
#define SOUND true
#define SILENT false
const MoveRow kMoves[] = {
#define GM_ROOM(...)
#define GM_LANDING(...)
#define GM_ROOF(...)
#define GM_MOVE(from, to, button, dir, gated, handler, followUp, closeup, trigger, sound, before, during, after) \
  {#handler, #followUp, &G::moveButton##from, closeup, #trigger, to, STEPS before, STEPS during,                 \
   sound,    to - from, STEPS after},
#define GM_EXIT(...)
#include "game/HouseMap.def"
};
#undef CLOSEUP
#undef NONE
#undef SOUND
#undef SILENT
#undef SHOW
#undef HIDE
#undef STEPS

}  // namespace

bool GameManager::MoveRunning() const {
  for (const PendingStep& p : engine().scene().scheduler.Unordered())
    if (p.comp == this)
      for (const MoveRow& m : kMoves)
        if (p.handler->name == m.followUp) return true;
  return false;
}

// The old location stays in reach for the 0.3 s of a move. A move button tapped there (the
// arrow of a landing's lock close-up opened meanwhile) is not taken: it would step from the
// wrong place and leave two groups shown.
void GameManager::StartMove(int row) {
  if (MoveRunning()) return;
  const MoveRow& m = kMoves[row];
  if (m.closeup) SetShown(this->*m.closeup, false);
  SetShown(this->*m.group, false);
  for (const ObjStep& s : m.before)
    if (s.obj) SetShown(this->*s.obj, s.shown);
  Schedule(m.followUp, 0.3);
  FireTrigger(anim, m.trigger);
  if (Anim wall = kPlaces[m.to].wall) FireTrigger(this->*wall, "WallOFF");
  for (const ObjStep& s : m.during)
    if (s.obj) SetShown(this->*s.obj, s.shown);
  if (m.sound) PlaySe(SE_UI, Ui::Open);
}

void GameManager::FinishMove(int row) {
  const MoveRow& m = kMoves[row];
  // The close-ups cover the move buttons, and the press closed the way's own: one open now was
  // opened on the old location during the move and would stay over the new one.
  for (const Step& s : kCloseUpsTable)
    if (IsShown(this->*s.obj)) SetShown(this->*s.obj, false);
  RoomNo += m.step;
  DisplayRoom();
  for (const ObjStep& s : m.after)
    if (s.obj) SetShown(this->*s.obj, s.shown);
}

void GameManager::DisplayRoom() {
  if (RoomNo < 1 || RoomNo > static_cast<int>(std::size(kPlaces))) return;
  const Place& p = kPlaces[RoomNo - 1];
  MovePanel(panelRooms, p.x, p.y);
  if (p.group) SetShown(this->*p.group, true);
  for (const ObjStep& s : p.scenery)
    if (s.obj) SetShown(this->*s.obj, s.shown);
  if (RoomNo == OUTST1 || RoomNo == OUTST2) DisplayRoof();
}

void RegisterNavigationHandlers(HandlerRegistry& h) {
  for (int row = 0; row < static_cast<int>(std::size(kMoves)); ++row) {
    h.AddFn<GameManager>(kMoves[row].handler, [row](GameManager& g) { g.StartMove(row); });
    h.AddFn<GameManager>(kMoves[row].followUp, [row](GameManager& g) { g.FinishMove(row); });
  }
}

}  // namespace kakera
