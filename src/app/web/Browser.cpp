// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/web/Browser.h"

#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/window/Layout.h"
#include "app/window/Window.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "game/GameComponents.h"

namespace kakera::web {

namespace {

// The page outlives main: everything the game refers to stays here.
struct Session {
  RunOptions run;
  EngineOptions options;
  ComponentRegistry registry;
  WindowGame game;
  bool running = false;
};

Session* session = nullptr;

void Frame(void*) {
  std::optional<int> status = session->game.Turn(false);
  // The first turn draws: the page's test reads when, counted from the page's request.
  static bool first = true;
  if (first) {
    first = false;
    EM_ASM(Module.firstFrameAt = performance.now(););
  }
  if (status) {
    emscripten_cancel_main_loop();
    session->running = false;
    std::cerr << "kakera: the game ended (" << *status << ")\n";
  }
}

// "scene", "idle", "shown OBJECT", "where OBJECT WIDTH HEIGHT" (the object's centre in a canvas of that
// size, letterbox included; nothing while it is hidden). Empty for an unknown object.
std::string Probe(const std::string& question) {
  const Scene& s = session->game.engine().scene();
  std::istringstream in(question);
  std::string what, name;
  in >> what >> name;
  if (what == "scene") return s.name;
  if (what == "idle") return session->game.engine().HasPendingWork() ? "0" : "1";  // as a script's idle
  const int id = name.empty() ? -1 : s.Find(name);
  if (id < 0) return {};
  if (what == "shown") return s.Visible(id) ? "1" : "0";
  float w = 0, h = 0;
  if (what == "where" && (in >> w >> h) && s.Visible(id)) {
    const Rect r = s.WorldRect(id);
    const window::Letterbox box = window::FitCanvas(w, h);
    char out[64];
    std::snprintf(out, sizeof out, "%.1f %.1f", box.x + (r.x + r.w / 2) * box.scale,
                  box.y + (r.y + r.h / 2) * box.scale);
    return out;
  }
  return {};
}

}  // namespace

int RunInBrowser(const RunOptions& run, const EngineOptions& options,
                 std::chrono::steady_clock::time_point processStart) {
  session = new Session{run, options, {}, {}};
  RegisterGameComponents(session->registry);
  if (std::optional<int> status = session->game.Open(session->run, session->options, session->registry, processStart))
    return *status;
  session->game.OpenAudioOnTap();
  // A link (the privacy policy) opens in a new tab; the game stays where it is.
  session->game.engine().SetUrlOpener(
      [](const std::string& url) { EM_ASM(window.open(UTF8ToString($0), '_blank', 'noopener'), url.c_str()); });
  session->running = true;
  // 0: the display's own rate (requestAnimationFrame); the game steps only when a step is due.
  emscripten_set_main_loop_arg(&Frame, nullptr, 0, 0);
  return 0;
}

}  // namespace kakera::web

using kakera::web::session;

// The page calls this when it is hidden or left (a tab switch, the back gesture, closing): the
// desktop's quit save, while the game may still come back.
extern "C" EMSCRIPTEN_KEEPALIVE void kakera_keep() {
  if (session && session->running) session->game.Keep();
}

// What the page's test asks the game (Probe above).
extern "C" EMSCRIPTEN_KEEPALIVE const char* kakera_probe(const char* question) {
  static std::string answer;
  answer = session && session->running ? kakera::web::Probe(question) : std::string();
  return answer.c_str();
}
