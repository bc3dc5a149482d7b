/*
 * Covers a table that TableStore loads but TableRegistry has no field for, so it is looked up by
 * class name. The second test looks from the registry's side: its fields are set and name loaded
 * tables.
 */
#include <gtest/gtest.h>

#include "tables/AdditivePassive_Db.h"
#include "tests/tables/ContentTestSupport.h"

namespace qv {
namespace {

class AdditivePassiveDb : public testing::ContentTables {};

TEST_F(AdditivePassiveDb, LoadsItsEighteenRowsButNoRegistryFieldTakesIt) {
  auto* table = dynamic_cast<AdditivePassive_Db*>(TableStore::Find("AdditivePassive_Db"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Rows.size(), 18u);
  EXPECT_EQ(table->rowNames.front(), "Item_010101");
  EXPECT_EQ(table->rowNames.back(), "Item_010603");
  EXPECT_EQ(static_cast<int>(AdditivePassive_Db::rowIds::Item_010201), 3);
  for (const TableFieldBase* field : TableRegistry::Fields())
    EXPECT_NE(field->ClassName(), "AdditivePassive_Db");
}

TEST_F(AdditivePassiveDb, EveryOtherTableFillsItsRegistryField) {
  for (const TableFieldBase* field : TableRegistry::Fields()) {
    EXPECT_TRUE(field->IsSet()) << field->FieldName();
    EXPECT_NE(TableStore::Find(field->ClassName()), nullptr) << field->ClassName();
  }
  // The total includes AdditivePassive_Db, which the loop above never meets because no field names
  // it.
  EXPECT_EQ(TableStore::Tables().size(), 23u);
}

}  // namespace
}  // namespace qv
