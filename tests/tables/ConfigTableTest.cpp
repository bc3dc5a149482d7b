/*
 * Tests the single-row configuration table: finding its row, reading columns by position or name,
 * the log texts for cells that do not convert, and the list sizes and ranges its readers need. The
 * fixture loads the data folder named by QV_DATA_DIR and keeps a pointer to the row for the tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "tables/Config_Db.h"
#include "tables/TableCell.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace qv {
namespace {

class ConfigTable : public ::testing::Test {
 protected:
  // The order matters: the tables are loaded, Wake hands them to the registry, and only then is
  // the row fetched. A failed ASSERT here makes googletest skip the test body, so the tests can
  // use config without a null check.
  void SetUp() override {
    const char* dataDir = std::getenv("QV_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    ASSERT_TRUE(TableStore::Load(dataDir));
    TableRegistry::Wake(TableStore::Tables());
    config = MyUtil::GetConfigDB();
    ASSERT_NE(config, nullptr);
  }
  const Config_DbRow* config = nullptr;
};

TEST_F(ConfigTable, OnlyConfig01IsARow) {
  engine::LogCapture capture;
  // The first lookup succeeds without a log line; the other two each return null and log one. Keys
  // are case-sensitive.
  EXPECT_EQ(TableRegistry::_Config_DB->GetRow("Config_01"), config);
  EXPECT_EQ(TableRegistry::_Config_DB->GetRow("Config_02"), nullptr);
  EXPECT_EQ(TableRegistry::_Config_DB->GetRow("config_01"), nullptr);
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"Config_02 is not a member of the rowIds enumeration.",
                                      "config_01 is not a member of the rowIds enumeration."}));
}

TEST_F(ConfigTable, ColumnsByPositionAndName) {
  EXPECT_EQ(config->Length(), 48);
  // A list column reads as the name of its type, not its values. Columns run from 0 to 47, so 48
  // gives empty text.
  EXPECT_EQ(config->GetStringDataByIndex(47), "List<int>");  // _StageBuffValue
  EXPECT_EQ(config->GetStringDataByIndex(48), "");
  EXPECT_EQ(config->GetStringData("_Action_CoolTime"), config->GetStringDataByIndex(16));
  // The name must carry its leading underscore.
  EXPECT_EQ(config->GetStringData("Action_CoolTime"), "");
  EXPECT_EQ(config->GetStringData("_MaxItemLevel"), std::to_string(config->_MaxItemLevel));
  EXPECT_EQ(config->GetStringDataByIndex(35), std::to_string(config->_MaxItemLevel));
}

TEST_F(ConfigTable, FailureTextsNameTheColumn) {
  // The key comes first, then the 48 columns, so column n sits at texts[n + 1]: _Action_CoolTime
  // is column 16 and texts[17].
  std::vector<std::string> texts(49, "1");
  texts[0] = "Config_01";
  texts[17] = "1,x";   // _Action_CoolTime
  texts[40] = "lots";  // _NoBuff_EquipmentValue
  Config_Db table;
  engine::LogCapture capture;
  // Cells that do not convert are logged but do not reject the row. In the list "1,x" only the
  // entry x is reported.
  ASSERT_TRUE(table.AddRowGeneric(texts));
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"Failed To Convert _Action_CoolTime string: x to int",
                                      "Failed To Convert _NoBuff_EquipmentValue string: lots to float"}));
}

bool WholeNumber(const std::string& text) {
  int value = 0;
  return TableCell::TryParseInt(text, value);
}

// The count inside "Code(count)".
std::string Count(const std::string& entry) {
  const size_t open = entry.find('(');
  const size_t close = entry.rfind(')');
  // Runs from the first "(" to the last ")": "Cash(50)" gives "50". A missing or reversed bracket
  // gives empty text.
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  return entry.substr(open + 1, close - open - 1);
}

// The shipped content keeps every condition the readers rely on without checking.
TEST_F(ConfigTable, ShippedRowKeepsTheReadersConditions) {
  const Config_DbRow& c = *config;
  // A minimum size is one more than the highest index read: entries [0] to [2] of _Pvp_Balance
  // need 3.
  EXPECT_GE(c._Change_Evol_Item_Cost.size(), 4u);
  EXPECT_GE(c._Char_Evol_Cost.size(), 4u);
  EXPECT_GE(c._Action_CoolTime.size(), 3u);
  EXPECT_GE(c._Pvp_Balance.size(), 3u);
  EXPECT_GE(c._Reset_Delivery_Value.size(), 3u);
  EXPECT_GE(c._Min_Damage.size(), 2u);
  EXPECT_GE(c._Reset_Raid_Boss_Cost.size(), 2u);
  EXPECT_GE(c._Raid_Reset_Char_Cost.size(), 2u);
  EXPECT_GE(c._Reset_League_FreeEnter_Cost.size(), 2u);
  EXPECT_GE(c._UnityAdsTime.size(), 2u);
  ASSERT_GE(c._MaxItemLevel, 1);
  // The ASSERT above keeps a negative level from turning into a huge unsigned size here.
  const size_t levels = static_cast<size_t>(c._MaxItemLevel);
  EXPECT_GE(c._Crystal_Merge_Percent.size(), levels);
  EXPECT_GE(c._Equipment_Lv_Color.size(), levels);
  EXPECT_GE(c._Destroy_Get_Piece.size(), levels);
  EXPECT_GE(c._SecretShop_Reset_Time, 1);
  EXPECT_GE(c._LeagueFreeEnter_Reset_Time, 1);
  EXPECT_GE(c._Delivery_Reset_Time, 1);
  EXPECT_GE(c._BossDungeonFloor, 1);
  EXPECT_GE(c._Raid_Reset_Char_Time, 0);
  EXPECT_LE(c._Raid_Reset_Char_Time, 23);
  EXPECT_TRUE(WholeNumber(c._Min_Damage[0]));
  // Without this, an empty list would pass, since the loop below would check nothing.
  ASSERT_FALSE(c._MaxItemCount_Inventory.empty());
  for (const auto& entry : c._MaxItemCount_Inventory) EXPECT_TRUE(WholeNumber(Count(entry))) << entry;
  ASSERT_FALSE(c._Daily_Login_Reward.empty());
  for (const auto& entry : c._Daily_Login_Reward) EXPECT_TRUE(WholeNumber(Count(entry))) << entry;
}

}  // namespace
}  // namespace qv
