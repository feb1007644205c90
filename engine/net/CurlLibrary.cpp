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
    if (error.empty()) error = std::string("missing ") + name;
    return false;
  }
  fn = reinterpret_cast<F>(sym);
  return true;
}
}  // namespace

CurlLibrary CurlLibrary::Open(const char* soname) {
  CurlLibrary lib;
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    lib.error_ = std::string("cannot load ") + soname + (why ? std::string(": ") + why : std::string());
    return lib;
  }
  std::string error;
  bool ok = true;
  ok &= Resolve(handle, "curl_global_init", lib.global_init, error);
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
    CurlLibrary failed;
    failed.error_ = std::string(soname) + " is too old: " + error;
    return failed;
  }
  lib.handle_ = handle;
  return lib;
}

bool CurlLibrary::SharedRequested() { return gRequested.load(); }

const CurlLibrary& CurlLibrary::Shared() {
  static CurlLibrary lib;
  static std::once_flag once;
  std::call_once(once, [] {
    gRequested = true;
    lib = Open("libcurl.so.4");
    if (!lib.Ok()) {
      Log::Warning("HTTP: " + lib.Error() + "; requests will fail");
      return;
    }
    if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      Log::Warning("HTTP: curl_global_init failed; requests will fail");
      lib.handle_ = nullptr;  // stays loaded, unused
      lib.error_ = "libcurl did not start";
    }
  });
  return lib;
}

}  // namespace engine::detail
