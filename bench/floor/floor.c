/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The floor the game's launch is measured against: the game's window (same title, size, flags,
 * hints and renderer choice) with one frame presented and nothing else, then idle until asked to
 * quit, as the game idles on a still title. --exit leaves after the frame.
 * Built by tools/perf/table.py, once plain and once linked against the game's libraries. */
#include <SDL.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  Uint64 start = SDL_GetPerformanceCounter();
  int exitAfterFrame = argc > 1 && strcmp(argv[1], "--exit") == 0;
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "Kakera");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "floor: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  int w = 540, h = 960;
  const char* size = SDL_getenv("KAKERA_WINDOW_SIZE");
  if (size && (sscanf(size, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)) {
    fprintf(stderr, "floor: KAKERA_WINDOW_SIZE takes WxH, not '%s'\n", size);
    return 2;
  }
  SDL_Window* win = SDL_CreateWindow("Kakera", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = NULL;
  /* The game's choice: software unless SDL_RENDER_DRIVER names another. */
  if (win && !SDL_GetHint(SDL_HINT_RENDER_DRIVER))
    r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
  if (win && !r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) {
    fprintf(stderr, "floor: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(r, 0x2b, 0x20, 0x30, 0xff);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  fprintf(stderr, "first frame: %.1f ms\n",
          1000.0 * (double)(SDL_GetPerformanceCounter() - start) / (double)SDL_GetPerformanceFrequency());
  for (SDL_Event e; !exitAfterFrame && SDL_WaitEvent(&e);) {
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_RenderClear(r);
      SDL_RenderPresent(r);
    }
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
