/*
 * Wraps a text in an envelope that carries its own key, and opens it again. Encrypt draws a key,
 * enciphers, encodes to Base64 and inserts the key; Decrypt finds the key from the length alone,
 * cuts it out and undoes the other steps in reverse. Malformed input is reported by DecryptError,
 * which TryDecrypt turns into a result and a message.
 */
#include "profile/Security.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <random>

namespace profile {

namespace {

// Key size and also the modulus for the key's position. Both must be equal: inserting 16
// characters leaves length mod 16 unchanged, which is how Decrypt finds the place again.
constexpr int kKeyLength = 16;

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// AES-128-CBC with PKCS#7 padding; key and IV are the same 16 bytes.
bool RunCipher(bool encrypt, const std::string& key, const std::string& in, std::string& out) {
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, k, encrypt ? 1 : 0) != 1) return false;
  // Padding adds 1 to 16 bytes, so 32 extra bytes leave room enough; the real size is set at the
  // end.
  out.resize(in.size() + 32);
  int written = 0, last = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1)
    return false;
  // When enciphering this writes the last padded block; when deciphering it checks the padding and
  // fails if that is wrong.
  if (EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1) return false;
  out.resize(static_cast<size_t>(written + last));
  return true;
}

// Decrypt uses this only to test whether a character belongs to the key alphabet; '=' gives -1.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Security::RandomKey() {
  unsigned char bytes[kKeyLength];
  if (RAND_bytes(bytes, kKeyLength) != 1) {
    std::random_device device;
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
  }
  std::string key(kKeyLength, 'A');
  // The low six bits pick one of 64 characters. Each is hit by exactly 4 of the 256 byte values,
  // so the choice stays even.
  for (int i = 0; i < kKeyLength; ++i) key[i] = KeySeed[bytes[i] & 63];
  return key;
}

std::string Security::Base64Encode(const std::string& bytes) {
  std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');  // EVP writes a closing NUL
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(written));
  return out;
}

// OpenSSL decodes '=' as a zero digit wherever it stands and gives no length
// for the padding, so the checks the stored records need come first: whole
// groups of four, padding only as the last one or two characters.
std::string Security::Base64Decode(const std::string& text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (!IsBlank(c)) clean += c;
  if (clean.size() % 4 != 0) throw DecryptError("the Base64 text has a length that is not a multiple of 4");
  size_t padding = 0;
  while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
  // Without any '=' find gives npos, which is never smaller. "AB=C" has no padding at its end but
  // a '=' at index 2, so it is refused.
  if (clean.find('=') < clean.size() - padding) throw DecryptError("the Base64 text has a bad padding");
  if (clean.empty()) return {};
  std::string out(clean.size() / 4 * 3, '\0');
  const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(clean.data()),
                                      static_cast<int>(clean.size()));
  if (decoded < 0 || static_cast<size_t>(decoded) != out.size())
    throw DecryptError("the Base64 text holds a character outside the alphabet");
  // The padding was decoded as zero bytes: "QQ==" gives 3 bytes, of which 1 remains.
  out.resize(out.size() - padding);
  return out;
}

std::string Security::Encrypt(const std::string& input) {
  const std::string key = RandomKey();
  std::string cipher;
  if (!RunCipher(true, key, input, cipher)) throw std::runtime_error("the cipher could not be set up");
  std::string c = Base64Encode(cipher);
  // A 5-byte text becomes 16 cipher bytes and 24 Base64 characters, so the key goes in at 24 mod
  // 16 = 8. The total is 40, and 40 mod 16 is 8 again.
  c.insert(c.size() % kKeyLength, key);
  return c;
}

std::string Security::Decrypt(const std::string& input) {
  const size_t length = input.size();
  if (length < static_cast<size_t>(kKeyLength)) throw DecryptError("the text is shorter than its key");
  for (char c : input)
    if (static_cast<unsigned char>(c) >= 0x80) throw DecryptError("the text holds characters outside Base64");
  // Blanks count here although Base64Decode skips them later, so the text has to arrive exactly as
  // Encrypt made it.
  const size_t p = length % kKeyLength;
  const std::string key = input.substr(p, kKeyLength);
  for (char c : key)
    if (Base64Value(c) < 0) throw DecryptError("the key position holds characters outside the key alphabet");
  std::string c = input;
  c.erase(p, kKeyLength);
  const std::string cipher = Base64Decode(c);
  // A text of exactly 16 characters is all key and ends here with an empty ciphertext.
  if (cipher.empty() || cipher.size() % 16 != 0) throw DecryptError("the ciphertext is not a whole number of blocks");
  std::string plain;
  if (!RunCipher(false, key, cipher, plain)) throw DecryptError("padding is invalid and cannot be removed");
  return plain;
}

void Security::Prepare() {
  std::string out;
  // Even an empty text yields one block of padding, so every cipher step runs once. The result is
  // dropped.
  RunCipher(true, RandomKey(), std::string(), out);
}

bool Security::TryDecrypt(const std::string& input, std::string& output, std::string& error) {
  try {
    // Assigned only once Decrypt has returned, so `output` keeps its old value on failure.
    output = Decrypt(input);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace profile
