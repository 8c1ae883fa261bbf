// SPDX-License-Identifier: GPL-3.0-or-later
// The window's main loop: real-time frames, input mapped onto the canvas, drawing only when
// something changed, and long sleeps while nothing is due.
#include "app/window/Window.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "app/Script.h"
#include "app/ViewName.h"
#include "app/audio/BoundClips.h"
#include "app/window/Audio.h"
#include "app/window/Effects.h"
#include "app/window/EscapeKey.h"
#include "app/window/Fonts.h"
#include "app/window/Hover.h"
#include "app/window/Icon.h"
#include "app/window/Layout.h"
#include "app/window/Notice.h"
#include "app/window/Png.h"
#include "app/window/Renderer.h"
#include "app/window/TextLanguage.h"
#include "engine/Engine.h"
#include "engine/Errors.h"
#include "services/UrlOpener.h"

namespace kakera {

namespace {

using namespace window;

constexpr Micros kAnimationFrame = 16667;  // 60 frames a second while something moves
constexpr Micros kIdleFrame = 50000;       // per-frame steps still run while nothing is due
constexpr Micros kMaxStep = 100000;        // a stall (window drag, debugger) is not a time jump
constexpr Micros kQuitWallLimit = 800000;  // however much is still running, a quit ends by then

Micros WallMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void PrintLog(std::string_view level, std::string_view text) { std::cerr << level << ": " << text << '\n'; }

// A player starting the game from the desktop menu has no use for the informational lines.
LogSink StderrLog(bool verbose) {
  return [verbose](std::string_view level, std::string_view text) {
    if (verbose || level != "info") PrintLog(level, text);
  };
}

// Init and quit of SDL and SDL_ttf, in that order.
struct SdlSession {
  bool ok = false;
  SdlSession() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Kakera");
    // The software renderer's frames go straight to the window, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 && TTF_Init() == 0;
  }
  ~SdlSession() {
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
  }
};

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// KAKERA_SCREENSHOT=file.png (or .bmp) and KAKERA_SCREENSHOT_AFTER=seconds: save what the
// player sees after that much scene time, then quit.
struct Screenshot {
  std::string path;
  Micros after = 0;
};

std::optional<Screenshot> ScreenshotFromEnvironment(std::string& error) {
  const char* path = std::getenv("KAKERA_SCREENSHOT");
  if (!path || !*path) return std::nullopt;
  Screenshot shot{path, 0};
  if (const char* after = std::getenv("KAKERA_SCREENSHOT_AFTER"); after && *after) {
    char* end = nullptr;
    double s = std::strtod(after, &end);
    if (*end || !(s >= 0 && s < 3600)) {
      error = std::string("KAKERA_SCREENSHOT_AFTER takes seconds, not '") + after + "'";
      return std::nullopt;
    }
    shot.after = ToMicros(s);
  }
  return shot;
}

bool SaveFrame(SDL_Renderer* r, const std::string& path) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
  bool bmp = path.size() >= 4 && path.compare(path.size() - 4, 4, ".bmp") == 0;
  std::string why;
  if (ok) ok = bmp ? SDL_SaveBMP(s, path.c_str()) == 0 : SavePng(s, path, why);
  if (!why.empty()) SDL_SetError("%s", why.c_str());  // the caller reports SDL's error
  SDL_FreeSurface(s);
  return ok;
}

// Portrait, nine tenths of the screen's height; KAKERA_WINDOW_SIZE=WxH overrides.
void InitialSize(int& w, int& h) {
  if (const char* s = std::getenv("KAKERA_WINDOW_SIZE"); s && std::sscanf(s, "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
    return;
  w = 540;
  h = 960;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0 || usable.w <= 0) return;
  h = std::max(480, usable.h * 9 / 10);
  w = h * 9 / 16;
  if (w > usable.w * 9 / 10) {
    w = std::max(270, usable.w * 9 / 10);
    h = w * 16 / 9;
  }
}

// Software drawing by default: a few flat shapes redrawn only on change need no GPU, and a GL
// driver alone would take more memory and start-up time than the whole game is allowed.
// SDL_RENDER_DRIVER (e.g. opengl) picks a GPU renderer for very large screens.
// Both paths ask for vsync: frames that move then tear nowhere and never run ahead of the screen.
SDL_Renderer* MakeRenderer(SDL_Window* win) {
  if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER))
    if (SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC)) return r;
  // Video drivers without a plain framebuffer (Wayland) need the GPU.
  if (SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) return r;
  return SDL_CreateRenderer(win, -1, 0);
}

// How long after the last frame the next one must run.
Micros NextFrameDelay(const Scene& scene) {
  Micros delay = scene.tweens.empty() ? kIdleFrame : kAnimationFrame;
  if (!scene.scheduler.empty()) delay = std::min(delay, std::max<Micros>(0, scene.scheduler.NextDue() - scene.now));
  return delay;
}

class Loop {
 public:
  Loop(Engine& engine, SDL_Window* win, SDL_Renderer* sdl, Renderer& renderer, DeviceAudio& audio, HeardAudio& heard,
       NoticeBoard& notice, std::optional<Screenshot> shot,
       std::optional<std::chrono::steady_clock::time_point> reportFirstFrame)
      : engine_(engine),
        win_(win),
        sdl_(sdl),
        renderer_(renderer),
        audio_(audio),
        heard_(heard),
        notice_(notice),
        shot_(std::move(shot)),
        effectsOn_(!shot_),
        reportFirstFrame_(reportFirstFrame) {}

  // One pass of the loop: the events, a step when one is due, a picture when something changed.
  // wait: sleep until the next of those (the desktop); a browser calls once per display frame.
  // The exit status once the game has ended.
  std::optional<int> Turn(bool wait) {
    if (!started_) {
      lastFrame_ = WallMicros();
      started_ = true;
    }
    Micros delay = NextFrameDelay(engine_.scene());
    if (shot_) delay = std::min(delay, std::max<Micros>(0, shot_->after - played_));
    Micros until = (dirty_ || frameNow_ || !wait) ? 0 : lastFrame_ + delay - WallMicros();
    if (notice_.Showing(WallMicros())) until = std::min(until, notice_.until() - WallMicros());
    // An effect that moves is drawn every frame, without stepping the game any more often.
    if (effects_.Running()) until = std::min(until, lastDrawn_ + kAnimationFrame - WallMicros());
    SDL_Event ev;
    bool got =
        until > 0 ? SDL_WaitEventTimeout(&ev, static_cast<int>((until + 999) / 1000)) != 0 : SDL_PollEvent(&ev) != 0;
    for (; got && !quit_; got = SDL_PollEvent(&ev) != 0) Handle(ev);
    if (quit_) {
      Quit();
      return 0;
    }
    if (frameNow_ || WallMicros() - lastFrame_ >= delay) Step();
    if (engine_.ConsumeRedraw()) {
      dirty_ = true;
      audio_.SetView(engine_.scene().name, ViewName(engine_.scene()));  // the music follows the view
    }
    if (pointer_.Update(engine_.scene())) dirty_ = true;
    if (effects_.Running() && WallMicros() - lastDrawn_ >= kAnimationFrame) dirty_ = true;
    if (noticeShown_ != notice_.Showing(WallMicros())) {
      noticeShown_ = !noticeShown_;
      dirty_ = true;
    }
    bool shoot = shot_ && played_ >= shot_->after;
    if (dirty_ || shoot) {
      renderer_.SetLanguage(TextLanguage(engine_));
      const FrameExtras* extras = effects_.Running() ? &effects_.Frame(WallMicros()) : nullptr;
      renderer_.Draw(engine_.scene(), tabHeld_ || fingers_ >= 2, extras);
      lastDrawn_ = WallMicros();
      if (effectsOn_) effects_.Drawn(renderer_.drawn(), OutputBox());
      renderer_.DrawHover(engine_.scene(), pointer_.hovered());
      if (noticeShown_) renderer_.DrawNotice(notice_.text());
      if (shoot) {
        bool saved = SaveFrame(sdl_, shot_->path);
        if (!saved)
          std::cerr << "kakera: cannot save the screenshot '" << shot_->path << "': " << SDL_GetError() << '\n';
        Quit();
        return saved ? 0 : 1;
      }
      SDL_RenderPresent(sdl_);
      if (reportFirstFrame_) {
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *reportFirstFrame_);
        std::fprintf(stderr, "first frame: %.1f ms\n", ms.count());
        reportFirstFrame_.reset();
      }
      dirty_ = false;
      if (openAudio_) audio_.Open();  // after the first picture is up: opening a device can take a while
    }
    return std::nullopt;
  }

  // What a quit keeps, while the game goes on: the steps still running finish in fast frames,
  // then the quit steps (the game's save) run.
  void Keep() {
    const Micros wallStart = WallMicros(), limit = ToMicros(kQuitSettleSeconds);
    for (Micros t = 0; engine_.HasPendingWork() && t < limit && WallMicros() - wallStart < kQuitWallLimit;
         t += kAnimationFrame)
      engine_.Frame(kAnimationFrame);
    engine_.Quit();
    dirty_ = true;
  }

  // A browser lets a page make sound only after a gesture: the device opens on the first tap.
  void OpenAudioOnTap() { openAudio_ = false; }

 private:
  // Closing the window, SIGINT and SIGTERM (SDL turns both into SDL_QUIT) all end here. The
  // window goes at once; what is still running finishes in fast frames, then the quit steps
  // (the game's save) run.
  void Quit() {
    SDL_HideWindow(win_);
    audio_.SetPaused(true);
    Keep();
  }

  // Focus away or minimised, the game goes quiet; it plays on silently.
  void UpdatePause() { audio_.SetPaused(!focused_ || minimised_); }

  void Step() {
    Micros now = WallMicros();
    Micros dt = std::min(now - lastFrame_, kMaxStep);
    lastFrame_ = now;
    engine_.Frame(dt);
    played_ += dt;
    frameNow_ = false;
    std::vector<std::string> heard = heard_.Take();
    if (!effectsOn_) return;
    effects_.Observe(engine_.scene(), WallMicros(), heard);
    // Straight to the speaker, not through the game: the game's trace stays as it was.
    for (int n = effects_.TakeRefusals(); n > 0; --n) audio_.PlayClip(RefusalClip());
  }

  Letterbox OutputBox() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdl_, &outW, &outH);
    return FitCanvas(static_cast<float>(outW), static_cast<float>(outH));
  }

  // Output pixels to canvas units, against the current size: a resize may not be drawn yet.
  std::optional<std::pair<float, float>> AtPixel(float px, float py) { return ToCanvas(OutputBox(), px, py); }
  // Mouse positions are in window points, which differ from pixels on high-density screens.
  std::optional<std::pair<float, float>> AtPoint(int x, int y) {
    int outW = 0, outH = 0, winW = 1, winH = 1;
    SDL_GetRendererOutputSize(sdl_, &outW, &outH);
    SDL_GetWindowSize(win_, &winW, &winH);
    return AtPixel(static_cast<float>(x) * static_cast<float>(outW) / static_cast<float>(std::max(winW, 1)),
                   static_cast<float>(y) * static_cast<float>(outH) / static_cast<float>(std::max(winH, 1)));
  }

  void Tap(std::optional<std::pair<float, float>> at) {
    if (!openAudio_) {
      openAudio_ = true;
      audio_.Open();
    }
    if (!at) return;  // in the bars
    if (effectsOn_) effects_.Tap(engine_.scene(), at->first, at->second, WallMicros());
    engine_.QueueTap(at->first, at->second);
    frameNow_ = true;
  }

  void Handle(const SDL_Event& ev) {
    int outW = 0, outH = 0;
    switch (ev.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
            ev.window.event == SDL_WINDOWEVENT_RESTORED)
          dirty_ = true;
        // The key-up of a Tab held while the focus went elsewhere never comes.
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (tabHeld_ || fingers_ > 0)) {
          tabHeld_ = false;
          fingers_ = 0;
          dirty_ = true;
        }
        Window(ev.window.event);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        renderer_.DropCache();
        dirty_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as finger events; their synthesised mouse copies would tap twice.
        if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) break;
        Tap(AtPoint(ev.button.x, ev.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID) pointer_.MoveTo(AtPoint(ev.motion.x, ev.motion.y));
        break;
      case SDL_FINGERDOWN:  // normalised to the window
        // A second finger shows what can be tapped instead of tapping.
        if (++fingers_ >= 2) {
          dirty_ = true;
          break;
        }
        SDL_GetRendererOutputSize(sdl_, &outW, &outH);
        Tap(AtPixel(ev.tfinger.x * static_cast<float>(outW), ev.tfinger.y * static_cast<float>(outH)));
        break;
      case SDL_FINGERUP:
        if (fingers_ > 0 && --fingers_ == 1) dirty_ = true;
        break;
      case SDL_KEYDOWN:
        if (!ev.key.repeat) Key(ev.key.keysym);
        break;
      case SDL_KEYUP:
        if (ev.key.keysym.sym == SDLK_TAB && tabHeld_) {
          tabHeld_ = false;
          dirty_ = true;
        }
        break;

      default: break;
    }
  }

  void Window(Uint8 event) {
    switch (event) {
      case SDL_WINDOWEVENT_LEAVE: pointer_.Leave(); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
      case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
      default: return;
    }
    UpdatePause();
  }

  void Key(const SDL_Keysym& key) {
    bool alt = (key.mod & KMOD_ALT) != 0;
    if (key.sym == SDLK_F11 || (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER))) {
      bool full = (SDL_GetWindowFlags(win_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      SDL_SetWindowFullscreen(win_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      dirty_ = true;
    } else if (key.sym == SDLK_TAB) {
      tabHeld_ = true;
      dirty_ = true;
    } else if (key.sym == SDLK_ESCAPE) {
      if (frameNow_) Step();  // taps that came first go first
      int target = EscapeTarget(engine_.scene());
      if (target < 0) return;
      engine_.Press(target);
      frameNow_ = true;  // a load it asked for happens at the end of a frame
    }
  }

  Engine& engine_;
  SDL_Window* win_;
  SDL_Renderer* sdl_;
  Renderer& renderer_;
  DeviceAudio& audio_;
  HeardAudio& heard_;  // what the game asked to hear in the last step
  NoticeBoard& notice_;
  Pointer pointer_;
  std::optional<Screenshot> shot_;
  bool effectsOn_;  // never in a screenshot: it shows the game's own picture
  Effects effects_;
  Micros lastDrawn_ = 0;
  Micros lastFrame_ = 0;
  Micros played_ = 0;  // scene time stepped, across scene loads
  std::optional<std::chrono::steady_clock::time_point> reportFirstFrame_;
  bool dirty_ = true;
  bool frameNow_ = false;
  bool tabHeld_ = false;  // while held (or two fingers are down) every tappable object is framed
  int fingers_ = 0;
  bool noticeShown_ = false;
  bool focused_ = true;  // until the desktop says otherwise: some give no focus event at the start
  bool minimised_ = false;
  bool quit_ = false;
  bool started_ = false;
  bool openAudio_ = true;  // with the first picture; false: with the first tap
};

}  // namespace

// Everything a game in a window holds, opened in this order and closed in the reverse.
struct WindowGame::Parts {
  SdlSession session;
  std::unique_ptr<SDL_Window, WindowDeleter> win;
  std::unique_ptr<SDL_Renderer, RendererDeleter> sdl;
  std::optional<Fonts> fonts;
  std::optional<Renderer> renderer;
  std::optional<DeviceAudio> audio;
  std::optional<HeardAudio> heard;
  NoticeBoard notice;
  std::optional<Engine> engine;
  std::optional<Loop> loop;
};

WindowGame::WindowGame() = default;
WindowGame::~WindowGame() = default;

std::optional<int> WindowGame::Open(const RunOptions& run, const EngineOptions& options,
                                    const ComponentRegistry& registry,
                                    std::chrono::steady_clock::time_point processStart) {
  std::optional<std::chrono::steady_clock::time_point> reportFirstFrame;
  if (const char* r = std::getenv("KAKERA_REPORT_FIRST_FRAME"); r && std::string_view(r) == "1")
    reportFirstFrame = processStart;
  std::string envError;
  std::optional<Screenshot> shot = ScreenshotFromEnvironment(envError);
  if (!envError.empty()) {
    std::cerr << "kakera: " << envError << '\n';
    return 2;
  }
  parts_ = std::make_unique<Parts>();
  Parts& p = *parts_;
  if (!p.session.ok) {
    std::cerr << "kakera: cannot open a window: " << SDL_GetError() << '\n';
    return 1;
  }
  int w = 0, h = 0;
  InitialSize(w, h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (run.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  p.win.reset(SDL_CreateWindow("Kakera", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
  p.sdl.reset(p.win ? MakeRenderer(p.win.get()) : nullptr);
  if (!p.sdl) {
    std::cerr << "kakera: cannot open a window: " << SDL_GetError() << '\n';
    return 1;
  }
  SDL_SetWindowMinimumSize(p.win.get(), 135, 240);
  const LogSink log = StderrLog(run.verbose);
  SetWindowIcon(p.win.get(), options.dataDir, log);

  Fonts& fonts = p.fonts.emplace(log);
  Renderer& renderer = p.renderer.emplace(p.sdl.get(), fonts);
  // The software renderer draws into the window's own surface; fills may write it directly.
  if (SDL_RendererInfo info; SDL_GetRendererInfo(p.sdl.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
    renderer.SetDirectTarget([w = p.win.get()] { return SDL_GetWindowSurface(w); });
  DeviceAudio& audio = p.audio.emplace(options.dataDir, log);
  HeardAudio& heard = p.heard.emplace(&audio);
  NoticeBoard& notice = p.notice;
  try {
    Engine& engine = p.engine.emplace(registry, options);
    engine.SetUrlOpener([](const std::string& url) {
      if (!LaunchDesktopOpener(url)) PrintLog("error", "cannot start the desktop opener for " + url);
    });
    engine.SetLogSink(log);
    engine.SetNoticeSink([&notice](std::string_view text) { notice.Show(text, WallMicros()); });
    engine.SetAudio(&heard);
    engine.SetAfterLoad([&renderer] { renderer.DropCache(); });
    try {
      engine.Start(run.startScene);
      // The refusal clip the window adds is the UI table's own, so among these.
      const std::string why = audio.Expect(audio::BoundClips(engine.library(), options.dataDir / "scenes"));
      if (!why.empty()) {
        std::cerr << "kakera: " << why << '\n';
        return 2;
      }
    } catch (const DataError& e) {
      for (const auto& line : e.problems()) std::cerr << line << '\n';
      return 2;
    }
    p.loop.emplace(engine, p.win.get(), p.sdl.get(), renderer, audio, heard, notice, std::move(shot), reportFirstFrame);
  } catch (const std::exception& e) {
    std::cerr << "kakera: " << e.what() << '\n';
    return 1;
  }
  return std::nullopt;
}

std::optional<int> WindowGame::Turn(bool wait) {
  try {
    return parts_->loop->Turn(wait);
  } catch (const std::exception& e) {
    std::cerr << "kakera: " << e.what() << '\n';
    return 1;
  }
}

void WindowGame::Keep() {
  try {
    parts_->loop->Keep();
  } catch (const std::exception& e) {
    std::cerr << "kakera: " << e.what() << '\n';
  }
}

void WindowGame::OpenAudioOnTap() { parts_->loop->OpenAudioOnTap(); }

const Engine& WindowGame::engine() const { return *parts_->engine; }
Engine& WindowGame::engine() { return *parts_->engine; }

int RunWindow(const RunOptions& run, const EngineOptions& options, const ComponentRegistry& registry,
              std::chrono::steady_clock::time_point processStart) {
  WindowGame game;
  if (std::optional<int> status = game.Open(run, options, registry, processStart)) return *status;
  for (;;)
    if (std::optional<int> status = game.Turn(true)) return *status;
}

}  // namespace kakera
