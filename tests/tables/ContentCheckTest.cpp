/*
 * Runs ContentCheck over game data and compares the violation lines it gives, word for word in
 * nearly every case. The shipped folder must yield none; that baseline lets the other tests expect
 * only the lines their own damage causes. ContentFixture copies the folder to a temporary place,
 * tests change a CSV cell or overwrite a whole file there, and Run or Main then reads the copy.
 * QV_DATA_DIR must name the shipped folder, which is only read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/ContentCheck.h"
#include "engine/object/Resources.h"
#include "engine/testing/EngineTest.h"
#include "tables/TableCsv.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Comparing plain text lets a failed test print the lines themselves, and the order of the
// violations counts too.
std::vector<std::string> Lines(const std::vector<ContentCheck::Violation>& violations) {
  std::vector<std::string> lines;
  for (const auto& v : violations) lines.push_back(v.Line());
  return lines;
}

std::string ReadFile(const fs::path& file) {
  // Binary mode keeps line endings as they are, so a file that is put back later gets the same
  // bytes. A file that cannot be opened reads as empty text.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string CsvCell(const std::string& cell) {
  // A value such as 1,1 must be written as "1,1" in quotes, or it would read back as two cells and
  // shift the columns after it. A quote inside a cell is doubled.
  if (cell.find_first_of(",\"\n\r") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// A copy of the shipped data folder with single cells changed.
class ContentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* data = std::getenv("QV_DATA_DIR");
    ASSERT_NE(data, nullptr);
    dataDir_ = data;
    // The seed and the test name keep the folders of different tests apart.
    dir_ = fs::temp_directory_path() /
           ("qv_content_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run, or an earlier SetUp call in the same test, left behind;
    // files from an older case would otherwise mix with the new copy.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(dataDir_, dir_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Sets the cell of row `key` under the column titled `column` (key in column 0) of a CSV file.
  void SetCell(const fs::path& relative, const std::string& key, const std::string& column,
               const std::string& value) {
    const fs::path file = dir_ / relative;
    std::vector<TableCsv::Record> records;
    std::string error;
    ASSERT_TRUE(TableCsv::Parse(ReadFile(file), records, error)) << error;
    // The first record holds the column titles, and the position of the wanted title is then used
    // for the data rows.
    const std::vector<std::string>& header = records.at(0).cells;
    size_t col = 0;
    while (col < header.size() && header[col] != column) ++col;
    ASSERT_LT(col, header.size()) << column;
    bool found = false;
    std::string out;
    for (TableCsv::Record& record : records) {
      // A row is matched on its first cell alone, so if several rows share the key, all of them
      // get the new value.
      if (!record.cells.empty() && record.cells[0] == key) {
        record.cells.at(col) = value;
        found = true;
      }
      // The whole file is written anew, not just the changed cell; the other cells keep their
      // values, though quoting and line ends may differ from the source.
      for (size_t i = 0; i < record.cells.size(); ++i) out += (i ? "," : "") + CsvCell(record.cells[i]);
      out += "\n";
    }
    // Checked before writing, so a mistyped key fails the test and leaves the file untouched.
    ASSERT_TRUE(found) << key;
    std::ofstream(file, std::ios::binary) << out;
  }

  fs::path dataDir_;
  fs::path dir_;
};

TEST(ContentCheck, ShippedContentHasNoViolations) {
  const char* data = std::getenv("QV_DATA_DIR");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Lines(ContentCheck::Run(data)), std::vector<std::string>{});
}

TEST(ContentCheck, CommandPrintsTheVerdict) {
  const char* data = std::getenv("QV_DATA_DIR");
  ASSERT_NE(data, nullptr);
  std::ostringstream out;
  EXPECT_EQ(ContentCheck::Main(data, out), 0);
  EXPECT_EQ(out.str(), "content in " + std::string(data) + ": no violations\n");
}

// The column is the title in the CSV header, which lacks the leading underscore of the field names
// in the violation lines: BossDungeonFloor is reported as _BossDungeonFloor.
struct Edit {
  const char* file;
  const char* key;
  const char* column;
  const char* value;
};

// There can be several edits because some rules break only when more than one row changes: two
// delivery levels must lose stage 1 before no mission level can draw it.
struct BrokenCase {
  std::vector<Edit> edits;
  const char* line;
};

// Each fixture breaks one condition a reader relies on and gets exactly its line.
TEST_F(ContentFixture, EachBrokenCellGivesExactlyItsLine) {
  // A line names the table where the rule fails, which may not be the one edited. Raising
  // SecretShop_Goods_Count in Config.csv to 40 is reported on SecretShop_Db, whose 38 different
  // item codes cannot fill 40 places.
  const BrokenCase cases[] = {
      {{{"tables/Config.csv", "Config_01", "BossDungeonFloor", "0"}},
       "Config_Db Config_01 _BossDungeonFloor: is 0; readers divide by it, so it must be at least 1"},
      {{{"tables/Config.csv", "Config_01", "Raid_Reset_Char_Time", "24"}},
       "Config_Db Config_01 _Raid_Reset_Char_Time: is 24; it is read back as hours of a time of day, so it "
       "must lie in "
       "0..23"},
      {{{"tables/Config.csv", "Config_01", "Pvp_Balance", "1,1"}},
       "Config_Db Config_01 _Pvp_Balance: holds 2 entries; readers take entries [0] to [2], so it needs at "
       "least 3"},
      {{{"tables/Config.csv", "Config_01", "Daily_Login_Reward", "Cash(50.5),Item_000500(3)"}},
       "Config_Db Config_01 _Daily_Login_Reward: the count of \"Cash(50.5)\" is not a whole number"},
      {{{"tables/Config.csv", "Config_01", "SecretShop_Goods_Count", "40"}},
       "SecretShop_Db - _ItemCode: the rows that can be drawn hold 38 different item codes, fewer than "
       "Config_Db "
       "_SecretShop_Goods_Count (40)"},
      {{{"tables/Stage.csv", "Stage_1_1_1", "Wave1_Mob_List", "Slime_0101,Slime_9999"}},
       "Stage_Db Stage_1_1_1 _Wave1_Mob_List: \"Slime_9999\" names no Monster_Db row"},
      {{{"tables/Stage.csv", "Stage_1_2_1", "Open_StageCode", "Stage_1_33_1"}},
       "Stage_Db Stage_1_2_1 _Open_StageCode: \"Stage_1_33_1\" names no Stage_Db row and is not the \"none\" "
       "marker"},
      {{{"tables/Stage.csv", "Stage_2_1_1", "Drop_Item_List_Probability", "0,0,0,0"}},
       "Stage_Db Stage_2_1_1 _Drop_Item_List_Probability: the drop weights add up to 0 or less"},
      {{{"tables/Raid.csv", "Raid_01", "Reward_B", "Raid_Reward_09"}},
       "Raid_Db Raid_01 _Reward_B: names the draw pool \"Raid_Reward_09\", which has no entries in Gacha_Db"},
      {{{"tables/Boss.csv", "Spider_Boss_0101", "HP_100_Probability", "0,0,0"}},
       "Boss_Db Spider_Boss_0101 _HP_100_Probability: the band has no action with a positive weight"},
      {{{"tables/Delivery.csv", "Delivery_Lv_1", "StageList", "2~3"},
        {"tables/Delivery.csv", "Delivery_Lv_2", "StageList", "2~5"}},
       "Delivery_Db - _StageList: no mission level can draw stage 1, so the mission draw never ends for a "
       "player who "
       "has only Stage_1_1_1 open"},
      {{{"tables/Gacha.csv", "Dungeon_Floor_010002", "Get_ItemCode", "Item_000031"}},
       "Gacha_Db Dungeon_Floor_010002 _Get_ItemCode: \"Item_000031\" is not an item code followed by a count "
       "in "
       "parentheses"},
      {{{"tables/Monster.csv", "Orc_0101", "ATK", "strong"}},
       "Monster_Db Orc_0101 _ATK: cell does not read as its kind (Failed To Convert _ATK string: strong to "
       "int)"},
      {{{"tables/BlackSmith.csv", "BlackSmith_Lv2", "Max_Exp", "0"}},
       "BlackSmith_Db BlackSmith_Lv2 _Max_Exp: is 0; a level-up takes it off the smith's EXP, so it must be "
       "at "
       "least 1"},
      {{{"loc/content.csv", "Monster/Slime_01", "en", ""}},
       "loc Monster/Slime_01 English: no text (named by Monster_Db Dungeon_Slime_01 _PrefabName)"},
      {{{"loc/content.csv", "공격력 증가", "ko", ""}},
       "loc \"공격력 증가\" Korean: no text (shown by the table readers)"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Googletest calls SetUp once per test, so calling it again gives this case a fresh copy; the
    // edits of earlier cases would otherwise add their lines.
    SetUp();
    for (const Edit& e : c.edits) SetCell(e.file, e.key, e.column, e.value);
    // Comparing with a one-entry list also proves that the edit sets off no second rule.
    EXPECT_EQ(Lines(ContentCheck::Run(dir_)), std::vector<std::string>{c.line});
  }
}

// With a resource catalogue, a character's skin rows match its templates one for one.
TEST(ContentCheck, SkinRowsMatchTheCharacterTemplates) {
  const char* data = std::getenv("QV_DATA_DIR");
  ASSERT_NE(data, nullptr);
  engine::TestEngine engine;
  // The name test accepts Char_01_0 to Char_01_5, six templates against five skin rows. The length
  // is tested first, so name[8] exists when it is read. The factory returns null, so the count has
  // to come from the names and not from built objects. Other characters have no templates here and
  // yet give no line.
  engine::Resources::RegisterFamily(
      "Character/MyChar/",
      [](std::string_view name) {
        return name.size() == 9 && name.substr(0, 8) == "Char_01_" && name[8] <= '5';
      },
      [](std::string_view) { return nullptr; });
  EXPECT_EQ(
      Lines(ContentCheck::Run(data)),
      std::vector<std::string>{
          "Skin_Db Char_01 -: 5 skin rows, but the resources hold 6 templates Character/MyChar/Char_01_n"});
}

TEST_F(ContentFixture, CommandFailsWithOneLinePerViolation) {
  // The edits are made in the opposite order to the expected lines, which shows that the report
  // follows the check's own order. Main returns 1 once there are violations, and the verdict with
  // their number comes last.
  SetCell("tables/Config.csv", "Config_01", "Delivery_Reset_Time", "0");
  SetCell("tables/Config.csv", "Config_01", "SecretShop_Reset_Time", "-2");
  std::ostringstream out;
  EXPECT_EQ(ContentCheck::Main(dir_, out), 1);
  EXPECT_EQ(
      out.str(),
      "Config_Db Config_01 _SecretShop_Reset_Time: is -2; readers divide by it, so it must be at least 1\n"
      "Config_Db Config_01 _Delivery_Reset_Time: is 0; readers divide by it, so it must be at least 1\n"
      "content in " +
          dir_.string() + ": 2 violations\n");
}

TEST_F(ContentFixture, ATableThatDoesNotLoadIsReportedAndItsRulesLeftOut) {
  // Other content may refer to this table, yet only the load failure is expected: rules that need
  // the missing rows must stay silent instead of adding follow-on lines.
  fs::remove(dir_ / "tables" / "Farm.csv");
  const std::vector<std::string> lines = Lines(ContentCheck::Run(dir_));
  ASSERT_EQ(lines.size(), 1u);
  // rfind with position 0 tests for a prefix; the reason after it is left open and only printed on
  // failure.
  EXPECT_EQ(lines[0].rfind("Farm_Db - -: does not load: ", 0), 0u) << lines[0];
}

TEST_F(ContentFixture, TheLobbyStartValuesNameItemsAndLeaveRoomForThem) {
  struct Case {
    const char* json;
    std::vector<std::string> lines;
  };
  // An entry with an empty ItemCode is accepted. In the second case both items count towards the
  // room needed, even the unknown one, so 2 items against an _InventoryCount of 1 is a violation.
  // In the third, a value that does not read as an integer ends the check of these start values
  // with one line.
  const Case cases[] = {
      {R"({"_Lv":1,"_InventoryCount":2,"_AddItemCode":[{"ItemCode":"Item_000001","Count":3},{"ItemCode":""}]})",
       {}},
      {R"({"_Lv":0,"_InventoryCount":1,"_AddItemCode":[{"ItemCode":"Item_999999"},{"ItemCode":"Item_000001"}]})",
       {"FirstCharData lobby _Lv: is 0; a character starts at level 1 or more",
        "FirstCharData lobby _InventoryCount: is 1; the 2 starting items need room",
        "FirstCharData lobby _AddItemCode: \"Item_999999\" names no Item_Db row"}},
      {R"({"_Coin":1.5})",
       {"FirstCharData lobby -: scenes/LobbyScene.json does not read: _Coin is not a 32-bit integer"}},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of the statement, so the text is on disk before Run
    // reads it. Each case replaces the whole file, so no fresh copy is needed in between.
    std::ofstream(dir_ / "scenes" / "LobbyScene.json") << c.json;
    EXPECT_EQ(Lines(ContentCheck::Run(dir_)), c.lines) << c.json;
  }
}

TEST_F(ContentFixture, TheDeveloperSwitchesReadAndNameRows) {
  struct Case {
    const char* json;
    std::vector<std::string> lines;
  };
  // A stage code is written theme-stage and looked up with _1 added: "9-99" becomes Stage_9_99_1.
  // "13" has no dash, so it is reported for its form and not as a missing row. An unknown switch
  // makes the whole file count as unreadable.
  const Case cases[] = {
      {R"({"_CustomStageCode":"1-1","_CustomMobDBCode":"Bat_0101"})", {}},
      {R"({"_CustomStageCode":"9-99","_CustomMobDBCode":"Bat_9999"})",
       {"CustomData switches _CustomStageCode: \"Stage_9_99_1\" names no Stage_Db row",
        "CustomData switches _CustomMobDBCode: \"Bat_9999\" names no Monster_Db row"}},
      {R"({"_CustomStageCode":"13"})",
       {"CustomData switches _CustomStageCode: \"13\" is not theme-stage, such as 1-3"}},
      {R"({"_NoBullet":true})",
       {"CustomData switches -: dev/CustomData.json does not read: unknown switch _NoBullet"}},
  };
  for (const Case& c : cases) {
    std::ofstream(dir_ / "dev" / "CustomData.json") << c.json;
    EXPECT_EQ(Lines(ContentCheck::Run(dir_)), c.lines) << c.json;
  }
}

TEST_F(ContentFixture, TutorialStepsReadWithKnownEndsAndATextEach) {
  struct Case {
    const char* json;
    std::vector<std::string> lines;
  };
  // Steps are numbered from 0 in the messages, so steps[1] is the second one. CheckUI must have an
  // end code, while TouchUI can do without. A step with no text in either language gives one line
  // for both, and valid JSON of the wrong shape, such as [], is reported as unreadable.
  const Case cases[] = {
      {R"({"steps":[{"code":"Tutorial_01","endType":"TouchUI"},
                    {"code":"Tutorial_02","startCode":"Tutorial_01","endType":"CheckUI","endCode":"MessageUI"}]})",
       {}},
      {R"({"steps":[{"code":"Tutorial_99","endType":"EventCode","endCode":"Tutorial_01"}]})",
       {"loc TutorialEvent/Tutorial_99 Korean or English: no text (named by TutorialStepData LobbyScene "
        "code)"}},
      {R"({"steps":[{"code":"Tutorial_01","endType":"Touch"}]})",
       {"TutorialStepData LobbyScene -: does not read: steps[0]: end type \"Touch\" is not TouchUI, CheckUI "
        "or "
        "EventCode"}},
      {R"({"steps":[{"code":"Tutorial_01","endType":"TouchUI"},{"code":"Tutorial_02","endType":"CheckUI"}]})",
       {"TutorialStepData LobbyScene -: does not read: steps[1]: CheckUI needs an end code"}},
      {R"({"steps":[{"endType":"TouchUI"}]})",
       {"TutorialStepData LobbyScene -: does not read: steps[0]: no code"}},
      {R"([])", {"TutorialStepData LobbyScene -: does not read: not an object with a \"steps\" list"}},
  };
  for (const Case& c : cases) {
    std::ofstream(dir_ / "tutorial" / "LobbyScene.json") << c.json;
    EXPECT_EQ(Lines(ContentCheck::Run(dir_)), c.lines) << c.json;
  }
}

TEST_F(ContentFixture, TheCutScenePropsTheFarmMapAndTheStoryLinesRead) {
  struct Case {
    const char* file;
    const char* text;
    std::vector<std::string> lines;
  };
  // Reading a scene stops at its first problem: with only breakBox given, burstBox alone is named
  // although more is absent, so the second case supplies the points in full to reach breakBoxHP.
  // The story text breaks a different rule in each language: the Korean line has three fields, and
  // the English one has four but an unknown speaker. Replacing the file also drops the SecretShop
  // story, which adds a line per language.
  const Case cases[] = {
      {"events/Event_Cut_01.json",
       R"({"breakBox":[0,0,0]})",
       {"events Event_Cut_01 -: does not read: burstBox is not a point of three numbers"}},
      {"events/Event_Cut_01.json",
       R"({"breakBox":[0,0,0],"breakBoxHP":0,"burstBox":[1,0,0],"bullets":[[0,0,1]],"elf":[0,0,2],)"
       R"("satan":[3,0,0],"satanBullets":[[2,0,0]],"spawnEffect":[3,0,0]})",
       {"events Event_Cut_01 -: does not read: breakBoxHP is not a whole number above 0"}},
      {"farm/MyFarm_01.json",
       R"({"size":[20,12],"bg":"BG"})",
       {"farm MyFarm_01 -: does not read: exit is not a point of three numbers"}},
      {"loc/story.csv",
       "key,ko,en\nStory/Raid_01_1_1,Master_01/Char_01/Hi,Master_01/Kim/Left/Hi\n",
       {"loc Story/Raid_01_1_1 Korean: fewer than four \"/\" fields",
        "loc Story/SecretShop_01_1_1 Korean: no first line of the story",
        "loc Story/Raid_01_1_1 English: speaker Kim has no portrait",
        "loc Story/SecretShop_01_1_1 English: no first line of the story"}},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / c.file;
    // The cases damage different files, so each file is put back after its run; otherwise its
    // lines would turn up in the next case.
    const std::string kept = ReadFile(file);
    std::ofstream(file, std::ios::binary) << c.text;
    std::vector<std::string> lines = Lines(ContentCheck::Run(dir_));
    // The story file holds more than the stories: keep only the lines of this case's kind.
    if (std::string(c.file) == "loc/story.csv")
      std::erase_if(lines, [](const std::string& line) { return line.find("Story/") == std::string::npos; });
    EXPECT_EQ(lines, c.lines) << c.file;
    std::ofstream(file, std::ios::binary) << kept;
  }
}

TEST_F(ContentFixture, TheCoinAndTheTrapsReadTheirNumbers) {
  struct Case {
    const char* file;
    const char* text;
    std::vector<std::string> lines;
  };
  // Unlike the cut scenes, one gimmicks run reports several entries: the bad collider of Gashi_03
  // and the absent LineMonster_01 both appear, while the empty entries of Gashi_01 and Gashi_02
  // are accepted. An empty list of lines marks the case whose JSON is cut short.
  const Case cases[] = {
      {"units/pickups.json",
       R"({"StageItem":{}})",
       {"units pickups Coin: missing: the coin template reads it"}},
      {"units/pickups.json",
       R"({"Coin":{"hideCount":0}})",
       {"units pickups Coin: hideCount must be above 0"}},
      {"units/gimmicks.json",
       R"({"Gashi_01":{},"Gashi_02":{},"Gashi_03":{"collider":"cone"}})",
       {"units gimmicks Gashi_03: collider is neither box nor sphere",
        "units gimmicks LineMonster_01: missing: the trap template reads it"}},
      {"units/gimmicks.json", "[", {}},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / c.file;
    const std::string kept = ReadFile(file);
    std::ofstream(file, std::ios::binary) << c.text;
    std::vector<std::string> lines = Lines(ContentCheck::Run(dir_));
    // Keeps only the lines that begin with "units ", so whatever else the replaced file sets off
    // is not judged here.
    std::erase_if(lines, [](const std::string& line) { return line.rfind("units ", 0) != 0; });
    // For the file that cannot be parsed, the test asks for a single line with the known beginning
    // and leaves the parser's own wording open.
    if (c.lines.empty()) {
      ASSERT_EQ(lines.size(), 1u) << c.file;
      EXPECT_NE(lines[0].find("units gimmicks -: does not read"), std::string::npos) << lines[0];
    } else {
      EXPECT_EQ(lines, c.lines) << c.file;
    }
    std::ofstream(file, std::ios::binary) << kept;
  }
}

}  // namespace
}  // namespace qv
