/*
 * Pins down the exact bytes the codec classes produce and the input they have to refuse: AES in
 * ECB mode, Base64, UTF-8, URL escaping, bzip2 and JSON. Most tests go both ways, from plain data
 * to a known text and back. Bad input is reported by value, as an empty optional or, for bzip2, as
 * a result with its own ok, truncated and error fields, so callers must look before they use the
 * data. Hex and Unhex let the tests write and print raw bytes as readable text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/codec/Aes.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Bzip2.h"
#include "engine/codec/Json.h"
#include "engine/codec/Url.h"
#include "engine/codec/Utf8.h"

namespace {

using engine::Aes;
using engine::Base64;
using engine::Bzip2;
using engine::Json;
using engine::Url;
using engine::Utf8;

std::string Hex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    // The cast has to come before the shift: a plain char can be negative, and the index would
    // then fall outside the table. Byte 0xC0 gives 12 and 0, written "c0".
    out += kHex[static_cast<unsigned char>(c) >> 4];
    out += kHex[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

std::string Unhex(std::string_view hex) {
  std::string out;
  // Takes two digits at a time and ignores a lone last one, so "8ea" gives the single byte 8e.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// FIPS-197 C.3 and SP 800-38A F.1.5: the first cipher block of each must match; PKCS#7 then adds
// one whole block of 0x10 bytes behind a plain text of whole blocks.
TEST(Aes, NistKnownAnswers) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const std::vector<Case> cases = {
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
       "8ea2b7ca516745bfeafc49904b496089"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
       "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
       "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
       "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7"},
  };
  for (const auto& c : cases) {
    std::string key = Unhex(c.key);
    std::string plain = Unhex(c.plain);
    auto cipher = Aes::EncryptEcb(plain, key);
    ASSERT_TRUE(cipher.has_value());
    // Whole blocks still gain a padding block: 16 bytes become 32, and 64 become 80. Without it,
    // decryption could not tell padding from text.
    ASSERT_EQ(cipher->size(), plain.size() + 16);
    EXPECT_EQ(Hex(cipher->substr(0, plain.size())), c.cipher);
    // The padding block is the encryption of sixteen 0x10 bytes alone.
    auto padBlock = Aes::EncryptEcb("", key);
    ASSERT_TRUE(padBlock.has_value());
    // ECB encrypts each block on its own, so the last block does not depend on the text before it.
    EXPECT_EQ(cipher->substr(plain.size()), *padBlock);
    EXPECT_EQ(Aes::DecryptEcb(*cipher, key), plain);
  }
}

TEST(Aes, EmptyTextIsOnePaddingBlockOf24Base64Characters) {
  const std::string key = "12345678901234567890123456789012";
  auto cipher = Aes::EncryptEcb("", key);
  ASSERT_TRUE(cipher.has_value());
  EXPECT_EQ(cipher->size(), 16u);
  std::string text = Base64::Encode(*cipher);
  EXPECT_EQ(text.size(), 24u);
  // Sixteen bytes are five groups of three, giving 20 characters, and one byte left over, giving
  // two characters and "==".
  EXPECT_EQ(text.substr(22), "==");
  EXPECT_EQ(Aes::DecryptEcb(*Base64::Decode(text), key), "");
}

TEST(Aes, RoundTripsKoreanTextAndRejectsBadKeysAndPadding) {
  const std::string key = "99999999999999999999999999999999";
  const std::string plain = "{\"_Nick\":\"용사\",\"_Coin\":100}";
  auto cipher = Aes::EncryptEcb(plain, key);
  ASSERT_TRUE(cipher.has_value());
  EXPECT_EQ(cipher->size() % 16, 0u);
  EXPECT_EQ(Aes::DecryptEcb(*cipher, key), plain);

  // The key must be exactly 32 bytes, so 5 and 33 are refused. Cipher text must be whole blocks
  // and at least one, since even empty text encrypts to 16 bytes.
  EXPECT_FALSE(Aes::EncryptEcb(plain, "short").has_value());
  EXPECT_FALSE(Aes::DecryptEcb(*cipher, key + "0").has_value());
  EXPECT_FALSE(Aes::DecryptEcb(cipher->substr(0, cipher->size() - 1), key).has_value());
  EXPECT_FALSE(Aes::DecryptEcb("", key).has_value());
  // A wrong key almost always leaves a last byte that is no valid padding.
  int rejected = 0;
  for (char d = '0'; d <= '9'; ++d)
    if (!Aes::DecryptEcb(*cipher, std::string(31, '1') + d).has_value()) ++rejected;
  // A wrong key can still hit valid padding by chance, roughly once in 256 tries, so the bound
  // leaves room for a few of the ten. A successful decryption is therefore no proof of the right
  // key.
  EXPECT_GE(rejected, 7);
}

TEST(Base64, EncodesRfc4648Vectors) {
  // Covers each padding length: one byte left over ends in "==", two in "=", none in nothing. The
  // last pair uses both signs of the alphabet, + and /.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\xfe", 3), "+//+"},
  };
  for (const auto& [plain, text] : cases) {
    EXPECT_EQ(Base64::Encode(plain), text);
    EXPECT_EQ(Base64::Decode(text), plain) << text;
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  std::string encoded = Base64::Encode(all);
  // The 256 bytes give 344 characters, well past the usual line length of mail encoders, and still
  // no line break may be inserted.
  EXPECT_EQ(encoded.find('\n'), std::string::npos);
  EXPECT_EQ(Base64::Decode(encoded), all);
}

TEST(Base64, RejectsBadInput) {
  // Beyond wrong lengths, white space, URL-style signs and data after padding, this refuses unused
  // bits that are set. In "Zh==" the h is 33, binary 100001, but the low four bits belong to no
  // byte and must be zero, as in "Zg==". Each byte string thus has exactly one accepted text.
  for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zm9v\n", " Zm9v", "Zm9-", "Zm_v",
                          "Zg==Zg==", "Zh==", "Zm9=", "Z=9v", "Zm=v", "Zm9vY===", "\xc3\xa9Zm9"}) {
    EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
  }
}

TEST(Utf8, EncodesAndDecodesStrictly) {
  // The four characters take 1, 3, 2 and 4 bytes, so each UTF-8 length is covered.
  const std::u32string text = U"A가\u00e9\U0001F600";
  std::string bytes = Utf8::Encode(text);
  EXPECT_EQ(bytes, "A\xea\xb0\x80\xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_EQ(Utf8::Decode(bytes), text);
  EXPECT_EQ(Utf8::ToUtf16(bytes), u"A가\u00e9\U0001F600");
  EXPECT_EQ(Utf8::ToUtf16(bytes).size(), 5u);  // the emoji is two UTF-16 units
  EXPECT_EQ(Utf8::FromUtf16(Utf8::ToUtf16(bytes)), bytes);

  // In order: two overlong forms, a surrogate, a value above U+10FFFF, a cut sequence, a lone
  // continuation byte and a byte that UTF-8 does not use.
  for (const char* bad :
       {"\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xea\xb0", "\x80", "\xff"}) {
    EXPECT_FALSE(Utf8::Decode(bad).has_value()) << Hex(bad);
    EXPECT_FALSE(Utf8::IsValid(bad));
  }
  // A cut sequence is replaced as a whole: EA B0 becomes one U+FFFD, not two, and the z behind it
  // is kept.
  EXPECT_EQ(Utf8::Repair("a\xea\xb0z\xff"), "a\xef\xbf\xbdz\xef\xbf\xbd");
  // A lone surrogate has no UTF-8 form, so both encoders write U+FFFD in its place.
  EXPECT_EQ(Utf8::Encode(std::u32string(1, char32_t{0xD800})), "\xef\xbf\xbd");
  EXPECT_EQ(Utf8::FromUtf16(std::u16string(1, char16_t{0xDC00})), "\xef\xbf\xbd");
}

TEST(Url, EscapesEveryByteOutsideUnreserved) {
  EXPECT_EQ(Url::Encode("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(Url::Encode("a b+c&d=e/f?g#h%i*'()!"), "a%20b%2Bc%26d%3De%2Ff%3Fg%23h%25i%2A%27%28%29%21");
  // The two pairs treat a space differently: Encode writes %20 and FormEncode writes +. So Decode
  // leaves a + alone while FormDecode turns it into a space, and mixing the pairs would change
  // text that contains either.
  EXPECT_EQ(Url::FormEncode("a b+c"), "a+b%2Bc");
  EXPECT_EQ(Url::FormEncode("가"), "%EA%B0%80");
  EXPECT_EQ(Url::FormDecode("a+b%2Bc%ea%B0%80"), "a b+c가");
  EXPECT_EQ(Url::Decode("a+b%20"), "a+b ");
  for (const char* bad : {"%", "%4", "%zz", "a%g0"}) EXPECT_FALSE(Url::Decode(bad).has_value()) << bad;
}

TEST(Url, FormsKeepOrderAndRoundTrip) {
  // The repeated name and the empty value must both survive, which a map keyed by name could not
  // do.
  const engine::FormFields fields = {
      {"uniqueID", "A-1&b=2"}, {"nick", "용 사+"}, {"empty", ""}, {"uniqueID", "again"}};
  std::string body = Url::EncodeForm(fields);
  EXPECT_EQ(body, "uniqueID=A-1%26b%3D2&nick=%EC%9A%A9+%EC%82%AC%2B&empty=&uniqueID=again");
  EXPECT_EQ(Url::ParseForm(body), fields);
  // A piece without "=" is a name with an empty value, and empty pieces between the separators are
  // dropped.
  EXPECT_EQ(Url::ParseForm("a&b=1&&"), (engine::FormFields{{"a", ""}, {"b", "1"}}));
  EXPECT_FALSE(Url::ParseForm("a=%2").has_value());
}

TEST(Bzip2, RoundTripsWithAStandardStream) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i % 37) + " 가나다\n";
  std::string packed = Bzip2::Compress(text);
  EXPECT_EQ(packed.substr(0, 4), "BZh9");
  EXPECT_LT(packed.size(), text.size() / 10);
  // The cap equals the size of the text: output that fills it exactly is not truncated.
  auto result = Bzip2::Decompress(packed, text.size());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_FALSE(result.truncated);
  EXPECT_EQ(result.data, text);

  auto empty = Bzip2::Decompress(Bzip2::Compress(""), 0);
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.data, "");
}

TEST(Bzip2, OutputNeverPassesTheCap) {
  // 50 MB of zeros pack into a few dozen bytes: a hostile payload must not make us allocate it.
  std::string bomb = Bzip2::Compress(std::string(50u << 20, '\0'));
  ASSERT_LT(bomb.size(), 1000u);
  auto result = Bzip2::Decompress(bomb, 1000);
  // Reaching the cap is not an error. The result is ok with truncated set, so a caller that checks
  // ok alone would take the first 1000 bytes for the whole.
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.truncated);
  EXPECT_EQ(result.data, std::string(1000, '\0'));

  auto none = Bzip2::Decompress(Bzip2::Compress("abc"), 0);
  // With a cap of 0 any output counts as truncated, whereas the empty stream in the test above is
  // complete at the same cap.
  EXPECT_TRUE(none.truncated);
  EXPECT_EQ(none.data, "");
}

TEST(Bzip2, ReportsDamagedAndCutStreams) {
  std::string packed = Bzip2::Compress(std::string(2000, 'x') + "tail");
  auto cut = Bzip2::Decompress(packed.substr(0, packed.size() - 6), 10000);
  EXPECT_FALSE(cut.ok);
  EXPECT_FALSE(cut.error.empty());
  // A failed stream hands out no partial data.
  EXPECT_TRUE(cut.data.empty());

  std::string damaged = packed;
  damaged[damaged.size() / 2] ^= 0x55;
  EXPECT_FALSE(Bzip2::Decompress(damaged, 10000).ok);
  EXPECT_FALSE(Bzip2::Decompress("not bzip2 at all", 10000).ok);
  EXPECT_FALSE(Bzip2::Decompress("", 10000).ok);
}

TEST(Json, DumpsCompactWithKeyOrderAndShortFloats) {
  engine::OrderedJson value;
  value["zeta"] = 1;
  value["_Nick"] = "용사";
  // Widened to double, 0.1f would print as 0.10000000149011612. FromFloat keeps the shortest text
  // that reads back as the same float.
  value["alpha"] = Json::FromFloat(0.1f);
  value["list"] = {Json::FromFloat(1.15f), Json::FromFloat(660.0f), Json::FromFloat(-3.4028235e38f)};
  EXPECT_EQ(Json::Dump(value),
            "{\"zeta\":1,\"_Nick\":\"용사\",\"alpha\":0.1,\"list\":[1.15,660.0,-3.4028235e+38]}");
  auto back = Json::Parse(Json::Dump(value));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(Json::ToFloat((*back)["alpha"]), 0.1f);
  EXPECT_EQ(Json::ToFloat((*back)["list"][2]), -3.4028235e38f);
  // Keys keep the order they were inserted in through writing and parsing; sorted, "_Nick" or
  // "alpha" would come first.
  EXPECT_EQ(back->begin().key(), "zeta");
}

TEST(Json, FloatTextReadsBackTheSameFloat) {
  // Every float through a spread of exponents, plus neighbours of awkward values.
  for (float f : {0.1f, 0.3f, 1e-45f, 1.17549435e-38f, 16777216.0f, 16777217.0f, 3.14159274f, 0.2f}) {
    // The values include the smallest subnormal and the smallest normal float. 16777217 has no
    // float of its own and is already rounded to 16777216 in the list.
    std::string text = Json::Dump(Json::FromFloat(f));
    EXPECT_EQ(Json::ToFloat(*Json::Parse(text)), f) << text;
  }
  uint32_t bits = 0x00000001u;
  // The last pattern is 1 + 199999 * 10657 = 2131389344, just below 0x7F800000, the pattern of
  // infinity. The loop therefore runs from the smallest subnormal to close to the largest float,
  // all positive.
  for (int i = 0; i < 200000; ++i, bits += 10657) {
    float f;
    // Copying the bytes is the defined way to view an integer's bits as a float; a pointer cast
    // would break the aliasing rules.
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) continue;
    EXPECT_EQ(Json::ToFloat(*Json::Parse(Json::Dump(Json::FromFloat(f)))), f) << bits;
  }
  EXPECT_EQ(Json::FloatText(0.1f), "0.1");
}

TEST(Json, ParseReportsMalformedText) {
  std::string error;
  EXPECT_FALSE(Json::Parse("{\"a\":", &error).has_value());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Json::Parse("").has_value());
  // Only the whole text counts: nothing may follow the document but white space.
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes inside the strings. As plain C strings the first two would
  // end at the zero and be valid documents.
  for (const std::string& text :
       {"{\"a\":1}\0garbage"s, "{\"a\":1}\0"s, "{\"a\":1} x"s, "{\"a\":\"b\0c\"}"s}) {
    error.clear();
    EXPECT_FALSE(Json::Parse(text, &error).has_value()) << text.size();
    EXPECT_FALSE(error.empty());
  }
  EXPECT_TRUE(Json::Parse(" {\"a\":1} \r\n\t").has_value());
  // A byte that is not valid UTF-8 is written as U+FFFD instead of making Dump fail.
  EXPECT_EQ(Json::Dump(engine::OrderedJson(std::string("a\xff"))), "\"a\xef\xbf\xbd\"");
}

TEST(JsonFile, ReadsAFileOrSaysWhyNot) {
  // The process id in the name keeps test processes running side by side out of each other's
  // files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qv_json_file_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The unnamed stream is closed at the end of the statement, so the text is on disk before it is
  // parsed.
  std::ofstream(dir / "good.json") << "{\"a\": [1, 2]}";
  std::ofstream(dir / "bad.json") << "{\"a\": ";
  std::string error;
  auto good = Json::ParseFile(dir / "good.json", error);
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ((*good)["a"].size(), 2u);
  EXPECT_FALSE(Json::ParseFile(dir / "bad.json", error).has_value());
  EXPECT_FALSE(error.empty());
  // Emptied so that the message checked below cannot be the one left by bad.json.
  error.clear();
  EXPECT_FALSE(Json::ParseFile(dir / "none.json", error).has_value());
  EXPECT_EQ(error, "the file cannot be read");
  std::filesystem::remove_all(dir);
}

}  // namespace
