// The XML text of the three stored records; the first byte picks the record.
// What is read, written and read again must write the same text.
#include "fuzz/FuzzCheck.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/SerializerHelper.h"

namespace {

template <class T>
void RoundTrip(const std::string& xml) {
  auto record = profile::SerializerHelper::Deserialize<T>(xml);
  if (!record) return;
  const std::string written = profile::SerializerHelper::Serialize(*record);
  FUZZ_CHECK(!written.empty());
  auto again = profile::SerializerHelper::Deserialize<T>(written);
  FUZZ_CHECK(again != nullptr);
  FUZZ_CHECK(profile::SerializerHelper::Serialize(*again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size == 0) return 0;
  const std::string xml = fuzz::Text(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: RoundTrip<profile::GameData>(xml); break;
    case 1: RoundTrip<profile::PlayerData>(xml); break;
    default: RoundTrip<profile::CommonSetting>(xml); break;
  }
  return 0;
}
