/*
 * Tests how a delivery board is drawn, with no screens involved: the start of its window, the
 * choice of stages, levels, hero names and pictures, and the daily reset. The functions under test
 * take their input from shared state, namely the server time, the config table, the open stages in
 * the record, the loaded texts and the registered pictures. Each test therefore arranges that
 * state first and draws afterwards. Results are random, so the tests check ranges and rules over
 * many draws rather than single values.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/Localization.h"
#include "engine/random/Random.h"
#include "stages/DeliveryData.h"
#include "stages/HeroPictures.h"
#include "stages/MyDeliveryData.h"
#include "tables/Config_Db.h"
#include "tests/battle/BattleRecord.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

// The environment variable must be set, since a path cannot be built from a null pointer.
std::filesystem::path DataDir() { return std::getenv("QV_DATA_DIR"); }

// The shipped hero names and pictures, a record with only the first stage open.
class DeliveryRules : public BattleRecordTest {
 protected:
  void SetUp() override {
    BattleRecordTest::SetUp();
    engine::Localization::Load(DataDir() / engine::Localization::kFolder);
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    HeroPictures::RegisterFromData();
    // With a single open stage every mission must be for it, which makes the stage and theme of a
    // draw predictable.
    Record()._OpenStageList = {"Stage_1_1_1"};
  }
  void TearDown() override {
    // Some tests load a small name table of their own in place of these texts, so the full set is
    // loaded again for whatever runs next.
    engine::Localization::Load(DataDir() / engine::Localization::kFolder);
    BattleRecordTest::TearDown();
  }
  static MyDeliveryData& Board() { return Record()._MyDeliveryData; }
  // Both bounds are inclusive. A set drops duplicates, so equal sizes mean that no name and no
  // picture appears twice; the two lists must also be equally long.
  static void ExpectHeroes(const DeliveryData& mission, size_t least, size_t most) {
    EXPECT_GE(mission._HeroName.size(), least);
    EXPECT_LE(mission._HeroName.size(), most);
    EXPECT_EQ(mission._HeroList.size(), mission._HeroName.size());
    EXPECT_EQ(std::set<std::string>(mission._HeroName.begin(), mission._HeroName.end()).size(),
              mission._HeroName.size());
    EXPECT_EQ(std::set<std::string>(mission._HeroList.begin(), mission._HeroList.end()).size(),
              mission._HeroList.size());
  }
};

TEST(DeliveryWindow, StartsAtMidnightPlusWholeSteps) {
  struct Case {
    int hours, minute, reset, startHour;
  };
  // The start is midnight plus the whole steps that fit into the hour: 23:40 with a step of 6
  // holds three, giving 18:00. Steps that do not divide the day work as well, 21:00 with 5 giving
  // 20:00, and the count begins anew at midnight.
  const std::vector<Case> cases = {{23, 40, 6, 18}, {0, 30, 5, 0},  {21, 0, 5, 20},
                                   {23, 59, 24, 0}, {16, 0, 8, 16}, {15, 59, 8, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(
        MyUtil::GetDeliveryWindowStart(DateText::FromCivil(2026, 12, 27, c.hours, c.minute, 12), c.reset),
        DateText::FromCivil(2026, 12, 27, c.startHour))
        << c.hours << ":" << c.minute << " R=" << c.reset;
  }
  engine::LogCapture capture;
  // No whole steps can be counted with a length of 0, so the start falls back to midnight and the
  // log names the setting.
  EXPECT_EQ(MyUtil::GetDeliveryWindowStart(DateText::FromCivil(2026, 12, 27, 13), 0),
            DateText::FromCivil(2026, 12, 27));
  EXPECT_TRUE(capture.Contains("_Delivery_Reset_Time is 0"));
}

TEST_F(DeliveryRules, ABoardOfOpenStagesWithDistinctHeroes) {
  MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, 27, 23, 40);
  TableCopy<Config_Db> config(*TableRegistry::_Config_DB);
  config.Row(0)._Delivery_Reset_Time = 6;
  config.Row(0)._MaxDeliveryCount = 5;
  config.Row(0)._Delivery_Done_Reward = "30~50";
  // Leftovers from an earlier board. The draw must keep the count of paid resets, clear the
  // claimed flag and replace the old mission, so that 5 missions remain and not 6.
  Board()._ResetCount = 3;
  Board()._isDoneReward = true;
  Board()._DeliveryList.push_back(std::make_shared<DeliveryData>());
  // Fixed seeds make a failure repeatable, and every pass draws over the board of the one before.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    MyUtil::ResetDeliveryList();
    EXPECT_EQ(Board()._StartTime, "12/27/2026 18:00:00");
    EXPECT_EQ(Board()._ResetCount, 3);
    EXPECT_FALSE(Board()._isDoneReward);
    // The range text "30~50" includes both of its ends.
    EXPECT_GE(Board()._RewardCash, 30);
    EXPECT_LE(Board()._RewardCash, 50);
    ASSERT_EQ(Board()._DeliveryList.size(), 5u);
    for (const auto& mission : Board()._DeliveryList) {
      EXPECT_EQ(mission->_StageCode, "Stage_1_1_1");
      EXPECT_EQ(mission->_ThemeCode, 1);
      EXPECT_LE(mission->_Level, 3);
      EXPECT_FALSE(mission->_Accept);
      EXPECT_FALSE(mission->_Clear);
      EXPECT_TRUE(mission->_StoryCode.empty());
      ExpectHeroes(*mission, 2, 4);
      for (const std::string& name : mission->_HeroName)
        EXPECT_TRUE(MyUtil::CheckLocalizeText("HeroNameList/" + name)) << name;
      for (const std::string& picture : mission->_HeroList)
        EXPECT_TRUE(picture.starts_with("Hero_Sprite_") && picture.size() == 14) << picture;
    }
  }
}

TEST_F(DeliveryRules, LowLevelsStayEasyAndHardOnlyAtFourAndFive) {
  Record()._OpenStageList.clear();
  // Theme codes are the offset plus 1 to 4, so 1 to 4, 101 to 104 and 1001 to 1004, with ten
  // stages each: 120 open stages to draw from.
  for (int difficulty : {0, 100, 1000})
    for (int theme = 1; theme <= 4; ++theme)
      for (int stage = 1; stage <= 10; ++stage)
        Record()._OpenStageList.push_back("Stage_" + std::to_string(difficulty + theme) + "_" +
                                          std::to_string(stage) + "_1");
  std::set<int> hardLevels;
  std::set<int> levels;
  // Enough draws for all five levels to turn up, and for themes above 1000 to appear at both
  // levels that allow them.
  for (int i = 0; i < 600; ++i) {
    auto mission = MyUtil::GetNewDeliveryData();
    ASSERT_TRUE(mission);
    levels.insert(mission->_Level);
    // Levels 1 to 3 must stay within themes 1 to 4 even though the harder themes are open too.
    if (mission->_Level <= 3) {
      EXPECT_GE(mission->_ThemeCode, 1);
      EXPECT_LE(mission->_ThemeCode, 4);
    }
    if (mission->_ThemeCode > 1000) hardLevels.insert(mission->_Level);
    // The closing underscore matters: without it theme 1 would also match a stage of theme 101.
    const std::string theme = "Stage_" + std::to_string(mission->_ThemeCode) + "_";
    EXPECT_TRUE(mission->_StageCode.starts_with(theme)) << mission->_StageCode;
  }
  EXPECT_EQ(levels, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(hardLevels, (std::set<int>{4, 5}));
}

TEST_F(DeliveryRules, NamesAndPicturesAreCountedUpToTheFirstGap) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv_delivery_names_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    // The stream lives in its own block, so the file is closed and fully written before the texts
    // are loaded from it.
    std::ofstream csv(folder / "names.csv");
    csv << "key,ko,en\n";
    // Number 8 is left out. Counting stops there, which gives 7 names and leaves number 9 out of
    // every draw.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 9}) csv << "HeroNameList/Hero_Name_" << n << ",이름,Name\n";
  }
  engine::Localization::Load(folder);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(MyUtil::GetHeroNameDBCount(), 7);
  for (int i = 0; i < 200; ++i)
    for (const std::string& key : MyUtil::GetRandomHeroNameCodeList(4)) EXPECT_NE(key, "Hero_Name_9");

  // The shipped pictures, then one beyond a gap that is never counted.
  const int shipped = MyUtil::GetHeroDataCount();
  EXPECT_GE(shipped, 4);
  // Skips the number right after the last shipped picture, so the added one lies beyond a gap and
  // the count must not change.
  HeroPictures::Register({HeroPictures::PictureName(shipped + 2)});
  EXPECT_EQ(MyUtil::GetHeroDataCount(), shipped);
  EXPECT_EQ(HeroPictures::PictureName(7), "Hero_Sprite_07");
  EXPECT_EQ(HeroPictures::PictureName(12), "Hero_Sprite_12");
}

TEST_F(DeliveryRules, TooFewNamesShortenBothListsAlike) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv_delivery_two_names_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    std::ofstream csv(folder / "names.csv");
    csv << "key,ko,en\nHeroNameList/Hero_Name_1,가,A\nHeroNameList/Hero_Name_2,나,B\n";
  }
  // The folder can go right after this call, because the texts are held in memory from here on.
  engine::Localization::Load(folder);
  std::filesystem::remove_all(folder);
  engine::LogCapture capture;
  for (int i = 0; i < 30; ++i) {
    auto mission = MyUtil::GetNewDeliveryData();
    ASSERT_TRUE(mission);
    // A mission normally has two to four heroes. With two names to choose from it must have
    // exactly two, and its pictures must be cut to the same number.
    ExpectHeroes(*mission, 2, 2);
  }
  EXPECT_TRUE(capture.Contains("2 hero names and"));
  // Asking for more names than exist returns all there are and logs it, instead of repeating names
  // to fill the list.
  EXPECT_EQ(MyUtil::GetRandomHeroNameCodeList(5).size(), 2u);
  EXPECT_TRUE(capture.Contains("5 distinct hero names asked, 2 exist"));
}

TEST_F(DeliveryRules, TheDailyResetDrawsANewBoardAndZeroesPaidResets) {
  // Half past midnight lies in the first window of the day for any step of whole hours, so the new
  // start must carry this date and not the one before.
  MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, 28, 0, 30);
  // Held by the test for its whole length, so its address cannot be reused and a differing pointer
  // does mean a new mission.
  auto old = std::make_shared<DeliveryData>();
  old->_Clear = true;
  Board()._DeliveryList = {old};
  Board()._ResetCount = 2;
  Board()._isDoneReward = true;
  UserMgr::Singleton->ResetDailyContents();
  EXPECT_EQ(Board()._ResetCount, 0);
  EXPECT_FALSE(Board()._isDoneReward);
  // The config table is not edited here, so the expected number is read from it.
  ASSERT_EQ(Board()._DeliveryList.size(), static_cast<size_t>(MyUtil::GetConfigDB()->_MaxDeliveryCount));
  for (const auto& mission : Board()._DeliveryList) {
    EXPECT_NE(mission, old);
    EXPECT_FALSE(mission->_Clear);
  }
  // The first 11 characters are the date and the space after it.
  EXPECT_EQ(Board()._StartTime.substr(0, 11), "12/28/2026 ");
}

}  // namespace
}  // namespace qv
