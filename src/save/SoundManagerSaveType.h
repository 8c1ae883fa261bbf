#pragma once
#include "services/SaveService.h"

namespace kakera {

// SoundManager keeps nothing: its switches act on the running game only.
class SoundManagerSaveType : public SaveType {
 public:
  void Write(Component&, SaveWriter&) override {}
  void Read(Component& comp, SaveReader& in) override;
};

}  // namespace kakera
