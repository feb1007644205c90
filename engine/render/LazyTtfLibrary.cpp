// The SDL_ttf functions the text engine calls, defined here so that the
// program does not link SDL_ttf: it brings FreeType, HarfBuzz, GLib and their
// own libraries (about eight), whose loading every start would pay before
// main() even runs. SDL_ttf is opened with dlopen when the text engine starts
// (TTF_Init, at the first font), which a window does beside connecting to the
// display. When it cannot be opened, TTF_Init fails with SDL's error text
// saying why and the text engine measures with its estimate, as without a
// font file. The library may be loaded ahead on another thread
// (TextEngine::LoadLibraryAhead); the functions are for the main thread only,
// like the text engine.
#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

#include "engine/render/TextEngine.h"

namespace {

struct TtfLibrary {
  decltype(&TTF_Init) init = nullptr;
  decltype(&TTF_Quit) quit = nullptr;
  decltype(&TTF_OpenFont) openFont = nullptr;
  decltype(&TTF_OpenFontRW) openFontRw = nullptr;
  decltype(&TTF_CloseFont) closeFont = nullptr;
  decltype(&TTF_FontLineSkip) lineSkip = nullptr;
  decltype(&TTF_FontAscent) ascent = nullptr;
  decltype(&TTF_GlyphIsProvided32) glyphIsProvided = nullptr;
  decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
  decltype(&TTF_RenderUTF8_Blended) renderBlended = nullptr;
  bool ready = false;
  std::string error;
};

template <class F>
bool Find(void* h, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(h, name));
  return out != nullptr;
}

const TtfLibrary& Library() {
  static TtfLibrary lib;
  static std::once_flag once;
  std::call_once(once, [] {
    void* h = dlopen("libSDL2_ttf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* why = dlerror();
      lib.error = std::string("cannot load SDL_ttf: ") + (why ? why : "unknown error");
      return;
    }
    lib.ready = Find(h, "TTF_Init", lib.init) && Find(h, "TTF_Quit", lib.quit) &&
                Find(h, "TTF_OpenFont", lib.openFont) && Find(h, "TTF_OpenFontRW", lib.openFontRw) &&
                Find(h, "TTF_CloseFont", lib.closeFont) && Find(h, "TTF_FontLineSkip", lib.lineSkip) &&
                Find(h, "TTF_FontAscent", lib.ascent) && Find(h, "TTF_GlyphIsProvided32", lib.glyphIsProvided) &&
                Find(h, "TTF_SizeUTF8", lib.sizeUtf8) && Find(h, "TTF_RenderUTF8_Blended", lib.renderBlended);
    if (!lib.ready) lib.error = "SDL_ttf lacks a function the text engine needs";
  });
  return lib;
}

// The library once TTF_Init found it; nullptr (with SDL's error set) before.
const TtfLibrary* Ready() {
  const TtfLibrary& lib = Library();
  if (lib.ready) return &lib;
  SDL_SetError("%s", lib.error.c_str());
  return nullptr;
}

}  // namespace

void engine::TextEngine::LoadLibraryAhead() { ::Library(); }

extern "C" {

int SDLCALL TTF_Init(void) {
  const TtfLibrary* lib = Ready();
  return lib ? lib->init() : -1;
}

void SDLCALL TTF_Quit(void) {
  if (const TtfLibrary* lib = Ready()) lib->quit();
}

TTF_Font* SDLCALL TTF_OpenFont(const char* file, int ptsize) {
  const TtfLibrary* lib = Ready();
  return lib ? lib->openFont(file, ptsize) : nullptr;
}

TTF_Font* SDLCALL TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
  const TtfLibrary* lib = Ready();
  if (lib) return lib->openFontRw(src, freesrc, ptsize);
  if (src && freesrc) SDL_RWclose(src);
  return nullptr;
}

void SDLCALL TTF_CloseFont(TTF_Font* font) {
  if (const TtfLibrary* lib = Ready()) lib->closeFont(font);
}

int SDLCALL TTF_FontLineSkip(const TTF_Font* font) {
  const TtfLibrary* lib = Ready();
  return lib ? lib->lineSkip(font) : 0;
}

int SDLCALL TTF_FontAscent(const TTF_Font* font) {
  const TtfLibrary* lib = Ready();
  return lib ? lib->ascent(font) : 0;
}

int SDLCALL TTF_GlyphIsProvided32(TTF_Font* font, Uint32 ch) {
  const TtfLibrary* lib = Ready();
  return lib ? lib->glyphIsProvided(font, ch) : 0;
}

int SDLCALL TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
  const TtfLibrary* lib = Ready();
  return lib ? lib->sizeUtf8(font, text, w, h) : -1;
}

SDL_Surface* SDLCALL TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
  const TtfLibrary* lib = Ready();
  return lib ? lib->renderBlended(font, text, fg) : nullptr;
}

}  // extern "C"
