#pragma once
// The preference store of the web build, kept in the page's localStorage.
//
// Every key is stored under "quenby:" + key; the value carries its kind, "s:"
// and the text or "i:" and the integer, so a text and an integer stay apart as
// in the desktop's store. The whole store is read once when it opens; writes
// stay in memory until Flush(), which writes only what changed (each key is
// one localStorage write, so a value is never half written). A full or refused
// localStorage is logged and the values stay in memory, still dirty, for the
// next flush: the game goes on.
#include <memory>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace engine::web {

inline constexpr const char* kStorageKeyPrefix = "quenby:";

// nullptr (logged) when the page has no usable localStorage (blocked by the
// browser's privacy settings); the caller then keeps a memory store.
std::unique_ptr<PreferenceStore> OpenLocalStoragePreferenceStore(const std::string& prefix = kStorageKeyPrefix);

// Flushes the store the application opened, if any (the page's lifecycle
// handlers call it when the page is hidden or goes away).
void FlushOpenPreferenceStores();

}  // namespace engine::web
