#include "app/window/Window.h"

#include <iostream>

namespace kakera {

int RunWindow(const RunOptions&, const EngineOptions&, const ComponentRegistry&) {
  std::cerr << "kakera: the window is not built yet; run with --headless --script FILE\n";
  return 1;
}

}  // namespace kakera
