#pragma once
#include "services/SaveService.h"

namespace kakera {

// KScore, then every saved flag of GameFlags.def in its order: 125 entries.
class GameManagerSaveType : public SaveType {
 public:
  void Write(Component& comp, SaveWriter& out) override;
  void Read(Component& comp, SaveReader& in) override;
};

}  // namespace kakera
