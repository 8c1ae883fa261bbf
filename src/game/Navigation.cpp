// Moving between the twenty locations: one table row per move button, one per location.
#include "engine/Engine.h"
#include "game/Catalogue.h"
#include "game/GameRegistry.h"

namespace kakera {

namespace {

using Obj = SceneObject GameManager::*;
using Anim = AnimatorHandle GameManager::*;
using G = GameManager;

struct ObjStep {
  Obj obj = nullptr;
  bool shown = false;
};

struct MoveRow {
  const char* handler;
  const char* followUp;
  Obj group;          // the departure location's move-button group
  Obj closeup;        // the close-up that opened this way, closed by the move
  const char* trigger;
  Anim wall;          // the destination wall that fades out
  ObjStep before[1];  // before the follow-up is scheduled
  ObjStep during[3];  // after the triggers
  bool sound;
  int step;
  ObjStep after[2];  // after DisplayRoom
};

constexpr bool S = true, H = false;

// clang-format off
const MoveRow kMoves[] = {
  {"PushButton_Room01Right", "DelayRoom01R", &G::moveButtonRoom01, &G::cutInAns01_01, "from1to2",  &G::animWall02, {}, {}, true,  +1, {}},
  {"PushButton_Room01Left",  "DelayRoom01L", &G::moveButtonRoom01, &G::cutInAns02_01, "from1to3",  &G::animWall03, {}, {}, true,  +2, {}},
  {"PushButton_Room01Down",  "DelayRoom01D", &G::moveButtonRoom01, &G::cutInAns05_01, "from1to4",  &G::animWall04, {}, {}, true,  +3, {}},
  {"PushButton_Room01Up",    "DelayRoom01U", &G::moveButtonRoom01, &G::cutInUse01_01, "from1to5",  &G::animWall05, {}, {}, true,  +4, {}},
  {"PushButton_Room02Left",  "DelayRoom02L", &G::moveButtonRoom02, nullptr,           "from2to1",  &G::animWall01, {}, {}, true,  -1, {}},
  {"PushButton_Room02Down",  "DelayRoom02D", &G::moveButtonRoom02, &G::cutInAns08_01, "from2to6",  &G::animWall06, {}, {}, true,  +4, {}},
  {"PushButton_Room03Right", "DelayRoom03R", &G::moveButtonRoom03, nullptr,           "from3to1",  &G::animWall01, {}, {}, true,  -2, {}},
  {"PushButton_Room03Up",    "DelayRoom03U", &G::moveButtonRoom03, &G::cutInAns10_01, "from3to7",  &G::animWall07, {}, {}, true,  +4, {}},
  {"PushButton_Room04Up",    "DelayRoom04U", &G::moveButtonRoom04, nullptr,           "from4to1",  &G::animWall01, {}, {}, true,  -3, {}},
  {"PushButton_Room04Lift",  "DelayRoom04L", &G::moveButtonRoom04, &G::cutInAns14_01, "from4to8",  &G::animWall08, {}, {}, true,  +4, {}},
  {"PushButton_Room05Down",  "DelayRoom05D", &G::moveButtonRoom05, nullptr,           "from5to1",  &G::animWall01, {}, {}, true,  -4, {}},
  {"PushButton_Room05Right", "DelayRoom05R", &G::moveButtonRoom05, &G::cutInAns17_01, "from5to9",  &G::animWall09, {}, {}, false, +4, {}},
  {"PushButton_Room06Up",    "DelayRoom06U", &G::moveButtonRoom06, nullptr,           "from6to2",  &G::animWall02, {}, {}, true,  -4, {}},
  {"PushButton_Room06Right", "DelayRoom06R", &G::moveButtonRoom06, &G::cutInAns18_01, "from6toOSR1", nullptr,
     {{&G::bg_OutSideR01, H}}, {{&G::outSideR01_BG00, S}, {&G::outSideR02_BG01, H}, {&G::outSideR03_BG01, H}}, true, +7, {}},
  {"PushButton_Room07Down",  "DelayRoom07D", &G::moveButtonRoom07, nullptr,           "from7to3",  &G::animWall03, {}, {}, true,  -4, {}},
  {"PushButton_Room07Left",  "DelayRoom07L", &G::moveButtonRoom07, &G::cutInAns20_01, "from7toOSL1", nullptr,
     {}, {{&G::outSideL01_BG00, S}}, true, +9, {}},
  {"PushButton_Room08Right", "DelayRoom08R", &G::moveButtonRoom08, nullptr,           "from8to4",  &G::animWall04, {}, {}, true,  -4, {}},
  {"PushButton_Room08Down",  "DelayRoom08D", &G::moveButtonRoom08, &G::cutInAns22_01, "from8to10", &G::animWall10, {}, {}, true,  +2, {}},
  {"PushButton_Room09Left",  "DelayRoom09L", &G::moveButtonRoom09, nullptr,           "from9to5",  &G::animWall05, {}, {}, true,  -4, {}},
  {"PushButton_Room10Up",    "DelayRoom10U", &G::moveButtonRoom10, nullptr,           "from10to8", &G::animWall08, {}, {}, true,  -2, {}},
  {"PushButton_Room10Right", "DelayRoom10R", &G::moveButtonRoom10, &G::cutInAns27_01, "from10to11", &G::animWall11, {}, {}, false, +1, {}},
  {"PushButton_Room11Left",  "DelayRoom11L", &G::moveButtonRoom11, nullptr,           "from11to10", &G::animWall10, {}, {}, true, -1, {}},
  {"PushButton_Room11Right", "DelayRoom11R", &G::moveButtonRoom11, &G::cutInAns29_01, "from11to12", &G::animWall12, {}, {}, true, +1, {}},
  {"PushButton_Room12Left",  "DelayRoom12L", &G::moveButtonRoom12, nullptr,           "from12to11", &G::animWall11, {}, {}, true, -1, {}},
  {"PushButton_OutSidR01L",  "DelayOutSideR1L", &G::moveButtonOutSideR01, nullptr, "fromOSR1to6", &G::animWall06,
     {}, {}, true, -7, {{&G::outSideR01_BG00, H}}},
  {"PushButton_OutSidR01U",  "DelayOutSideR1U", &G::moveButtonOutSideR01, nullptr, "fromOSR1toOSR2", nullptr,
     {}, {{&G::outSideR02_BG00, S}, {&G::outSideR02_BG01, S}}, true, +1, {{&G::outSideR01_Obj01, H}}},
  {"PushButton_OutSidR02D",  "DelayOutSideR2D", &G::moveButtonOutSideR02, nullptr, "fromOSR2toOSR1", nullptr,
     {}, {{&G::outSideR01_Obj01, S}}, true, -1, {{&G::outSideR02_BG00, H}, {&G::outSideR02_BG01, H}}},
  {"PushButton_OutSidR02U",  "DelayOutSideR2U", &G::moveButtonOutSideR02, &G::cutInAns24_01, "fromOSR2toOSR3", nullptr,
     {}, {{&G::outSideR03_BG00, S}, {&G::outSideR03_BG01, S}}, true, +1, {{&G::outSideR02_Obj01, H}}},
  {"PushButton_OutSidR03D",  "DelayOutSideR3D", &G::moveButtonOutSideR03, nullptr, "fromOSR3toOSR2", nullptr,
     {}, {{&G::outSideR02_Obj01, S}}, true, -1, {{&G::outSideR03_BG00, H}, {&G::outSideR03_BG01, H}}},
  {"PushButton_OutSidL01R",  "DelayOutSideL1R", &G::moveButtonOutSideL01, nullptr, "fromOSL1to7", &G::animWall07,
     {}, {}, true, -9, {{&G::outSideL01_BG00, H}}},
  {"PushButton_OutSidL01D",  "DelayOutSideL1D", &G::moveButtonOutSideL01, nullptr, "fromOSL1toOSL2", nullptr,
     {}, {{&G::outSideL02_BG00, S}}, true, +1, {{&G::outSideL01_BG01, H}, {&G::outSideL01_Obj01, H}}},
  {"PushButton_OutSidL02U",  "DelayOutSideL2U", &G::moveButtonOutSideL02, nullptr, "fromOSL2toOSL1", nullptr,
     {}, {{&G::outSideL01_BG01, S}, {&G::outSideL01_Obj01, S}}, true, -1, {{&G::outSideL02_BG00, H}}},
  {"PushButton_OutSidL02D",  "DelayOutSideL2D", &G::moveButtonOutSideL02, &G::cutInAns25_01, "fromOSL2toOSL3", nullptr,
     {}, {{&G::outSideL03_BG00, S}}, true, +1, {{&G::outSideL02_BG01, H}, {&G::outSideL02_Obj01, H}}},
  {"PushButton_OutSidL03U",  "DelayOutSideL3U", &G::moveButtonOutSideL03, nullptr, "fromOSL3toOSL2", nullptr,
     {}, {{&G::outSideL02_BG01, S}, {&G::outSideL02_Obj01, S}}, true, -1, {{&G::outSideL03_BG00, H}}},
};

struct Place {
  int x, y;  // panel position, y upwards
  Obj group;
  ObjStep scenery[7];  // room 1 has the most
};

// Index = RoomNo - 1. Locations 19 and 20 only move the panel here; the escape does the rest.
const Place kPlaces[] = {
  {0, 0, &G::moveButtonRoom01, {{&G::bg_OutSideR02, H}, {&G::bg_OutSideL02, H}, {&G::room01Wall01, H},
                                {&G::room02Wall01, S}, {&G::room03Wall01, S}, {&G::room04Wall01, S},
                                {&G::room05Wall01, S}}},
  {-1000, 0, &G::moveButtonRoom02, {{&G::bg_OutSideR02, S}, {&G::bg_OutSideR01, H}, {&G::room01Wall01, S},
                                    {&G::room02Wall01, H}, {&G::room06Wall01, S}}},
  {1000, 0, &G::moveButtonRoom03, {{&G::bg_OutSideL02, S}, {&G::bg_OutSideL01, H}, {&G::room01Wall01, S},
                                   {&G::room03Wall01, H}, {&G::room07Wall01, S}}},
  {0, 1000, &G::moveButtonRoom04, {{&G::bg_OutSideL03, H}, {&G::room01Wall01, S}, {&G::room04Wall01, H},
                                   {&G::room08Wall01, S}}},
  {0, -1000, &G::moveButtonRoom05, {{&G::bg_OutSideR03, H}, {&G::room01Wall01, S}, {&G::room05Wall01, H},
                                    {&G::room09Wall01, S}}},
  {-1000, 1000, &G::moveButtonRoom06, {{&G::bg_OutSideR01, S}, {&G::bg_OutSideR02, H}, {&G::room02Wall01, S},
                                       {&G::room06Wall01, H}}},
  {1000, -1000, &G::moveButtonRoom07, {{&G::bg_OutSideL01, S}, {&G::bg_OutSideL02, H}, {&G::room03Wall01, S},
                                       {&G::room07Wall01, H}}},
  {1000, 1000, &G::moveButtonRoom08, {{&G::bg_OutSideL03, S}, {&G::bg_OutSideL04, H}, {&G::room04Wall01, S},
                                      {&G::room08Wall01, H}, {&G::room10Wall01, S}}},
  {-1000, -1000, &G::moveButtonRoom09, {{&G::bg_OutSideR03, S}, {&G::room05Wall01, S}, {&G::room09Wall01, H}}},
  {1000, 2000, &G::moveButtonRoom10, {{&G::bg_OutSideL04, S}, {&G::bg_OutSideL03, H}, {&G::room08Wall01, S},
                                      {&G::room10Wall01, H}, {&G::room11Wall01, S}}},
  {0, 2000, &G::moveButtonRoom11, {{&G::bg_OutSideR04, H}, {&G::bg_OutSideL04, H}, {&G::room10Wall01, S},
                                   {&G::room11Wall01, H}, {&G::room12Wall01, S}}},
  {-1000, 2000, &G::moveButtonRoom12, {{&G::bg_OutSideR04, S}, {&G::room11Wall01, S}, {&G::room12Wall01, H}}},
  {-2000, 1000, &G::moveButtonOutSideR01, {{&G::room06Wall01, S}, {&G::bg_OutSideR01, H}}},
  {-2000, 0, &G::moveButtonOutSideR02, {}},
  {-2000, -1000, &G::moveButtonOutSideR03, {}},
  {2000, -1000, &G::moveButtonOutSideL01, {{&G::room07Wall01, S}, {&G::bg_OutSideL01, H}}},
  {2000, 0, &G::moveButtonOutSideL02, {}},
  {2000, 1000, &G::moveButtonOutSideL03, {}},
  {-1000, -2000, nullptr, {}},
  {0, -2000, nullptr, {}},
};
// clang-format on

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
  if (m.wall) FireTrigger(this->*m.wall, "WallOFF");
  for (const ObjStep& s : m.during)
    if (s.obj) SetShown(this->*s.obj, s.shown);
  if (m.sound) PlaySe(SE_UI, 1);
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
