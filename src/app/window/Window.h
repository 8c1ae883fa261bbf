// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <chrono>
#include <memory>
#include <optional>

#include "app/Args.h"
#include "engine/EngineOptions.h"

namespace kakera {
class ComponentRegistry;
class Engine;
// The SDL2 front end: a letterboxed portrait canvas, mouse/touch/keyboard, synthesised sound.
// processStart: when main began, for the first-frame report (KAKERA_REPORT_FIRST_FRAME=1).
// The game in its window, held so that a loop of the desktop or of a browser can drive it.
class WindowGame {
 public:
  WindowGame();
  ~WindowGame();
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;
  // Opens the window and starts the game; the exit status when it cannot.
  std::optional<int> Open(const RunOptions& run, const EngineOptions& options, const ComponentRegistry& registry,
                          std::chrono::steady_clock::time_point processStart);
  // One pass of the loop (events, a step when due, a picture when something changed); wait: sleep
  // until the next of those. The exit status once the game has ended. Only after Open succeeded.
  std::optional<int> Turn(bool wait);
  // What quitting keeps (running steps finish, the quit save runs) while the game goes on.
  void Keep();
  // The sound device waits for the first tap instead of the first picture.
  void OpenAudioOnTap();
  // The game being played, for what a page asks of it (its test finds objects to tap).
  const Engine& engine() const;
  Engine& engine();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

int RunWindow(const RunOptions& run, const EngineOptions& options, const ComponentRegistry& registry,
              std::chrono::steady_clock::time_point processStart);
}  // namespace kakera
