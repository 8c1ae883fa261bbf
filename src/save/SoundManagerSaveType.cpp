/*
 * Steps over whatever entries are stored and leaves the component untouched.
 */
#include "save/SoundManagerSaveType.h"

namespace kakera {

void SoundManagerSaveType::Read(Component&, SaveReader& in) {
  while (in.Next()) in.Skip();
}

}  // namespace kakera
