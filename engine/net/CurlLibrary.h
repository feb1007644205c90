#pragma once
// libcurl, loaded when the first http(s) request runs instead of when the
// program starts: linking it brings in ~40 more shared libraries (TLS,
// Kerberos, LDAP, ...) that cost several milliseconds of start-up for a
// program that often makes no request at all, and a few megabytes of memory
// for as long as they stay; so they go again once the requests are over.
//
//   auto curl = CurlLibrary::Hold();                  // loads when not loaded
//   if (!curl->Ok()) return Fail(curl->Error());
//   CURL* c = curl->easy_init();                      // ... the transfer
//   CurlLibrary::LetGo();                             // later, when idle
//
// Only the functions HttpFetch uses are resolved; curl's header still gives
// the types and constants.
#include <curl/curl.h>

#include <memory>
#include <string>

namespace engine::detail {

class CurlLibrary {
 public:
  // The process-wide library, opened (and curl_global_init run) by the first
  // caller when it is not loaded, on whichever thread that is. It stays
  // loaded while a hold is kept and until LetGo.
  static std::shared_ptr<const CurlLibrary> Hold();
  // The library is closed (curl_global_cleanup, dlclose) as soon as the holds
  // of running transfers are let go; the next Hold opens it again. It stays
  // loaded for good once a transfer was abandoned (see Abandoned).
  static void LetGo();
  // A transfer ended before curl finished it (cancelled, timed out): curl may
  // still be looking up its host name on a thread of its own, in code that
  // closing the library would take away.
  static void Abandoned();
  // Whether Hold() has been called in this process, and whether the library is
  // loaded now (tests and logs).
  static bool SharedRequested();
  static bool Loaded();
  // Opens `soname` and resolves every function; a failure leaves Ok() false and
  // Error() saying what is missing. Tests open a missing name with it.
  static CurlLibrary Open(const char* soname);

  CurlLibrary() = default;
  bool Ok() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }

  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_global_cleanup) global_cleanup = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_easy_perform) easy_perform = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;

 private:
  static void Close(const CurlLibrary* lib);

  void* handle_ = nullptr;
  bool started_ = false;  // curl_global_init ran
  std::string error_;
};

}  // namespace engine::detail
