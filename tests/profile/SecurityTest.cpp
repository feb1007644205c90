#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "profile/Security.h"

using profile::DecryptError;
using profile::Security;

namespace {

bool InAlphabet(char c) { return std::string(Security::KeySeed).find(c) != std::string::npos; }

TEST(SecurityTest, EncryptionsDifferAndBothDecrypt) {
  const std::string cases[] = {"", "a", "0123456789abcdef",
                               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GameData>\n  <steps>3</steps>\n</GameData>",
                               "Ünïcode \xE4\xB8\xAD text", std::string(5000, 'x')};
  for (const std::string& plain : cases) {
    SCOPED_TRACE(plain.substr(0, 40));
    const std::string a = Security::Encrypt(plain);
    const std::string b = Security::Encrypt(plain);
    EXPECT_NE(a, b);
    EXPECT_EQ(Security::Decrypt(a), plain);
    EXPECT_EQ(Security::Decrypt(b), plain);
    // Base64 of the padded blocks plus the 16 key characters.
    const size_t base64 = (plain.size() / 16 + 1) * 16 / 3 * 4 + ((plain.size() / 16 + 1) * 16 % 3 ? 4 : 0);
    EXPECT_EQ(a.size(), base64 + 16);
    const size_t p = a.size() % 16;
    for (size_t i = p; i < p + 16; ++i) EXPECT_TRUE(InAlphabet(a[i]));
  }
}

TEST(SecurityTest, EmptyTextGivesFortyCharactersWithTheKeyAtEight) {
  const std::string e = Security::Encrypt("");
  ASSERT_EQ(e.size(), 40u);
  EXPECT_EQ(e.substr(38), "==");  // one 16-byte block is 24 Base64 characters ending in "=="
  EXPECT_EQ(Security::Decrypt(e), "");
}

// Envelopes made with an independent AES implementation (the openssl command):
// Base64 of the ciphertext with the key inserted at (length mod 16).
TEST(SecurityTest, KnownEnvelopesDecrypt) {
  struct Case {
    std::string envelope;
    std::string plain;
  } cases[] = {
      {"kapO7UZS" "AAAAAAAAAAAAAAAA" "p1NrgY15YFXS3A==", ""},
      {"edNE8iBr" "Quenby0123456789" "8U7qiJNZ4TDn1Q==", "hello"},
      {"1NaKsopEOiBJ" "Quenby0123456789" "OybWdwboEs+AIt8aOgD4+tZhbPzuIWY=", "<a>\xC3\x9Cn\xC3\xAF" "code</a>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Security::Decrypt(c.envelope), c.plain) << c.envelope;
}

// The start sets the cipher up on a thread of its own while the first records
// are read and written on the main thread: both sides keep their results.
TEST(SecurityTest, PreparingBesideReadsAndWritesChangesNoResult) {
  const std::string known = "edNE8iBr" "Quenby0123456789" "8U7qiJNZ4TDn1Q==";
  std::thread beside([] {
    for (int i = 0; i < 20; ++i) Security::Prepare();
  });
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(Security::Decrypt(known), "hello");
    EXPECT_EQ(Security::Decrypt(Security::Encrypt("record " + std::to_string(i))), "record " + std::to_string(i));
  }
  beside.join();
  EXPECT_EQ(Security::Decrypt(known), "hello");
}

TEST(SecurityTest, MalformedEnvelopesAreRefused) {
  const std::string good = "edNE8iBr" "Quenby0123456789" "8U7qiJNZ4TDn1Q==";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"shorter than the key", "abcdefghijklmno"},
      {"damaged key position", "edNE8iBr" "Quenby01234567*9" "8U7qiJNZ4TDn1Q=="},
      {"other key: wrong padding", "edNE8iBr" "Quenby0123456788" "8U7qiJNZ4TDn1Q=="},
      {"bad Base64 character", "edNE8iBr" "Quenby0123456789" "8U7qiJNZ4T!n1Q=="},
      {"Base64 cut short", good.substr(0, good.size() - 4)},
      {"padding in the middle", "edNE8iBr" "Quenby0123456789" "8U7q=JNZ4TDn1Q=="},
      {"one block too few bytes", "edNE8iBr" "Quenby0123456789" "8U7qiJNZ4TDn"},
      {"key only", "Quenby0123456789"},
      {"not ASCII", "edNE8iBr" "Quenby012345678\xC3\xA9" "8U7qiJNZ4TDn1Q="},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(Security::Decrypt(c.text), DecryptError) << c.what;
    std::string out, error;
    EXPECT_FALSE(Security::TryDecrypt(c.text, out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(SecurityTest, RandomKeysUseTheWholeAlphabet) {
  std::string seen;
  for (int i = 0; i < 200; ++i) {
    const std::string key = Security::RandomKey();
    ASSERT_EQ(key.size(), 16u);
    for (char c : key) {
      ASSERT_TRUE(InAlphabet(c));
      if (seen.find(c) == std::string::npos) seen += c;
    }
  }
  EXPECT_EQ(seen.size(), 64u);  // 3200 draws miss a character with odds ~1e-20
}

TEST(SecurityTest, Base64MatchesTheStandardAlphabet) {
  struct Case {
    std::string bytes, text;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
               {"\xFB\xFF", "+/8="}};
  for (const auto& c : cases) {
    EXPECT_EQ(Security::Base64Encode(c.bytes), c.text);
    EXPECT_EQ(Security::Base64Decode(c.text), c.bytes);
  }
}

// The decoder is stricter than OpenSSL's own: it refuses every malformed text
// instead of reading '=' as a zero digit or a short group as whole bytes.
TEST(SecurityTest, Base64DecodeRefusesMalformedText) {
  const char* bad[] = {"Zg=", "Zm9vY", "Zg!=", "Zm9v\x80g==", "Z=g=", "=Zg=", "Z===", "====",
                       "Zg==Zg==", "Zm9v====", "Zm-v", "Zm_v"};
  for (const char* text : bad) EXPECT_THROW(Security::Base64Decode(text), DecryptError) << text;
  EXPECT_EQ(Security::Base64Decode(" Zm9v\nYg==\r\n"), "foob");  // blanks between groups are allowed
}

// Every byte string survives the trip through the text form.
TEST(SecurityTest, Base64RoundTripsEveryLength) {
  std::string bytes;
  for (int n = 0; n < 70; ++n) {
    const std::string text = Security::Base64Encode(bytes);
    EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
    EXPECT_EQ(Security::Base64Decode(text), bytes) << n;
    bytes += static_cast<char>(n * 37 + 11);
  }
}

}  // namespace
