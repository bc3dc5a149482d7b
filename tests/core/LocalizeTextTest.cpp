/*
 * Loads a small translation table and checks lookup, placeholder filling and the counting of talk
 * lines. The fixture starts in Korean, and a key whose Korean column is empty counts as missing
 * there even though its English text exists.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/MyUtil.h"
#include "engine/platform/Localization.h"
#include "engine/testing/EngineTest.h"

using qv::MyUtil;

namespace {

class LocalizeTextTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const auto folder = Harness().SaveDir() / "loc";
    std::filesystem::create_directories(folder);
    // The unnamed stream closes at the end of this statement, so the file is complete before Load
    // reads the folder.
    std::ofstream(folder / "test.csv") << "key,ko,en\n"
                                          "Coin_01,{value} 코인 ({0}),{value} coins ({0})\n"
                                          "Two_01,{0} / {1},{0} / {1}\n"
                                          "Only_En,,English only\n"
                                          "TalkDB/Orc1,하나,One\nTalkDB/Orc2,둘,Two\nTalkDB/Orc3,셋,Three\n"
                                          "TalkDB/Elf1,하나,One\nTalkDB/Elf2,둘,Two\nTalkDB/Elf4,넷,Four\n";
    engine::Localization::Load(folder);
    engine::Localization::SetLanguage(engine::Localization::kKorean);
  }
};

TEST_F(LocalizeTextTest, MissingKeysGiveTheKeyWithTheNote) {
  EXPECT_TRUE(MyUtil::CheckLocalizeText("Two_01"));
  EXPECT_FALSE(MyUtil::CheckLocalizeText("Only_En"));
  EXPECT_EQ(MyUtil::GetLocalizeTextWithKey("Two_01"), "{0} / {1}");
  EXPECT_EQ(MyUtil::GetLocalizeTextWithKey("Only_En"), "Only_En: 번역 키가 없습니다.");
  // Checking the key and then looking it up leaves one log line in total.
  EXPECT_EQ(Logs().Count("Only_En: 번역 키가 없습니다."), 1);
  EXPECT_EQ(MyUtil::GetLocalizeTextWithKey("Gone_01", "5"), "Gone_01: 번역 키가 없습니다.");
  engine::Localization::SetLanguage(engine::Localization::kEnglish);
  EXPECT_EQ(MyUtil::GetLocalizeTextWithKey("Only_En"), "English only");
}

// A single value fills both {value} and {0}. Inserted text is not scanned again, so a value of
// "{1}" stays as it is rather than turning into "b".
TEST_F(LocalizeTextTest, PlaceholdersTakeTheValuesAsTheyAre) {
  struct Case {
    const char* key;
    std::vector<const char*> values;
    std::string text;
  };
  const Case cases[] = {
      {"Coin_01", {"5"}, "5 코인 (5)"},
      {"Coin_01", {"{0}"}, "{0} 코인 ({0})"},
      {"Two_01", {"a", "b"}, "a / b"},
      {"Two_01", {"{1}", "b"}, "{1} / b"},
  };
  for (const Case& c : cases) {
    const std::string text = c.values.size() == 1
                                 ? MyUtil::GetLocalizeTextWithKey(c.key, c.values[0])
                                 : MyUtil::GetLocalizeTextWithKey(c.key, c.values[0], c.values[1]);
    EXPECT_EQ(text, c.text) << c.key << " " << c.values[0];
  }
}

TEST_F(LocalizeTextTest, TalkLinesAreCountedUpToTheFirstGap) {
  EXPECT_EQ(MyUtil::GetTalkDBCount("Orc"), 3);
  EXPECT_EQ(MyUtil::GetTalkDBCount("Elf"), 2);
  EXPECT_EQ(MyUtil::GetTalkDBCount("Nobody"), 0);
}

}  // namespace
