// SPDX-License-Identifier: GPL-3.0-or-later
// The real game binary run through /bin/sh, for tests of what a user at a shell sees.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kakera::testing {

struct BinaryRun {
  int status;       // the exit status; 124 from timeout for a game that hung, -1 for a signal
  std::string out;  // standard output and error together
};

// `env` holds arguments of env(1) (`NAME=value`, `-u NAME`); the arguments here are fixed test
// strings. The run has its own default save folder (a game the user is running keeps the real one
// locked) and ends after 20 s whatever it does.
inline BinaryRun RunKakera(const std::string& args, const std::string& env = "") {
  const std::string cmd = "env " + env + " XDG_DATA_HOME=" + ::testing::TempDir() +
                          "kakera-cli-data timeout -k 2 20 " KAKERA_BINARY " " + args + " 2>&1";
  BinaryRun r{0, {}};
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.out += buf;
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

}  // namespace kakera::testing
