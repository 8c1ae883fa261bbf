// SPDX-License-Identifier: GPL-3.0-or-later
// Part of the game binary, not of the front end it loads (CMakeLists.txt keeps it out).
#include <ostream>
#include <string>

#include "app/window/FrontEnd.h"
#include "engine/Version.h"

#ifdef KAKERA_WINDOW_MODULE
#include <dlfcn.h>

#include <filesystem>
#include <vector>
#endif

namespace kakera::window {

#ifndef KAKERA_WINDOW_MODULE
const FrontEnd* LoadFrontEnd(std::ostream&) { return kakera_front_end(); }  // linked in
#else
namespace {
constexpr const char* kModule = "kakera-window.so";

// Beside the executable (a build), in the module folder as seen from the executable's folder (an
// install or an unpacked package, wherever it lies), and where this build installs it.
std::vector<std::filesystem::path> Candidates() {
  std::error_code ec;
  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  std::vector<std::filesystem::path> out;
  if (!ec) {
    out.push_back(bin / kModule);
    out.push_back((bin / KAKERA_MODULE_FROM_BIN / kModule).lexically_normal());
  }
  out.push_back(std::filesystem::path(KAKERA_INSTALL_MODULE) / kModule);
  return out;
}
}  // namespace

const FrontEnd* LoadFrontEnd(std::ostream& err) {
  std::string looked, why;
  for (const std::filesystem::path& path : Candidates()) {
    looked += (looked.empty() ? "" : ", ") + path.string();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    // The module's own calls into the game resolve against this executable's symbols.
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      err << "kakera: cannot load the window front end: " << dlerror() << '\n';
      return nullptr;
    }
    auto entry = reinterpret_cast<const FrontEnd* (*)()>(dlsym(lib, "kakera_front_end"));
    const FrontEnd* fe = entry ? entry() : nullptr;
    if (!fe || Version() != fe->version) {
      err << "kakera: " << path.string() << " is not the window front end of kakera " << Version() << '\n';
      return nullptr;
    }
    return fe;
  }
  err << "kakera: no window front end " << kModule << " (looked in " << looked << ")\n";
  return nullptr;
}
#endif

}  // namespace kakera::window
