// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

// The opener runs with this process's environment, and only a failed start is reported.
extern char** environ;

namespace kakera {

bool LaunchDesktopOpener(const std::string& url) {
  std::string prog = "xdg-open";
  // The list must end in nullptr; argv takes non-const pointers, hence the const_cast.
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // reap without blocking the frame
  return true;
}

}  // namespace kakera
