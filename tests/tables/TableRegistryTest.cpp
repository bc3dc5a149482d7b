/*
 * Checks the registry's fields and the store without scenes, by handing lists of tables straight
 * to Wake. Wake pairs a table with the field of its class, and the field then points at that very
 * table. The fields are static, so a value set by one test can still be there in the next; the
 * tests here therefore wake the fields themselves or run in a fresh process. Only the test of the
 * field order expects that nothing has woken yet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/StaticReset.h"
#include "tables/Config_Db.h"
#include "tables/Sample_Db.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace qv {
namespace {

TEST(TableRegistry, FieldsInDeclarationOrder) {
  // Spelled out because the class name can't be derived from the field name: _Dungeon_DB takes
  // Dungeon_DB, while the others end in _Db.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"_Char_DB", "Char_Db"},           {"_Skin_DB", "Skin_Db"},
      {"_Item_DB", "Item_Db"},           {"_Stage_DB", "Stage_Db"},
      {"_Monster_DB", "Monster_Db"},     {"_Boss_DB", "Boss_Db"},
      {"_Delivery_DB", "Delivery_Db"},   {"_BlackSmith_DB", "BlackSmith_Db"},
      {"_Crystal_DB", "Crystal_Db"},     {"_Gacha_DB", "Gacha_Db"},
      {"_Config_DB", "Config_Db"},       {"_UniquePoint_DB", "UniquePoint_Db"},
      {"_Dungeon_DB", "Dungeon_DB"},     {"_Achievement_DB", "Achievement_Db"},
      {"_Quest_DB", "Quest_Db"},         {"_League_DB", "League_Db"},
      {"_Evolution_DB", "Evolution_Db"}, {"_Raid_DB", "Raid_Db"},
      {"_Enchant_DB", "Enchant_Db"},     {"_SecretShop_DB", "SecretShop_Db"},
      {"_Farm_DB", "Farm_Db"},           {"_LeagueDummy_DB", "LeagueDummy_Db"}};
  const auto& fields = TableRegistry::Fields();
  // Fatal on purpose: the loop is bounded by fields and indexes expected, so a longer field list
  // would read past its end.
  ASSERT_EQ(fields.size(), expected.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i]->FieldName(), expected[i].first);
    EXPECT_EQ(fields[i]->ClassName(), expected[i].second);
    EXPECT_FALSE(fields[i]->IsSet()) << "before any wake";
  }
  // Counted from 0, the configuration is entry 10. Comparing addresses shows that the list holds
  // the static field itself.
  EXPECT_EQ(fields[10], &TableRegistry::_Config_DB);
}

TEST(TableRegistry, WakeTakesTheTableOfEachFieldsClass) {
  Config_Db config;
  Sample_Db other;  // a table no field is for
  // The table without a field comes first, so a match by position instead of class would show.
  std::vector<TableComponentBase*> tables = {&other, &config};
  TableRegistry::Wake(tables);
  EXPECT_TRUE(TableRegistry::_Config_DB.IsSet());
  EXPECT_EQ(&*TableRegistry::_Config_DB, &config);
  // With one matching table, the other 21 of the 22 fields must stay empty.
  for (TableFieldBase* field : TableRegistry::Fields()) {
    if (field != &TableRegistry::_Config_DB) {
      EXPECT_FALSE(field->IsSet()) << field->FieldName();
    }
  }
}

TEST(TableRegistry, LaterWakeReplacesEveryField) {
  Config_Db first;
  Config_Db second;
  std::vector<TableComponentBase*> tables = {&first};
  TableRegistry::Wake(tables);
  EXPECT_EQ(&*TableRegistry::_Config_DB, &first);
  // Two tables of one class: the first in the list wins. The field held &first, which is still
  // listed, yet it moves to &second.
  tables = {&second, &first};
  TableRegistry::Wake(tables);
  EXPECT_EQ(&*TableRegistry::_Config_DB, &second);
  // A registry without the configuration table leaves its field empty.
  tables = {};
  TableRegistry::Wake(tables);
  EXPECT_FALSE(TableRegistry::_Config_DB.IsSet());
}

TEST(TableRegistry, StaticResetEmptiesTheFields) {
  Config_Db config;
  std::vector<TableComponentBase*> tables = {&config};
  TableRegistry::Wake(tables);
  // The table is still alive on the stack here; the reset drops only the field's pointer to it.
  engine::StaticReset::RunAll();
  EXPECT_FALSE(TableRegistry::_Config_DB.IsSet());
}

TEST(TableRegistryDeathTest, ReadingAnEmptyFieldStopsWithALogLine) {
  // This style starts the binary anew for the dying statement, so the field is empty there
  // whatever other tests have woken.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(TableRegistry::_Config_DB->GetRow("Config_01"),
               "TableRegistry._Config_DB is empty: no registry holding a Config_Db table has woken");
}

TEST(TableStore, LoadsTheContentAndTheRegistryServesIt) {
  const char* dataDir = std::getenv("QV_DATA_DIR");
  ASSERT_NE(dataDir, nullptr);
  engine::LogCapture capture;
  std::vector<std::string> errors;
  ASSERT_TRUE(TableStore::Load(dataDir, &errors)) << (errors.empty() ? "" : errors[0]);
  // The text after << is evaluated only when the check fails, so Texts()[0] is not reached with an
  // empty capture.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Texts()[0];
  TableRegistry::Wake(TableStore::Tables());
  ASSERT_NE(TableStore::Find("Config_Db"), nullptr);
  EXPECT_EQ(&*TableRegistry::_Config_DB, TableStore::Find("Config_Db"));
  const Config_DbRow* config = MyUtil::GetConfigDB();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config, TableRegistry::_Config_DB->GetRow(Config_Db::rowIds::Config_01));
  // Loading again keeps the tables the readers already point into.
  ASSERT_TRUE(TableStore::Load(dataDir));
  // Equal pointers mean that the second Load left the row in place; a reloaded copy with the same
  // values would fail.
  EXPECT_EQ(MyUtil::GetConfigDB(), config);
}

// The store keeps what it loaded for the whole process, so this runs in a fresh one (the
// "threadsafe" style starts the test binary again for just this test).
void MissingTableStaysOut() {
  const auto empty = std::filesystem::temp_directory_path() / "qv_no_tables_here";
  std::vector<std::string> errors;
  engine::LogCapture capture;
  EXPECT_FALSE(TableStore::Load(empty, &errors));
  // A fatal check returns from this helper only, so the caller has to ask HasFailure afterwards.
  ASSERT_FALSE(errors.empty());
  // Every table fails here; the tables load in catalogue order, so look for the configuration's line.
  const std::string configError =
      (empty / "tables" / "Config.csv").string() + ": cannot open the table file of Config_Db";
  EXPECT_NE(std::find(errors.begin(), errors.end(), configError), errors.end());
  EXPECT_TRUE(capture.Contains(configError));
  EXPECT_EQ(TableStore::Find("Config_Db"), nullptr);
  TableRegistry::Wake(TableStore::Tables());
  EXPECT_FALSE(TableRegistry::_Config_DB.IsSet());
}

TEST(TableStoreDeathTest, MissingTableStaysOutAndItsFieldEmpty) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failed checks in the child process don't count in the parent. The exit code carries them over:
  // 1 after any failure, 0 otherwise, and the parent accepts only 0.
  EXPECT_EXIT(
      {
        MissingTableStaysOut();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qv
