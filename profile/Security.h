#pragma once
// The cipher envelope of the stored records: AES-128-CBC with PKCS#7 padding of
// the UTF-8 text, key and initialisation vector both the 16 bytes of a fresh
// random key drawn from the Base64 alphabet, the ciphertext in standard Base64
// with the key inserted at index (length mod 16).
//
// This keeps casual edits out of the stored records; the key travels with the
// text, so it is no protection against a determined reader.
#include <stdexcept>
#include <string>

namespace profile {

// Raised by Decrypt on a text that is not an envelope.
class DecryptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Security {
 public:
  // The alphabet keys are drawn from: the 64 standard Base64 characters in order.
  static constexpr const char* KeySeed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

  static std::string Encrypt(const std::string& input);
  // Throws DecryptError on malformed input (too short, damaged key, bad Base64,
  // bad padding).
  static std::string Decrypt(const std::string& input);
  // Decrypt without throwing: false and a message on malformed input.
  static bool TryDecrypt(const std::string& input, std::string& output, std::string& error);
  // Sets the cipher library up (its configuration read, the cipher found, the
  // random generator seeded), some milliseconds the first record read or
  // written would otherwise spend. Safe on any thread; touches no record.
  static void Prepare();
  // 16 characters, each uniformly drawn from KeySeed.
  static std::string RandomKey();

  static std::string Base64Encode(const std::string& bytes);
  // Standard alphabet with "=" padding; blanks are ignored. Throws DecryptError.
  static std::string Base64Decode(const std::string& text);
};

}  // namespace profile
