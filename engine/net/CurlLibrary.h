#pragma once
// libcurl, loaded when the first http(s) request runs instead of when the
// program starts: linking it brings in ~40 more shared libraries (TLS,
// Kerberos, LDAP, ...) that cost several milliseconds of start-up for a
// program that often makes no request at all.
//
//   const CurlLibrary& curl = CurlLibrary::Shared();   // loads on first call
//   if (!curl.Ok()) return Fail(curl.Error());
//   CURL* c = curl.easy_init();
//
// Only the functions HttpFetch uses are resolved; curl's header still gives
// the types and constants.
#include <curl/curl.h>

#include <string>

namespace engine::detail {

class CurlLibrary {
 public:
  // The process-wide library: opened (and curl_global_init run) once, by the
  // first caller, on whichever thread that is; never closed.
  static const CurlLibrary& Shared();
  // Whether Shared() has been called in this process (for tests and logs).
  static bool SharedRequested();
  // Opens `soname` and resolves every function; a failure leaves Ok() false and
  // Error() saying what is missing. Tests open a missing name with it.
  static CurlLibrary Open(const char* soname);

  CurlLibrary() = default;
  bool Ok() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }

  decltype(&::curl_global_init) global_init = nullptr;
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
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace engine::detail
