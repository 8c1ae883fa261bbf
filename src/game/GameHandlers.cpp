// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameManager.h"
#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

// The table is built on the first call and then shared by all instances, which works because
// handlers receive the object they act on when called.
const HandlerRegistry& GameManager::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
// Turns each area in the list into a call, so Friend becomes RegisterFriendHandlers(h).
// GameRegistry.h declares the functions from the same list, so an area listed without a definition
// fails at link time.
#define HANDLER_AREA(area) Register##area##Handlers(h);
#include "game/HandlerAreas.def"
    return h;
  }();
  return r;
}

// The one-line trigger methods: animation events and buttons fire a named trigger on one handle.
void RegisterTriggerHandlers(HandlerRegistry& h) {
  // Holds a pointer to the member, not a handle, because handles are fetched per object after the
  // scene has started.
  struct Row {
    const char* name;
    AnimatorHandle GameManager::*handle;
  };
  static const Row rows[] = {
      {"SetAnimationTrigger", &GameManager::anim},
      {"SetAnimationTriggerWall01", &GameManager::animWall01},
      {"SetAnimationTriggerWall02", &GameManager::animWall02},
      {"SetAnimationTriggerWall03", &GameManager::animWall03},
      {"SetAnimationTriggerWall04", &GameManager::animWall04},
      {"SetAnimationTriggerWall05", &GameManager::animWall05},
      {"SetAnimationTriggerWall06", &GameManager::animWall06},
      {"SetAnimationTriggerWall07", &GameManager::animWall07},
      {"SetAnimationTriggerWall08", &GameManager::animWall08},
      {"SetAnimationTriggerWall09", &GameManager::animWall09},
      {"SetAnimationTriggerWall10", &GameManager::animWall10},
      {"SetAnimationTriggerWall11", &GameManager::animWall11},
      {"SetAnimationTriggerWall12", &GameManager::animWall12},
      {"SetAnimationTriggerGhost01", &GameManager::animGhost01},
      {"SetAnimationTriggerGhost02", &GameManager::animGhost02},
      {"SetAnimationTriggerSpiderWeb01", &GameManager::animSpiderWeb01},
      {"SetAnimationTriggerSpiderWeb02", &GameManager::animSpiderWeb02},
      {"SetAnimationTriggerSpiderWeb03", &GameManager::animSpiderWeb03},
      {"SetAnimationTriggerSpiderWeb04", &GameManager::animSpiderWeb04},
      {"SetAnimationTriggerKakera02", &GameManager::Kakera02Drop01},
      {"SetAnimationTriggerClearText01", &GameManager::animClearWhiteText01},
      {"SetAnimationTriggerClearText02", &GameManager::animClearWhiteText02},
      {"SetAnimationTriggerClearText03", &GameManager::animClearWhiteText03},
      {"SetAnimationTriggerClearText04", &GameManager::animClearWhiteText04},
  };
  // The lambda copies the member pointer and reads the handle when the trigger fires, so
  // registering before the handles are fetched is fine. The trigger text comes from the caller:
  // SetAnimationTriggerGhost01 fires whatever name it is given on animGhost01.
  for (const Row& row : rows)
    h.AddText<GameManager>(
        row.name, [handle = row.handle](GameManager& g, const std::string& trigger) { g.FireOn(g.*handle, trigger); });
}

}  // namespace kakera
