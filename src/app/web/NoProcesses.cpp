// SPDX-License-Identifier: GPL-3.0-or-later
// A page (and node's sandbox for the runner) starts no programs: the desktop's URL opener links
// against posix_spawnp, which this emscripten's C library lacks. The browser opens links itself
// (Browser.cpp); anything that still tries is told there is no such thing.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
