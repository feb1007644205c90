// The three SDL_image functions the engine calls, defined here so that the
// program does not link SDL_image: it (with libpng, libjpeg, libtiff, libwebp
// and theirs, about ten libraries) is opened with dlopen the first time a
// picture is decoded or saved. A window shows its first frame and a headless
// run (which reads picture sizes from file headers) answers without it.
// When the library cannot be opened the calls fail like a bad file would,
// with SDL's error text saying why. The calls take turns (pictures are also
// decoded ahead on a worker thread, and SDL_image's lazy set-up of its
// decoders is not safe to run twice at once).
#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace {

struct ImageLibrary {
  decltype(&IMG_Load) load = nullptr;
  decltype(&IMG_Load_RW) loadRw = nullptr;
  decltype(&IMG_SavePNG) savePng = nullptr;
  std::string error;
};

const ImageLibrary& Library() {
  static ImageLibrary lib;
  static std::once_flag once;
  std::call_once(once, [] {
    void* h = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* why = dlerror();
      lib.error = std::string("cannot load SDL_image: ") + (why ? why : "unknown error");
      return;
    }
    lib.load = reinterpret_cast<decltype(&IMG_Load)>(dlsym(h, "IMG_Load"));
    lib.loadRw = reinterpret_cast<decltype(&IMG_Load_RW)>(dlsym(h, "IMG_Load_RW"));
    lib.savePng = reinterpret_cast<decltype(&IMG_SavePNG)>(dlsym(h, "IMG_SavePNG"));
    if (!lib.load || !lib.loadRw || !lib.savePng) {
      lib.load = nullptr;
      lib.loadRw = nullptr;
      lib.savePng = nullptr;
      lib.error = "SDL_image lacks IMG_Load, IMG_Load_RW or IMG_SavePNG";
    }
  });
  return lib;
}

std::mutex& Turns() {
  static std::mutex m;
  return m;
}

}  // namespace

extern "C" {

SDL_Surface* SDLCALL IMG_Load(const char* file) {
  const ImageLibrary& lib = Library();
  if (!lib.load) {
    SDL_SetError("%s", lib.error.c_str());
    return nullptr;
  }
  std::lock_guard<std::mutex> turn(Turns());
  return lib.load(file);
}

SDL_Surface* SDLCALL IMG_Load_RW(SDL_RWops* src, int freesrc) {
  const ImageLibrary& lib = Library();
  if (!lib.loadRw) {
    if (src && freesrc) SDL_RWclose(src);
    SDL_SetError("%s", lib.error.c_str());
    return nullptr;
  }
  std::lock_guard<std::mutex> turn(Turns());
  return lib.loadRw(src, freesrc);
}

int SDLCALL IMG_SavePNG(SDL_Surface* surface, const char* file) {
  const ImageLibrary& lib = Library();
  if (!lib.savePng) {
    SDL_SetError("%s", lib.error.c_str());
    return -1;
  }
  std::lock_guard<std::mutex> turn(Turns());
  return lib.savePng(surface, file);
}

}  // extern "C"
