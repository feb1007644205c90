// The cross-promotion catalogue as the server sends it (characters reversed)
// and as it is stored (plain XML).
#include "fuzz/FuzzCheck.h"
#include "promo/moregame/MoreGameItem.h"

namespace {

void RoundTrip(const std::string& xml) {
  auto config = promo::DeserializeMoreGameConfig(xml);
  if (!config) return;
  const std::string written = promo::SerializeMoreGameConfig(*config);
  auto again = promo::DeserializeMoreGameConfig(written);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->MoreGameList == config->MoreGameList);
  FUZZ_CHECK(promo::SerializeMoreGameConfig(*again) == written);
  FUZZ_CHECK(promo::DeserializeMoreGameConfig(promo::ReverseText(promo::ReverseText(written))).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);
  RoundTrip(text);
  RoundTrip(promo::ReverseText(text));
  return 0;
}
