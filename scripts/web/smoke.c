/* Proof that the prefix links and starts: each library initialises, nothing is decoded. */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <linebreak.h>
#include <stdio.h>
#include <string.h>
#include <vorbis/vorbisfile.h>

/* Calls into each linked library once and checks the answer, from SDL, SDL_ttf and SDL_image
   through vorbisfile to the line breaker. The first check that fails prints its reason through
   fail, whose 1 becomes the exit status; otherwise the linked versions are printed and the result
   is 0. */
static int fail(const char* what, const char* why) {
  fprintf(stderr, "smoke: %s: %s\n", what, why);
  return 1;
}

static size_t read_nothing(void* ptr, size_t size, size_t count, void* source) {
  (void)ptr, (void)size, (void)count, (void)source;
  return 0;
}

int main(void) {
  /* Zero asks for no subsystem, so no display or sound device is needed. */
  if (SDL_Init(0) != 0) return fail("SDL_Init", SDL_GetError());
  if (TTF_Init() != 0) return fail("TTF_Init", TTF_GetError());
  /* IMG_Init returns a mask of formats, hence the test of the PNG bit alone. */
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return fail("IMG_Init", IMG_GetError());
  /* An empty stream is not Ogg Vorbis: vorbisfile answers without decoding anything. */
  OggVorbis_File vf;
  ov_callbacks empty = {read_nothing, NULL, NULL, NULL};
  if (ov_open_callbacks(NULL, &vf, NULL, 0, empty) >= 0)
    return fail("ov_open_callbacks", "an empty stream was not refused");
  const char* text = "a b";
  char brks[3];
  init_linebreak();
  set_linebreaks_utf8((const utf8_t*)text, strlen(text), "en", brks);
  /* brks[i] describes the break after byte i: index 1 is the space, index 2 the end of the text. */
  if (brks[1] != LINEBREAK_ALLOWBREAK || brks[2] != LINEBREAK_MUSTBREAK)
    return fail("set_linebreaks_utf8", "no break after the space");
  SDL_version v;
  SDL_GetVersion(&v);
  printf("smoke: SDL %d.%d.%d, SDL_ttf %d.%d.%d, SDL_image %d.%d.%d: ok\n", v.major, v.minor, v.patch,
         TTF_Linked_Version()->major, TTF_Linked_Version()->minor, TTF_Linked_Version()->patch,
         IMG_Linked_Version()->major, IMG_Linked_Version()->minor, IMG_Linked_Version()->patch);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return 0;
}
