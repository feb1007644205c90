/*
 * Loads libcurl at run time and shares one started copy across the process. Hold finds or opens it
 * under LoadMutex and hands out shared pointers whose deleter is Close, so the last one to go
 * cleans curl up and unloads it. State keeps an extra pointer so the library outlasts a single
 * transfer; LetGo drops it unless Abandoned has pinned it. A failed load is shared in the same
 * way, with Ok() false, and is tried again only after its last holder is gone.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {
std::atomic<bool> gRequested{false};

template <class F>
bool Resolve(void* handle, const char* name, F& fn, std::string& error) {
  void* sym = dlsym(handle, name);
  if (!sym) {
    // Only the first missing name is kept for the message, though Open goes on through its whole
    // list.
    if (error.empty()) error = std::string("missing ") + name;
    return false;
  }
  fn = reinterpret_cast<F>(sym);
  return true;
}
}  // namespace

CurlLibrary CurlLibrary::Open(const char* soname) {
  CurlLibrary lib;
  // RTLD_NOW binds every symbol here, so an incomplete library fails at load and not in the middle
  // of a transfer. RTLD_LOCAL keeps its symbols out of later global lookups.
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    lib.error_ = std::string("cannot load ") + soname + (why ? std::string(": ") + why : std::string());
    return lib;
  }
  std::string error;
  bool ok = true;
  ok &= Resolve(handle, "curl_global_init", lib.global_init, error);
  ok &= Resolve(handle, "curl_global_cleanup", lib.global_cleanup, error);
  ok &= Resolve(handle, "curl_easy_init", lib.easy_init, error);
  ok &= Resolve(handle, "curl_easy_cleanup", lib.easy_cleanup, error);
  ok &= Resolve(handle, "curl_easy_setopt", lib.easy_setopt, error);
  ok &= Resolve(handle, "curl_easy_getinfo", lib.easy_getinfo, error);
  ok &= Resolve(handle, "curl_easy_strerror", lib.easy_strerror, error);
  ok &= Resolve(handle, "curl_easy_perform", lib.easy_perform, error);
  ok &= Resolve(handle, "curl_multi_init", lib.multi_init, error);
  ok &= Resolve(handle, "curl_multi_cleanup", lib.multi_cleanup, error);
  ok &= Resolve(handle, "curl_multi_add_handle", lib.multi_add_handle, error);
  ok &= Resolve(handle, "curl_multi_remove_handle", lib.multi_remove_handle, error);
  ok &= Resolve(handle, "curl_multi_perform", lib.multi_perform, error);
  ok &= Resolve(handle, "curl_multi_poll", lib.multi_poll, error);
  ok &= Resolve(handle, "curl_multi_info_read", lib.multi_info_read, error);
  if (!ok) {
    dlclose(handle);
    // A fresh object, because `lib` may hold function pointers into the library just closed.
    CurlLibrary failed;
    failed.error_ = std::string(soname) + " is too old: " + error;
    return failed;
  }
  lib.handle_ = handle;
  return lib;
}

namespace {
// Never destroyed: the library is not closed while the program ends.
std::mutex& LoadMutex() {
  static auto* m = new std::mutex;
  return *m;
}
struct LoadState {
  std::weak_ptr<const CurlLibrary> current;
  std::shared_ptr<const CurlLibrary> kept;  // between transfers, until LetGo
  bool pinned = false;                       // a transfer was abandoned
};
LoadState& State() {
  static auto* s = new LoadState;
  return *s;
}
}  // namespace

bool CurlLibrary::SharedRequested() { return gRequested.load(); }

bool CurlLibrary::Loaded() {
  std::lock_guard lock(LoadMutex());
  return !State().current.expired();
}

std::shared_ptr<const CurlLibrary> CurlLibrary::Hold() {
  std::lock_guard lock(LoadMutex());
  // Set before the outcome is known, so a failed load counts as requested too.
  gRequested = true;
  if (auto lib = State().current.lock()) return lib;
  auto* lib = new CurlLibrary(Open("libcurl.so.4"));
  if (!lib->Ok()) {
    Log::Warning("HTTP: " + lib->Error() + "; requests will fail");
  } else if (lib->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Log::Warning("HTTP: curl_global_init failed; requests will fail");
    dlclose(lib->handle_);
    // Makes Ok() false and keeps Close from closing the same handle twice.
    lib->handle_ = nullptr;
    lib->error_ = "libcurl did not start";
  } else {
    lib->started_ = true;
  }
  std::shared_ptr<const CurlLibrary> held(lib, &CurlLibrary::Close);
  State().current = held;
  State().kept = held;
  return held;
}

void CurlLibrary::Close(const CurlLibrary* lib) {
  {
    // Under the lock: a Hold on another thread may be opening it again (curl
    // and dlopen count the openings; the calls must not overlap).
    std::lock_guard lock(LoadMutex());
    if (lib->handle_) {
      // Cleanup has to come before dlclose, which may unmap the function it calls.
      if (lib->started_) lib->global_cleanup();
      dlclose(lib->handle_);
    }
  }
  delete lib;
}

void CurlLibrary::LetGo() {
  std::shared_ptr<const CurlLibrary> last;
  {
    std::lock_guard lock(LoadMutex());
    if (State().pinned) return;
    last.swap(State().kept);
  }
  // `last` goes here, outside the lock: Close takes it.
}

void CurlLibrary::Abandoned() {
  std::lock_guard lock(LoadMutex());
  State().pinned = true;
}

}  // namespace engine::detail
