/*
 * Checks the packed text format used by Zipper: Base64 over a four-byte length, lowest byte first,
 * followed by a bzip2 stream. The tests pack and unpack text, compare it with strings from other
 * writers, and alter the decoded bytes to see how a wrong length or a broken stream is handled.
 * UnzipString reports failure as an empty optional plus one log line.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Zipper.h"
#include "engine/codec/Base64.h"
#include "engine/log/LogCapture.h"

using qv::Zipper;

namespace {

// A failed decode is recorded but does not stop the test. The caller gets an empty string, so it
// needs its own size check before indexing.
std::string Decoded(const std::string& packed) {
  auto bytes = engine::Base64::Decode(packed);
  EXPECT_TRUE(bytes.has_value()) << packed;
  return bytes.value_or("");
}

TEST(ZipperTest, PacksACountThenAFullBzip2StreamAndUnpacksIt) {
  const std::string packed = Zipper::ZipString("abc");
  EXPECT_EQ(packed.find_first_of("\r\n"), std::string::npos);
  const std::string bytes = Decoded(packed);
  ASSERT_GE(bytes.size(), 8u);
  // The length 3 is stored lowest byte first. The explicit size of 4 is needed because the literal
  // contains NUL bytes, which would otherwise end the string early.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
  EXPECT_EQ(bytes.substr(4, 4), "BZh9");
  EXPECT_EQ(Zipper::UnzipString(packed), "abc");

  const std::string empty = Zipper::ZipString("");
  EXPECT_EQ(Decoded(empty).substr(0, 7), std::string("\0\0\0\0BZh", 7));
  EXPECT_EQ(Zipper::UnzipString(empty), "");

  std::string board;
  for (int i = 0; i < 5000; ++i) board += "post " + std::to_string(i) + "$nick@";
  EXPECT_EQ(Zipper::UnzipString(Zipper::ZipString(board)), board);
}

TEST(ZipperTest, ReadsWhatOtherClientsWrite) {
  // Packed by an independent bzip2 writer: count 10, "Hello, QV!".
  EXPECT_EQ(Zipper::ZipString("Hello, QV!"),
            "CgAAAEJaaDkxQVkmU1kAhMh6AAABlwBgBABAIQACBKAAIgZNMIMmI3mSl7qC7kinChIAEJkPQA==");
  // A line break after the Base64 text is ignored when unpacking.
  EXPECT_EQ(
      Zipper::UnzipString("CgAAAEJaaDkxQVkmU1kAhMh6AAABlwBgBABAIQACBKAAIgZNMIMmI3mSl7qC7kinChIAEJkPQA==\r\n"),
      "Hello, QV!");
}

// The Korean letter is one UTF-16 unit and becomes one question mark. The emoji is a surrogate
// pair, two units, so it becomes two.
TEST(ZipperTest, CharactersBeyondAsciiTravelAsQuestionMarks) {
  EXPECT_EQ(Zipper::UnzipString(Zipper::ZipString("a가b")), "a?b");
  // One unit per UTF-16 character, so the count always matches the bytes written.
  EXPECT_EQ(Zipper::UnzipString(Zipper::ZipString("x\xF0\x9F\x98\x80y")), "x??y");
  // The stream of "a", 0xE9, "b" from another client.
  EXPECT_EQ(Zipper::UnzipString("AwAAAEJaaDkxQVkmU1kaYmLdAAAAAQEwAAAgIAAhmBmBYXckU4UJAaYmLdA="), "a?b");
}

TEST(ZipperTest, TheCountDecidesTheLength) {
  // Count 20 over the stream of "abc": padded with NULs.
  EXPECT_EQ(Zipper::UnzipString("FAAAAEJaaDkxQVkmU1lkjLtzAAAAAQA4ACAAIZgZhGF3JFOFCQZIy7cw"),
            std::string("abc") + std::string(17, '\0'));
  // A count below what the stream holds cuts the text.
  std::string bytes = Decoded(Zipper::ZipString("abcdef"));
  // Lowers the stored length from 6 to 2 and leaves the stream itself whole.
  bytes[0] = 2;
  EXPECT_EQ(Zipper::UnzipString(engine::Base64::Encode(bytes)), "ab");
}

TEST(ZipperTest, GarbledOrHostileRepliesFailWithALogLine) {
  std::string damaged = Decoded(Zipper::ZipString("a long enough text to damage in the middle"));
  // XOR with a nonzero value is certain to change the byte, so the stream really is damaged.
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
  std::string cut = Decoded(Zipper::ZipString("abc"));
  cut.resize(cut.size() - 6);
  struct Case {
    const char* what;
    std::string packed;
  };
  const Case cases[] = {
      {"not Base64", "this is not base64!"},
      {"fewer than 4 bytes", engine::Base64::Encode("ab")},
      {"negative length", "/////0JaaDkxQVkmU1lkjLtzAAAAAQA4ACAAIZgZhGF3JFOFCQZIy7cw"},
      // Claims 2 GB over a 3-byte stream: refused, nothing allocated.
      {"above the limit", "////f0JaaDkxQVkmU1lkjLtzAAAAAQA4ACAAIZgZhGF3JFOFCQZIy7cw"},
      {"damaged", engine::Base64::Encode(damaged)},
      {"cut", engine::Base64::Encode(cut)},
      {"no stream", engine::Base64::Encode(std::string("\x03\x00\x00\x00", 4) + "abc")},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the count at one line per failure instead of adding up.
    engine::LogCapture log;
    EXPECT_EQ(Zipper::UnzipString(c.packed), std::nullopt) << c.what;
    EXPECT_EQ(log.Count("Zipper: cannot unpack the text"), 1) << c.what;
  }
}

}  // namespace
