/*
 * Checks the cipher used for saved records: the shape of its text, round trips, refusal of damaged
 * text or an unusable key, and reading a real save with the openssl tool. Encrypt and Decrypt
 * report failure as an empty optional, and Decrypt can also hand back a reason through its second
 * argument. The cipher text is a readable marker followed by Base64, and the marker is also how
 * Encrypt recognises text it has already handled.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/MyEncrypt.h"
#include "core/QVUserData.h"
#include "core/RecordJson.h"
#include "core/UserDataStore.h"
#include "engine/codec/Base64.h"
#include "engine/log/LogCapture.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/ScopedSetting.h"
#include "engine/testing/TempSaveDir.h"

namespace {

using qv::MyEncrypt;

TEST(MyEncrypt, EmptyTextIsTheMarkerAndOnePaddingBlock) {
  auto text = MyEncrypt::Encrypt("");
  ASSERT_TRUE(text);
  // Empty input is padded to one 16-byte block, which Base64 writes as 24 characters. With the 13
  // of the marker that makes 37.
  EXPECT_EQ(text->size(), 13u + 24u);
  EXPECT_TRUE(text->starts_with("41tRwK73hQz59"));
  EXPECT_EQ(engine::Base64::Decode(text->substr(13)).value_or("").size(), 16u);
  EXPECT_EQ(MyEncrypt::Decrypt(*text), "");
}

TEST(MyEncrypt, RoundTripsAnyTextIncludingKorean) {
  // Sixteen characters fill an AES block exactly, the case in which padding has to add a whole
  // further block. The Korean texts bring in multi-byte UTF-8.
  for (std::string plain :
       {std::string("a"), std::string(16, 'x'), std::string("용사의 모험 ✓ \"quoted\" \n tab\t"),
        std::string(R"({"_Nick":"한글닉네임","_Coin":5})")}) {
    auto cipher = MyEncrypt::Encrypt(plain);
    ASSERT_TRUE(cipher) << plain;
    EXPECT_NE(*cipher, plain);
    EXPECT_EQ(MyEncrypt::Decrypt(*cipher), plain);
  }
}

TEST(MyEncrypt, OnlyAMarkerAtTheStartMeansAlreadyEncrypted) {
  auto once = MyEncrypt::Encrypt("hello");
  ASSERT_TRUE(once);
  EXPECT_EQ(MyEncrypt::Encrypt(*once), *once);

  // A nickname holding the marker must still be enciphered, or the next load would fail.
  std::string nick = R"({"_Nick":"x41tRwK73hQz59x"})";
  auto cipher = MyEncrypt::Encrypt(nick);
  ASSERT_TRUE(cipher);
  EXPECT_NE(*cipher, nick);
  EXPECT_EQ(MyEncrypt::Decrypt(*cipher), nick);
}

TEST(MyEncrypt, DamagedTextsDoNotDecrypt) {
  std::string good = MyEncrypt::Encrypt("some record text").value();
  struct Case {
    std::string text;
    const char* reason;
  };
  // The rows fail at successive stages: length, Base64, padding. Cutting one character leaves a
  // Base64 length that is not a multiple of four. "AAAA" is valid Base64 but decodes to three
  // bytes, less than a block, while the last row decodes to a full block and fails on the
  // deciphered padding.
  const Case cases[] = {
      {"41tRwK73", "shorter than the marker"},
      {good.substr(0, good.size() - 1), "not Base64"},
      {good + "\n", "not Base64"},
      {std::string("41tRwK73hQz59") + "AAAA", "bad padding"},
      {std::string("41tRwK73hQz59") + engine::Base64::Encode(std::string(16, '\0')), "bad padding"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(MyEncrypt::Decrypt(c.text, &error), std::nullopt) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(MyEncrypt, UnusableKeyFailsLoudlyInsteadOfWritingGarbage) {
  engine::ScopedSetting shortKey(engine::Settings::kSaveKey, "1234");
  engine::LogCapture log;
  // AES-256 needs a key of 32 bytes. With a shorter one Encrypt returns nothing and logs the
  // cause, so a caller has no text to store.
  EXPECT_EQ(MyEncrypt::Encrypt("x"), std::nullopt);
  EXPECT_TRUE(log.Contains("save key"));
  EXPECT_FALSE(log.Contains("1234")) << "the key is never logged";
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (const char byte : bytes) {
    // Plain char may be signed. Without the cast a byte from 0x80 up could turn negative, and the
    // shift would index outside digits.
    const auto c = static_cast<unsigned char>(byte);
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// A record saved by the game can be read outside it with the key from the settings:
//   take the "UserData_TypeB" entry, cut the 13-character marker, then
//   openssl enc -d -aes-256-ecb -K <hex of the key's bytes> -base64 -A
TEST(MyEncrypt, SavedRecordDecryptsWithOpensslAndTheKeyFromTheSettings) {
  if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl";
  engine::TempSaveDir dir;
  qv::QVUserData record;
  record._Nick = "모험가";
  record._Coin = 1234;
  ASSERT_TRUE(qv::UserDataStore::Save(record));
  engine::Prefs::Close();
  std::string saved = engine::Prefs::GetString("UserData_TypeB");
  ASSERT_TRUE(saved.starts_with(MyEncrypt::UniqueKey));

  auto input = dir.Path() / "save.b64";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before openssl opens it.
  std::ofstream(input) << saved.substr(MyEncrypt::UniqueKey.size());
  std::string command = "openssl enc -d -aes-256-ecb -K " + Hex(engine::Settings::SaveKey()) +
                        " -base64 -A -in " + input.string();
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string plain;
  char buffer[4096];
  // The buffer is not null-terminated, so the count from fread is passed to append. A return of 0
  // ends the loop.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) plain.append(buffer, n);
  // A zero status means openssl itself accepted the padding, not merely that it printed something.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(plain, qv::RecordJson::Dump(record));
  EXPECT_EQ(qv::RecordJson::Parse<qv::QVUserData>(plain)._Nick, "모험가");
}

}  // namespace
