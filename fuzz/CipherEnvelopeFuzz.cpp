// The cipher envelope of a stored record and its Base64: reading any text never
// fails other than by a refusal, and what is written reads back unchanged.
#include "fuzz/FuzzCheck.h"
#include "profile/Security.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);
  using profile::Security;

  std::string plain, error;
  if (Security::TryDecrypt(text, plain, error)) {
    FUZZ_CHECK(Security::Decrypt(Security::Encrypt(plain)) == plain);
  } else {
    FUZZ_CHECK(!error.empty());
  }
  FUZZ_CHECK(Security::Decrypt(Security::Encrypt(text)) == text);

  try {
    const std::string bytes = Security::Base64Decode(text);
    FUZZ_CHECK(Security::Base64Decode(Security::Base64Encode(bytes)) == bytes);
  } catch (const profile::DecryptError&) {
  }
  FUZZ_CHECK(Security::Base64Decode(Security::Base64Encode(text)) == text);
  return 0;
}
