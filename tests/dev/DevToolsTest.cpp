/*
 * Tests the developer helpers: the CustomData switches, the CSV writer, the coupon file made by
 * AdminMgr and the date, version and ranking controls of AdminTool. CustomData copies its instance
 * fields into static ones when it wakes, so the tests fill the fields before activating its
 * object. The admin tests fix the time zone and the device clock, which makes dates and weekdays
 * the same on any machine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CustomData.h"
#include "dev/AdminMgr.h"
#include "dev/AdminTool.h"
#include "dev/CsvFileWriter.h"
#include "engine/object/GameObject.h"
#include "engine/platform/DeviceClock.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Label.h"

namespace {

using qv::AdminTool;
using qv::CustomData;

// The first two numbers are kept and the map is always 1, so the 9 in 2-5-9 is dropped. Text
// without both a theme and a stage gives an empty code.
TEST(CustomDataTest, ConvertStageCodeTakesThemeAndStageAndTheFirstMap) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"1-3", "Stage_1_3_1"},
               {"101-10", "Stage_101_10_1"},
               {"2-5-9", "Stage_2_5_1"},
               {"", ""},
               {"7", ""},
               {"-3", ""}};
  for (const auto& c : cases) EXPECT_EQ(CustomData::ConvertStageCode(c.in), c.out) << c.in;
}

class CustomDataWakeTest : public engine::EngineTest {};

TEST_F(CustomDataWakeTest, WakingCopiesTheSwitchesAndShowsThePanelOnlyWhenAsked) {
  for (bool shown : {false, true}) {
    engine::GameObject& cheat = engine::GameObject::Create("Cheat");
    engine::GameObject& root = engine::GameObject::Create("CustomData");
    // The object is switched off before the component is added, so waking waits until the fields
    // below are filled. On an active object the copy would be made from default values.
    root.SetActive(false);
    CustomData& data = root.AddComponent<CustomData>();
    data._CustomStageCode = "2-5";
    data._CustomMobDBCode = "Bat_0101";
    data._CustomBossActionList = {"Boss_Action_01"};
    data.AutoStageClearMode = shown;
    data._CheatUIOff = shown;
    data._CheatUI = &cheat;
    root.SetActive(true);
    EXPECT_EQ(CustomData::_StageCode, "Stage_2_5_1");
    EXPECT_EQ(CustomData::_MobDBCode, "Bat_0101");
    EXPECT_EQ(CustomData::_BossActionList, std::vector<std::string>{"Boss_Action_01"});
    EXPECT_EQ(CustomData::_AutoStageClearMode, shown);
    // Both flags are set together here, and the panel is expected to be active when they are true,
    // although _CheatUIOff reads the other way round.
    EXPECT_EQ(cheat.ActiveSelf(), shown);
  }
}

TEST_F(CustomDataWakeTest, TheShippedSwitchesAreAllOffAndABadFileChangesNothing) {
  CustomData& data = engine::GameObject::Create("CustomData").AddComponent<CustomData>();
  std::string error;
  ASSERT_TRUE(data.ReadSwitches(engine::Settings::DataDir() / CustomData::kSwitchesFile, error)) << error;
  EXPECT_FALSE(data._HideTutorial || data._AllUnlockMode || data.ClonePVP || data.AutoStageClearMode ||
               data._CheatUIOff);
  EXPECT_TRUE(data._CustomMobDBCode.empty() && data._CustomStageCode.empty() &&
              data._CustomBossActionList.empty());

  const std::filesystem::path bad = engine::Settings::SaveDir() / "switches.json";
  // Covers a wrong value type, a wrong list element, an unknown key and two broken texts. The last
  // one sets _CheatUIOff correctly before it breaks off, so the flag staying false shows that
  // values are applied only once the whole file is accepted.
  for (const char* text : {R"({"_CheatUIOff": "yes"})", R"({"_CustomBossActionList": [1]})",
                           R"({"_Cheat": true})", "[", "{\"_CheatUIOff\": true,"}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ReadSwitches opens the file.
    std::ofstream(bad) << text;
    data._CheatUIOff = false;
    EXPECT_FALSE(data.ReadSwitches(bad, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_FALSE(data._CheatUIOff) << text;
  }
  std::ofstream(bad) << R"({"_CheatUIOff": true, "_CustomStageCode": "1-3"})";
  ASSERT_TRUE(data.ReadSwitches(bad, error)) << error;
  EXPECT_TRUE(data._CheatUIOff);
  EXPECT_EQ(data._CustomStageCode, "1-3");
}

// Columns are separated by semicolons, so a column holding a semicolon, a quote or a line break is
// quoted. Empty columns stay bare but keep their separator, which is why the second row begins
// with one.
TEST(CsvFileWriterTest, SpecialColumnsAreQuotedWithInnerQuotesDoubled) {
  std::ostringstream out;
  {
    qv::CsvFileWriter writer(out);
    writer.WriteRow({"a;b", "say \"hi\"", "one\ntwo", "plain", ""});
    writer.WriteRow({"", "UP123", "UpdateA", "Cash(100)", "1", "", "", "06/19/2018"});
    // The null row must throw before writing anything, since the expected text below has no trace
    // of it.
    EXPECT_THROW(writer.WriteRow(nullptr), std::invalid_argument);
    // A changed quote character is picked up at the next row.
    writer.SetQuote('\'');
    writer.WriteRow({"it's"});
  }
  EXPECT_EQ(out.str(),
            "\"a;b\";\"say \"\"hi\"\"\";\"one\ntwo\";plain;\n"
            ";UP123;UpdateA;Cash(100);1;;;06/19/2018\n"
            "'it''s'\n");
}

class AdminTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp so that start-up code already sees UTC. tzset makes the C library
    // read the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    EngineTest::SetUp();
  }
  void TearDown() override {
    // The clock setting is shared by the whole process. Without this reset, the fixed date would
    // carry over into later tests.
    engine::DeviceClock::Reset();
    EngineTest::TearDown();
  }
  // Noon keeps the result well away from the change of day at midnight.
  static std::chrono::system_clock::time_point Day(int year, unsigned month, unsigned day) {
    return std::chrono::sys_days(std::chrono::year(year) / std::chrono::month(month) /
                                 std::chrono::day(day)) +
           std::chrono::hours(12);
  }
};

TEST_F(AdminTest, CouponFileHoldsAHundredThousandDistinctCodesInTheSaveFolder) {
  qv::AdminMgr& admin = engine::GameObject::Create("AdminMgr").AddComponent<qv::AdminMgr>();
  RunFrames(1);
  const std::filesystem::path file = qv::AdminMgr::CouponFile();
  EXPECT_EQ(file.parent_path(), engine::Settings::SaveDir());
  EXPECT_EQ(file.filename().string(), "사전예_100000.csv");
  // Binary mode stops line endings from being translated, so a stray carriage return would show up
  // as a wrong line length.
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in);
  std::set<std::string> codes;
  std::string line;
  std::size_t rows = 0;
  while (std::getline(in, line)) {
    ++rows;
    // One separator for the empty first column, 16 characters of code, then the fixed tail.
    ASSERT_EQ(line.size(), 1 + 16 + std::string(";UpdateA;Cash(100);1;;;06/19/2018").size()) << line;
    ASSERT_EQ(line.substr(0, 3), ";UP") << line;
    ASSERT_EQ(line.substr(17), ";UpdateA;Cash(100);1;;;06/19/2018") << line;
    codes.insert(line.substr(1, 16));
  }
  EXPECT_EQ(rows, 100000u);
  // The set drops repeats, so matching the row count proves that no code occurs twice.
  EXPECT_EQ(codes.size(), 100000u);
  EXPECT_TRUE(Logs().Contains("Final"));
  (void)admin;
}

TEST_F(AdminTest, DatesVersionNudgeAndTheMondayMarker) {
  // Months and days are written without leading zeros.
  EXPECT_EQ(AdminTool::DateText(Day(2018, 6, 19)), "2018-6-19");
  EXPECT_EQ(AdminTool::DateText(Day(2018, 12, 1)), "2018-12-1");

  engine::GameObject& root = engine::GameObject::Create("Admin");
  AdminTool& admin = root.AddComponent<AdminTool>();
  engine::Label& date = engine::GameObject::Create("Date", &root).AddComponent<engine::Label>();
  engine::Label& version = engine::GameObject::Create("Ver", &root).AddComponent<engine::Label>();
  admin._DateLabel = &date;
  admin._CustomVerLabel = &version;
  engine::GameObject& a = engine::GameObject::Create("A", &root);
  engine::GameObject& b = engine::GameObject::Create("B", &root);
  engine::DeviceClock::Set(Day(2018, 6, 19));
  for (engine::GameObject* sender : {&a, &a, &a, &b}) admin.TouchEditDate(sender);
  // Three touches from A add 3 days and one from B takes 1 away, which moves 19 June to 21 June.
  EXPECT_EQ(admin._AddDay, 2);
  EXPECT_EQ(date.Text(), "2018-6-21");

  engine::GameObject& up = engine::GameObject::Create("Up", &root);
  engine::GameObject& down = engine::GameObject::Create("Down", &root);
  const struct {
    const char* shown;
    engine::GameObject* sender;
    // Each touch moves the version by 0.0001. Going down from 1.05 shows 1.0498999 and not 1.0499,
    // because binary floating point cannot hold these values exactly. Spaces around the number are
    // accepted, while text that is not a number stays as it was.
    const char* after;
  } nudges[] = {{"1.05", &up, "1.0501"}, {" 1.05 ", &down, "1.0498999"}, {"abc", &up, "abc"}, {"", &up, ""}};
  for (const auto& n : nudges) {
    version.SetText(n.shown);
    admin.TouchCustomVer(n.sender);
    EXPECT_EQ(version.Text(), n.after) << n.shown;
  }

  // 18 June 2018 was a Monday.
  engine::DeviceClock::Set(Day(2018, 6, 19));
  // 19 June was a Tuesday, so no marker may be written.
  admin.ResetPvpRank();
  EXPECT_FALSE(engine::Prefs::HasKey(AdminTool::kResetDayKey));
  engine::DeviceClock::Set(Day(2018, 6, 18));
  admin.ResetPvpRank();
  // The marker holds the day of the month.
  EXPECT_EQ(engine::Prefs::GetInt(AdminTool::kResetDayKey), 18);
  // With the marker already on today's day, another call on the same Monday must leave it
  // unchanged.
  engine::Prefs::SetInt(AdminTool::kResetDayKey, 18);
  admin.ResetPvpRank();
  EXPECT_EQ(engine::Prefs::GetInt(AdminTool::kResetDayKey), 18);
}

}  // namespace
