/*
 * Lets tests use the record singletons without a file on disk. StoreXml and StoredXml pass a
 * record's XML through the same encryption the records use. Nothing here resets the engine's error
 * count, so tests compare it with an earlier reading.
 */
#pragma once
// A memory preference store behind the three records, and fresh singletons for
// every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"
#include "profile/Security.h"

namespace profile_test {

inline void ForgetRecords() {
  profile::GameData::ResetInstance();
  profile::PlayerData::ResetInstance();
  profile::CommonSetting::ResetInstance();
}

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = engine::MakeMemoryPreferenceStore();
    profile::ProfileStorage::Use(store_.get());
    ForgetRecords();
  }
  void TearDown() override {
    // Records are dropped and the pointer detached while store_ is still alive; the fixture frees
    // it afterwards.
    ForgetRecords();
    profile::ProfileStorage::Use(nullptr);
  }
  void StoreXml(const char* key, const std::string& xml) { store_->SetString(key, profile::Security::Encrypt(xml)); }
  std::string StoredXml(const char* key) const { return profile::Security::Decrypt(store_->GetString(key)); }
  static int Errors() { return engine::Log::Count(engine::LogLevel::Error); }

  std::unique_ptr<engine::PreferenceStore> store_;
};

}  // namespace profile_test
