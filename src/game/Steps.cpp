// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Steps.h"

namespace kakera {

// Each op reads only the fields its builder in Steps.h fills; the rest stay null, so a Step with
// mismatched op and fields would go through a null member pointer.
void GameManager::Run(std::span<const Step> list) {
  for (const Step& s : list) {
    switch (s.op) {
      case Step::Op::Show: SetShown(this->*s.obj, true); break;
      case Step::Op::Hide: SetShown(this->*s.obj, false); break;
      case Step::Op::Set: this->*s.flag = true; break;
      case Step::Op::Clear: this->*s.flag = false; break;
      case Step::Op::SeUI: PlaySe(SE_UI, s.n); break;
      case Step::Op::SeObj: PlaySe(SE_Obj, s.n); break;
      // Only queues the handler; the loop goes on at once, without waiting for the delay.
      case Step::Op::After: Schedule(s.name, s.delay); break;
      case Step::Op::Clip: PlayClip(this->*s.clip); break;
      case Step::Op::Fire: FireTrigger(this->*s.animator, s.name); break;
      case Step::Op::Log: LogInfo(s.name); break;
      case Step::Op::StopIfSet:
        if (this->*s.flag) {
          // The default of -1 ends the list silently.
          if (s.n >= 0) PlaySe(SE_UI, s.n);
          return;
        }
        break;
      case Step::Op::StopIfClear:
        if (!(this->*s.flag)) return;
        break;
    }
  }
}

}  // namespace kakera
