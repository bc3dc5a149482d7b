/*
 * Checks the behaviour of table classes, with Sample_Db as the example: building rows from cell
 * texts, finding them by key text or by rowIds value, and reading fields back as text. The keys
 * belong to the class and are there before any row is added. Rows are appended in key order, so
 * the position of a key is also the index of its row. A failed lookup gives nullptr and one error
 * line, and the tests capture the log to check its wording.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "tables/Config_Db.h"
#include "tables/Sample_Db.h"
#include "tables/tablegen/KeyRule.h"

namespace qv {
namespace {

// Key text, then the 13 cells of a Sample_Db row.
std::vector<std::string> SampleTexts(const std::string& key, const std::string& atk = "10") {
  // The key takes place 0, so a field's text stands one place after its column index: _ATK is
  // column 2 but texts[3].
  return {key,   "Mob/" + key, "1,2,3", atk,     "5",        "100", "1.5",
          "0.8", "0.2,0.4",    "3.5",   "1.5,2", "Fire,Ice", "5~8", "12"};
}

class SampleTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // Adding in the order of rowNames is what makes the lookups fit: Orc_02 is the fifth key and
    // must end up at Rows[4].
    for (const auto& key : table.rowNames) ASSERT_TRUE(table.AddRowGeneric(SampleTexts(std::string(key))));
  }
  Sample_Db table;
};

TEST(TableKeys, RowNamesAndRowIdsFollowTheKeyRule) {
  Sample_Db table;
  // Takes the expected keys from the registered rule itself, so the table's keys and the rule
  // cannot drift apart unnoticed.
  const std::vector<std::string> expected = tablegen::KeyRules().at("SampleKeys")();
  ASSERT_EQ(table.rowNames.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(table.rowNames[i], expected[i]);
  EXPECT_EQ(static_cast<int>(Sample_Db::rowIds::Slime_01), 0);
  EXPECT_EQ(static_cast<int>(Sample_Db::rowIds::Orc_03), 5);
  // A new table knows its keys but holds no rows.
  EXPECT_TRUE(table.Rows.empty());
  EXPECT_EQ(Config_Db().rowNames.size(), 1u);
  EXPECT_EQ(static_cast<int>(Config_Db::rowIds::Config_01), 0);
}

TEST_F(SampleTable, RowsBuiltFromCellTexts) {
  ASSERT_EQ(table.Rows.size(), 6u);
  const Sample_DbRow* row = table.GetRow("Orc_02");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row, &table.Rows[4]);
  EXPECT_EQ(row->_PrefabName, "Mob/Orc_02");
  EXPECT_EQ(row->_Inc_Stat, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(row->_ATK, 10);
  EXPECT_FLOAT_EQ(row->_CRI, 1.5f);
  EXPECT_EQ(row->_ATKTiming, (std::vector<float>{0.2f, 0.4f}));
  EXPECT_EQ(row->_Skill_Prefabs, (std::vector<std::string>{"Fire", "Ice"}));
  // This column is text, so the range is kept as written and not read as a number.
  EXPECT_EQ(row->_Skill_Cool_Time, "5~8");
  EXPECT_EQ(row->_Reward_Coin, 12);
}

TEST_F(SampleTable, LookupByKeyTextIsExact) {
  engine::LogCapture capture;
  EXPECT_EQ(table.GetRow("Slime_01"), &table.Rows[0]);
  // The same row seen through the row interface; the cast gives both sides the same pointer type.
  EXPECT_EQ(table.GetGenRow("Slime_01"), static_cast<const ITableRow*>(&table.Rows[0]));
  EXPECT_TRUE(capture.Lines().empty());
  // Neither case nor spaces are forgiven. "5" is the position of an existing row, but not a key.
  for (const std::string key : {"slime_01", "", " Slime_01", "Slime_01 ", "5", "Orc_04"}) {
    capture.Clear();
    EXPECT_EQ(table.GetRow(key), nullptr) << key;
    EXPECT_EQ(table.GetGenRow(key), nullptr) << key;
    // One line from GetRow and one from GetGenRow.
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error),
              std::vector<std::string>(2, key + " is not a member of the rowIds enumeration."));
  }
}

TEST_F(SampleTable, LookupByRowIdsValue) {
  engine::LogCapture capture;
  EXPECT_EQ(table.GetRow(Sample_Db::rowIds::Orc_01), &table.Rows[3]);
  EXPECT_EQ(table.GetGenRow(Sample_Db::rowIds::Orc_01), static_cast<const ITableRow*>(&table.Rows[3]));
  EXPECT_TRUE(capture.Lines().empty());
  // One past the last row and one below the first. Such values have no name, so the log shows
  // their number.
  EXPECT_EQ(table.GetRow(static_cast<Sample_Db::rowIds>(6)), nullptr);
  EXPECT_EQ(table.GetGenRow(static_cast<Sample_Db::rowIds>(-1)), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"6 not found: the table holds 6 rows",
                                                       "-1 not found: the table holds 6 rows"}));
}

TEST_F(SampleTable, ClearKeepsKeysButNoRowIsFound) {
  table.Clear();
  EXPECT_TRUE(table.Rows.empty());
  EXPECT_EQ(table.rowNames.size(), 6u);
  engine::LogCapture capture;
  EXPECT_EQ(table.GetRow("Slime_01"), nullptr);
  EXPECT_EQ(table.GetRow(Sample_Db::rowIds::Orc_03), nullptr);
  // The two kinds of lookup report differently. By text, a key without a row counts as unknown
  // although rowNames still lists it; by rowIds value, the line gives the key's name and the
  // number of rows held.
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Slime_01 is not a member of the rowIds enumeration.",
                                                       "Orc_03 not found: the table holds 0 rows"}));
}

TEST(TableRows, ShortRowListEndsLookupsAtItsEnd) {
  Sample_Db table;
  ASSERT_TRUE(table.AddRowGeneric(SampleTexts("Slime_01")));
  ASSERT_TRUE(table.AddRowGeneric(SampleTexts("Slime_02")));
  engine::LogCapture capture;
  EXPECT_NE(table.GetRow("Slime_02"), nullptr);
  // Slime_03 is a key of the table, but only two rows were added, so the search by text ends
  // before reaching it.
  EXPECT_EQ(table.GetRow("Slime_03"), nullptr);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Slime_03 is not a member of the rowIds enumeration."});
}

TEST(TableRows, AddRowGenericChecksTheCount) {
  Sample_Db table;
  std::vector<std::string> texts = SampleTexts("Slime_01");
  // Texts beyond the expected 14 are ignored, and the last field still comes from its own place.
  texts.push_back("extra");
  texts.push_back("more");
  EXPECT_TRUE(table.AddRowGeneric(texts));
  EXPECT_EQ(table.Rows.size(), 1u);
  EXPECT_EQ(table.Rows[0]._Reward_Coin, 12);
  // Removes both extra texts and the last real cell. A row that is too short is refused and
  // nothing is appended.
  texts.resize(13);  // one text short
  EXPECT_FALSE(table.AddRowGeneric(texts));
  EXPECT_EQ(table.Rows.size(), 1u);
  // The base class has no row type of its own, so it refuses rows and has no schema.
  TableComponentBase base;
  EXPECT_FALSE(base.AddRowGeneric(SampleTexts("Slime_01")));
  base.Clear();
  EXPECT_EQ(base.Schema(), nullptr);
}

TEST(TableRows, BadCellsLogInColumnOrderAndTheRowIsStillAdded) {
  Sample_Db table;
  std::vector<std::string> texts = SampleTexts("Slime_01", "5.5");
  // Three pieces, of which the blank one and the x fail: the list becomes 1, 0, 0 and two lines
  // are logged.
  texts[2] = "1, ,x";  // _Inc_Stat
  texts[6] = "";       // _CRI
  texts[8] = "0.1,q";  // _ATKTiming
  texts[13] = "lots";  // _Reward_Coin
  engine::LogCapture capture;
  ASSERT_TRUE(table.AddRowGeneric(texts));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                 "Failed To Convert _Inc_Stat string:   to int",
                                 "Failed To Convert _Inc_Stat string: x to int",
                                 "Failed To Convert _ATK string: 5.5 to int",
                                 "Failed To Convert _CRI string:  to float",
                                 "Failed To Convert _ATKTiming string: q to float",
                                 "Failed To Convert _Reward_Coin string: lots to int",
                             }));
  const Sample_DbRow& row = table.Rows[0];
  EXPECT_EQ(row._Inc_Stat, (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(row._ATK, 0);
  EXPECT_EQ(row._CRI, 0.0f);
  ASSERT_EQ(row._ATKTiming.size(), 2u);
  // NaN is not equal even to itself, so the value cannot be checked with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(row._ATKTiming[1]));
  EXPECT_EQ(row._Reward_Coin, 0);
  // A good cell that follows bad ones is still read normally.
  EXPECT_EQ(row._MoveSpeed, 3.5f);
}

TEST_F(SampleTable, TextFormsOfARow) {
  const Sample_DbRow& row = table.Rows[0];
  // The key is not a field of the row, so 14 cell texts make 13 columns.
  EXPECT_EQ(row.Length(), 13);
  EXPECT_EQ(row.GetStringDataByIndex(0), "Mob/Slime_01");
  EXPECT_EQ(row[2], "10");
  EXPECT_EQ(row.GetStringDataByIndex(5), "1.5");
  EXPECT_EQ(row.GetStringDataByIndex(1), "List<int>");
  EXPECT_EQ(row.GetStringDataByIndex(7), "List<float>");
  EXPECT_EQ(row.GetStringDataByIndex(10), "List<string>");
  EXPECT_EQ(row.GetStringDataByIndex(12), "12");
  // An index outside 0 to 12 gives an empty text instead of an error, and the index operator
  // behaves the same way.
  EXPECT_EQ(row.GetStringDataByIndex(-1), "");
  EXPECT_EQ(row.GetStringDataByIndex(13), "");
  EXPECT_EQ(row[13], "");
  const ITableRow& generic = row;
  // The field name must match exactly, including the underscore and the case; any other name gives
  // an empty text.
  EXPECT_EQ(generic.GetStringData("_ATK"), "10");
  EXPECT_EQ(generic.GetStringData("ATK"), "");
  EXPECT_EQ(generic.GetStringData("_atk"), "");
  EXPECT_EQ(generic.GetStringData(""), "");
  // Each field is followed by a space, the last one too, so the expected text ends with one.
  EXPECT_EQ(row.ToString(),
            "{_PrefabName : Mob/Slime_01} {_Inc_Stat : List<int>} {_ATK : 10} {_DEF : 5} {_HP : 100} "
            "{_CRI : 1.5} {_ATKSpeed : 0.8} {_ATKTiming : List<float>} {_MoveSpeed : 3.5} "
            "{_Skill_ATK : List<float>} {_Skill_Prefabs : List<string>} {_Skill_Cool_Time : 5~8} "
            "{_Reward_Coin : 12} ");
}

TEST(TableRows, NewRowHasEmptyListsAndTexts) {
  // No values are given here, so the numbers are 0 only because the row class initialises them
  // itself.
  const Sample_DbRow row;
  EXPECT_TRUE(row._Inc_Stat.empty());
  EXPECT_TRUE(row._Skill_Prefabs.empty());
  EXPECT_EQ(row._PrefabName, "");
  EXPECT_EQ(row._ATK, 0);
  EXPECT_EQ(row._CRI, 0.0f);
}

}  // namespace
}  // namespace qv
