/*
 * Checks how CSV text is split into records and how a file is loaded into a Sample_Db. The parser
 * deals with quotes, line breaks and line numbers; the loader also checks the header, the keys
 * with their order, and the number of cells. A mistake in this structure fails the whole load with
 * file and line, while a cell that cannot be converted is only logged. Test files go into a
 * directory of the test's own, which TearDown removes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "tables/Sample_Db.h"
#include "tables/TableCsv.h"

namespace qv {
namespace {

// Fourteen columns: the key and the 13 fields, titled without the leading underscore of the field
// names.
const std::string kHeader =
    "ID,PrefabName,Inc_Stat,ATK,DEF,HP,CRI,ATKSpeed,ATKTiming,MoveSpeed,Skill_ATK,Skill_Prefabs,"
    "Skill_Cool_Time,Reward_Coin\n";

// Builds one valid line of 14 cells, quoting the lists because they contain commas and leaving
// Skill_ATK empty. A test passes its own atk to plant a bad cell.
std::string Row(const std::string& key, const std::string& atk = "10") {
  return key + ",Mob/" + key + ",\"1,2\"," + atk + ",5,100,1.5,0.8,\"0.2,0.4\",3.5,,\"Fire, Ice\",5~8,12\n";
}

std::string AllRows() {
  std::string rows;
  // This is the key order the loader demands, and the tests below cut the text at places that
  // depend on it.
  for (const char* key : {"Slime_01", "Slime_02", "Slime_03", "Orc_01", "Orc_02", "Orc_03"}) rows += Row(key);
  return rows;
}

class SampleCsv : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process number and test name keep tests that run at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("qv_csv_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Write(const std::string& text) {
    const auto path = dir_ / "Sample.csv";
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is loaded. Binary mode keeps the line breaks as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Loads text into a table holding one old row; expects failure with file:line: and the reason.
  void ExpectFailure(const std::string& text, int line, const std::string& reason) {
    Sample_Db table;
    table.Rows.emplace_back();
    const auto path = Write(text);
    std::string error;
    EXPECT_FALSE(TableCsv::LoadTable(table, path, error));
    EXPECT_EQ(error, path.string() + ":" + std::to_string(line) + ": " + reason);
    // After a failure neither the old row nor any row read before the mistake may remain.
    EXPECT_TRUE(table.Rows.empty());
  }

  std::filesystem::path dir_;
};

TEST_F(SampleCsv, LoadsEveryRowInKeyOrder) {
  Sample_Db table;
  std::string error;
  ASSERT_TRUE(TableCsv::LoadTable(table, Write(kHeader + AllRows()), error)) << error;
  ASSERT_EQ(table.Rows.size(), 6u);
  const Sample_DbRow* row = table.GetRow("Orc_01");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->_PrefabName, "Mob/Orc_01");
  EXPECT_EQ(row->_Inc_Stat, (std::vector<int>{1, 2}));
  // The cell reads "Fire, Ice", so the space after the comma is trimmed away.
  EXPECT_EQ(row->_Skill_Prefabs, (std::vector<std::string>{"Fire", "Ice"}));
  EXPECT_TRUE(row->_Skill_ATK.empty());
}

TEST_F(SampleCsv, BadCellsLogAndStillLoad) {
  Sample_Db table;
  std::string error;
  const std::string rows = Row("Slime_01") + Row("Slime_02", "x") + Row("Slime_03") + Row("Orc_01") +
                           Row("Orc_02") + Row("Orc_03");
  engine::LogCapture capture;
  ASSERT_TRUE(TableCsv::LoadTable(table, Write(kHeader + rows), error)) << error;
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Failed To Convert _ATK string: x to int"});
  // The bad cell leaves 0 in its field, and the load still succeeds.
  EXPECT_EQ(table.Rows[1]._ATK, 0);
}

TEST_F(SampleCsv, QuotedCellsHoldCommasQuotesAndLineBreaks) {
  std::vector<TableCsv::Record> records;
  std::string error;
  // The byte order mark at the start is dropped, and a doubled quote stands for one. The literal
  // is split after the mark because the letter a would otherwise be read as part of the last hex
  // escape.
  ASSERT_TRUE(
      TableCsv::Parse("\xEF\xBB\xBF"
                      "a,\"b,c\",\"say \"\"hi\"\"\"\r\n\r\nd,\"two\nlines\",\n",
                      records, error));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].cells, (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
  EXPECT_EQ(records[1].line, 3);
  EXPECT_EQ(records[1].cells, (std::vector<std::string>{"d", "two\nlines", ""}));
  EXPECT_FALSE(TableCsv::Parse("a\n\"open,\nb\n", records, error));
  // Names the line where the quote opens, not the end of the text where the problem is noticed.
  EXPECT_EQ(error, "line 2: a quoted cell is never closed");
  EXPECT_FALSE(TableCsv::Parse("\"a\"b,c\n", records, error));
  EXPECT_EQ(error, "line 1: text after a closing quote");
}

TEST_F(SampleCsv, BadFilesFailWithFileAndLine) {
  const std::string rows = AllRows();
  // The same text occurs again in the prefab cell, but the key comes first in its row, so find
  // gives the start of the row.
  const size_t orc01 = rows.find("Orc_01,");
  const size_t orc02 = rows.find("Orc_02,");
  const std::string orc01Row = rows.substr(orc01, orc02 - orc01);

  ExpectFailure(kHeader + rows.substr(0, orc01), 5, "missing key \"Orc_01\" and 2 more");
  ExpectFailure(kHeader + rows + Row("Orc_04"), 8, "extra row with key \"Orc_04\"");
  // A known key in the wrong place and an unknown key get different messages; the next case shows
  // that a key in the wrong case counts as unknown.
  ExpectFailure(kHeader + rows.substr(0, orc01) + rows.substr(orc02), 5,
                "key \"Orc_02\" is out of order, expected \"Orc_01\"");
  ExpectFailure(kHeader + rows.substr(0, orc01) + Row("orc_01") + rows.substr(orc02), 5,
                "\"orc_01\" is no key of Sample_Db, expected \"Orc_01\"");
  ExpectFailure(kHeader + rows.substr(0, orc01) + "Orc_01,Mob,1,2\n" + rows.substr(orc02), 5,
                "row \"Orc_01\" has 4 cells, expected 14");
  // Removing the line break at the end lets ",9" continue the row as a fifteenth cell.
  ExpectFailure(
      kHeader + rows.substr(0, orc01) + orc01Row.substr(0, orc01Row.size() - 1) + ",9\n" + rows.substr(orc02),
      5, "row \"Orc_01\" has 15 cells, expected 14");
  std::string header = kHeader;
  // The first "ATK," is the title of the ATK column, at index 3 counted from 0. Only the three
  // letters are replaced and the comma stays.
  header.replace(header.find("ATK,"), 3, "Atk");
  ExpectFailure(header + rows, 1, "header column 3 is \"Atk\", expected \"ATK\"");
  ExpectFailure("ID,PrefabName\n" + rows, 1, "the header has 2 columns, expected 14");
  ExpectFailure("", 1, "no header row");
  ExpectFailure(kHeader + "Slime_01,\"unclosed\n", 2, "a quoted cell is never closed");
}

TEST_F(SampleCsv, MissingFileIsAnError) {
  Sample_Db table;
  std::string error;
  EXPECT_FALSE(TableCsv::LoadTable(table, dir_ / "Nothing.csv", error));
  // With no file to read, the message carries no line number.
  EXPECT_EQ(error, (dir_ / "Nothing.csv").string() + ": cannot open the table file of Sample_Db");
}

}  // namespace
}  // namespace qv
