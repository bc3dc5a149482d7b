/*
 * Checks the text tables read from CSV files, where each row gives a key and one text per language
 * and a lookup returns the cell for the current language. The tests write small files into a
 * folder below the save directory, load it, and compare the texts and the logged complaints. One
 * test covers the choice of language without files, and the last reads the project's own data
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"

using engine::Localization;

namespace {

class Texts : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder = Harness().SaveDir() / "loc";
    std::filesystem::create_directories(folder);
  }
  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the line ends inside quoted cells as written. The temporary stream closes
    // at the end of the statement, so the file is complete before it is loaded.
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  std::filesystem::path folder;
};

TEST_F(Texts, TextsInTheCurrentLanguageWithQuotedCellsAndTheEmptyTextForMissingOnes) {
  // The language columns stand in the opposite order to the other file, so they have to be found
  // by header name. A doubled quote inside a quoted cell stands for one quote.
  Write("b_battle.csv",
        "key,en,ko\n"
        "# battle texts\n"
        "Boss_01,Boss!,보스!\n"
        "\n"
        "\"Story/Stage_1_1_1\",\"Line one,\nline \"\"two\"\"\",\"첫 줄\r\n둘째 줄\"\r\n"
        "EnOnly_01,Only English,\n"
        "Short_01,Short\n");
  // The byte order mark must not become part of the first header cell. This file is written second
  // but sorts first, so its Boss_01 wins.
  Write("a_core.csv", "\xEF\xBB\xBFkey,ko,en\nBoss_01,먼저,First\nTitle_01,시작,Start\n");
  Write("notes.txt", "key,ko,en\nIgnored_01,x,y\n");
  Localization::Load(folder);
  Localization::SetLanguage("English");
  EXPECT_EQ(Localization::Get("Title_01"), "Start");
  EXPECT_EQ(Localization::Get("Story/Stage_1_1_1"), "Line one,\nline \"two\"");
  EXPECT_EQ(Localization::Get("Boss_01"), "First");  // the first file wins
  EXPECT_TRUE(Logs().Contains("key Boss_01 is already given at a_core.csv:2"));
  // The row ends after its en cell, so the ko text of this key is empty further down.
  EXPECT_EQ(Localization::Get("Short_01"), "Short");
  EXPECT_EQ(Localization::Get("Ignored_01"), "");
  EXPECT_EQ(Localization::Get("Nope_01"), "");
  EXPECT_FALSE(Localization::Has("Nope_01"));

  Localization::SetLanguage("Korean");
  EXPECT_EQ(Localization::Get("Title_01"), "시작");
  EXPECT_EQ(Localization::Get("Story/Stage_1_1_1"), "첫 줄\r\n둘째 줄");
  EXPECT_EQ(Localization::Get("EnOnly_01"), "");  // no falling back to another language
  EXPECT_EQ(Localization::Get("Short_01"), "");
  // Keys come in file order, then row order, and the repeated Boss_01 is listed once.
  EXPECT_EQ(Localization::Keys(),
            (std::vector<std::string>{"Boss_01", "Title_01", "Story/Stage_1_1_1", "EnOnly_01", "Short_01"}));
}

TEST_F(Texts, LanguageStartsFromTheSystemAndOnlyKnownNamesChangeIt) {
  engine::Device::SetLanguage(engine::SystemLanguage::Korean);
  EXPECT_EQ(Localization::Language(), "Korean");
  int changes = 0;
  Localization::LanguageChanged().Add([&] { ++changes; });
  Localization::SetLanguage("English");
  // Setting the language that is already current raises no event.
  Localization::SetLanguage("English");
  EXPECT_EQ(changes, 1);
  Localization::SetLanguage("EN");
  EXPECT_EQ(Localization::Language(), "English");
  EXPECT_TRUE(Logs().Contains("unknown language EN"));

  // Drops the chosen language, so the next read asks the device again. Japanese is not among the
  // known languages and gives English.
  Localization::Reset();
  engine::Device::SetLanguage(engine::SystemLanguage::Japanese);
  EXPECT_EQ(Localization::Language(), "English");
}

TEST_F(Texts, BrokenFilesKeepWhatWasReadAndSayWhere) {
  Write("a.csv", "key,ko,en\nGood_01,좋다,Good\nBad_01,\"never closed,x\n");
  Write("b.csv", "name,ko,en\nOther_01,a,b\n");
  Localization::Load(folder);
  Localization::SetLanguage("English");
  EXPECT_EQ(Localization::Get("Good_01"), "Good");
  EXPECT_EQ(Localization::Get("Bad_01"), "");
  EXPECT_TRUE(Logs().Contains("a quote opened on line 3 is never closed"));
  EXPECT_TRUE(Logs().Contains("the first row must begin with \"key\""));
  EXPECT_EQ(Localization::Get("Other_01"), "");
}

TEST_F(Texts, ShippedTextsLoadFromTheDataFolderWithoutErrors) {
  engine::Settings::SetDataDir(std::filesystem::path(QV_SOURCE_DIR) / "data");
  Logs().Clear();
  // The key does not matter: the lookup is there to make the texts load.
  Localization::Get("Anything");
  EXPECT_TRUE(Logs().Texts(engine::LogLevel::Error).empty());
  EXPECT_TRUE(Logs().Texts(engine::LogLevel::Warning).empty());
}

}  // namespace
