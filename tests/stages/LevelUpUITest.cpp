/*
 * Tests the two level-up screens: the one shown after a battle, which pays rewards and lists the
 * stat gains, and the page that lists the passives a hero gets by level. Open sets the hero's new
 * level, creates the first screen and hands it the levels before and after; the tests then compare
 * its texts with the character table and the record. Where exact numbers matter, a test edits a
 * copy of that table before opening the screen. In such a copy Row(n) is level n + 1, so Row(4) is
 * level 5.
 */
#include <string>
#include <vector>

#include "combat/PassiveType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/Format.h"
#include "stages/LevelUpInfoUI.h"
#include "stages/LevelUpUI.h"
#include "tables/Char_Db.h"
#include "tests/stages/ClearScreensFixture.h"
#include "tests/tables/ContentTables.h"

namespace qv {

namespace {

class LevelUp : public ClearScreensTest {
 protected:
  // The hero already has the new level when the screen opens, as after a battle. SetCharLv has to
  // come before the first frame, so the screen starts with its levels known.
  engine::GameObject& Open(int before, int after) {
    hero->_Level = after;
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(LevelUpUI::kPath, MainUI());
    made->GetComponent<LevelUpUI>()->SetCharLv(before, after);
    RunFrames(1);
    return *made;
  }
  static const Char_DbRow& Row(int level) {
    return *TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode("Char_01", level));
  }
  static engine::GameObject& Grid(engine::GameObject& screen) {
    return *screen.GetComponent<LevelUpUI>()->_AddStatGrid.Get();
  }
};

TEST_F(LevelUp, PaysTheLevelsLeftBehindOnceAndSavesAfterPaying) {
  struct Case {
    bool package;
    int factor;
  };
  // Owning "package_8" doubles both the coin and the cash reward.
  for (Case c : {Case{false, 1}, Case{true, 2}}) {
    SCOPED_TRACE(c.package);
    // Cleared for each pass, so the totals afterwards equal a single payment.
    Record()._Coin = 0;
    Record()._Cash = 0;
    Record()._EventCodeList.clear();
    if (c.package) Record()._EventCodeList.push_back("package_8");
    // Going from 5 to 7 leaves levels 5 and 6 behind, and the rewards come from those two rows.
    // The row of level 7 is not paid yet.
    const int coin = (Row(5)._LevelUpReward_Coin + Row(6)._LevelUpReward_Coin) * c.factor;
    const int cash = (Row(5)._LevelUpReward_Cash + Row(6)._LevelUpReward_Cash) * c.factor;
    engine::GameObject& screen = Open(5, 7);
    EXPECT_EQ(Text(screen, "LevelUpInfo/Before"), "Lv.5");
    EXPECT_EQ(Text(screen, "LevelUpInfo/After"), "Lv.7");
    EXPECT_EQ(Text(screen, "LevelUpInfo/Coin"), engine::Format::N0(coin));
    EXPECT_EQ(Text(screen, "LevelUpInfo/Cash"), engine::Format::N0(cash));
    EXPECT_EQ(Record()._Coin, coin);
    EXPECT_EQ(Record()._Cash, cash);
    // The stored record must already hold the coins: a save made before paying would show 0 here.
    EXPECT_EQ(Saved()._Coin, coin) << "paid inside the saved record";
    // More frames pass to show that the payment is not repeated while the screen stays open.
    RunFrames(3);
    EXPECT_EQ(Record()._Coin, coin) << "paid once";
    screen.GetComponent<LevelUpUI>()->DestroyUI();
    RunFrames(1);
  }
}

// With no level left behind, nothing is paid and the list of gains has no rows.
TEST_F(LevelUp, EqualLevelsPayNothing) {
  engine::GameObject& screen = Open(4, 4);
  EXPECT_EQ(Text(screen, "LevelUpInfo/Before"), "Lv.4");
  EXPECT_EQ(Text(screen, "LevelUpInfo/After"), "Lv.4");
  EXPECT_EQ(Record()._Coin, 0);
  EXPECT_EQ(Record()._Cash, 0);
  EXPECT_TRUE(Grid(screen).GetTransform().Children().empty());
}

TEST_F(LevelUp, ALevelPastTheTableCountsNothingWithALogLine) {
  // Cut to five rows, so of the levels 4, 5 and 6 left behind the last has no row. Levels 4 and 5
  // are still paid, and level 6 adds nothing but its log line.
  TableCopy<Char_Db> copy(*TableRegistry::_Char_DB, 5);  // levels 1 to 5 only
  engine::LogCapture capture;
  Open(4, 7);
  EXPECT_EQ(Record()._Coin, copy.Row(3)._LevelUpReward_Coin + copy.Row(4)._LevelUpReward_Coin);
  EXPECT_EQ(Record()._Cash, copy.Row(3)._LevelUpReward_Cash + copy.Row(4)._LevelUpReward_Cash);
  EXPECT_TRUE(capture.Contains("Char_01_Lv6 is not a member of the rowIds enumeration."));
}

TEST_F(LevelUp, ListsTheGainsInOrderAsWholeNumbers) {
  TableCopy<Char_Db> copy(*TableRegistry::_Char_DB);
  copy.Row(5)._GetPassive_Type = "IncMaxHP";  // level 6: never a row
  copy.Row(5)._GetPassive_Value = 10;
  copy.Row(6)._GetPassive_Type = "CRI";  // level 7
  copy.Row(6)._GetPassive_Value = 0.4f;
  // A four-digit attack value, so the final value shows its thousands separator.
  hero->_PassiveData._ATK = 1234;
  engine::GameObject& screen = Open(5, 7);
  const std::vector<std::string> names = RowTexts(Grid(screen), "Name");
  const std::vector<PassiveType> order = {PassiveType::HP, PassiveType::ATKSpeed, PassiveType::CRI,
                                          PassiveType::DEF, PassiveType::ATK};
  std::vector<std::string> expected;
  for (PassiveType type : order) expected.push_back(MyUtil::GetPassiveName(type));
  EXPECT_EQ(names, expected) << "no row for max HP bonus or move speed";
  const std::vector<std::string> gains = RowTexts(Grid(screen), "Value");
  ASSERT_EQ(gains.size(), order.size());
  // The gain is the difference between the rows of levels 7 and 5, taken once across both steps.
  EXPECT_EQ(gains[0], engine::Format::N0(copy.Row(6)._MaxHP - copy.Row(4)._MaxHP));
  EXPECT_EQ(gains[2], "0") << "a gain of 0.4 shows as a whole number";
  // Attack is the last row in the list, and its final value comes from the hero's passive data set
  // above.
  EXPECT_EQ(RowTexts(Grid(screen), "Value/FinalValue").back(), "1,234");
  EXPECT_TRUE(Shown(screen, "NewPassive"));
  EXPECT_FALSE(Shown(screen, "NoPassive"));
}

TEST_F(LevelUp, ALevelWithoutAGrantShowsNoPassive) {
  engine::GameObject& screen = Open(5, 6);
  // Confirms that the table really grants nothing at level 6; otherwise the checks below would
  // test the wrong case.
  EXPECT_TRUE(Row(6)._GetPassive_Type.empty());
  EXPECT_TRUE(Shown(screen, "NoPassive"));
  EXPECT_FALSE(Shown(screen, "NewPassive"));
}

TEST_F(LevelUp, InfoListLocksTheLevelsNotReachedAndSkipsUnknownStats) {
  TableCopy<Char_Db> copy(*TableRegistry::_Char_DB);
  // Removes the grants of every level, so the list holds only those set below. Asking whether
  // level - 1 has a next level is the same as asking whether this level exists, which ends the
  // loop at the last row.
  for (int level = 1; MyUtil::HasNextCharLevel("Char_01", level - 1); ++level)
    copy.Row(static_cast<std::size_t>(level - 1))._GetPassive_Type.clear();
  copy.Row(4)._GetPassive_Type = "ATK";  // level 5
  copy.Row(4)._GetPassive_Value = 12;
  // A grant whose name matches no stat gets no row, just a log line, so the list below has levels
  // 5 and 15 but not 8.
  copy.Row(7)._GetPassive_Type = "Luck";  // level 8: names no stat
  copy.Row(14)._GetPassive_Type = "CRI";  // level 15
  copy.Row(14)._GetPassive_Value = 2.5f;
  hero->_Level = 10;
  engine::GameObject* page = SimpleScript::MakeObjectWithParent(LevelUpInfoUI::kPath, MainUI());
  ASSERT_NE(page, nullptr);
  auto& info = *page->GetComponent<LevelUpInfoUI>();
  engine::LogCapture capture;
  // Building twice would leave four rows if the old ones were not cleared first.
  for (int shown = 0; shown < 2; ++shown) {  // rebuilt from scratch each time
    info.SetCharCode("Char_01_Lv10");
    RunFrames(1);
  }
  // The level suffix is cut off, leaving the base code used for all levels.
  EXPECT_EQ(info._CharCode, "Char_01");
  EXPECT_EQ(Text(*page, "CurrentLv"), "Lv.10");
  const engine::GameObject& list = *info._List.Get();
  EXPECT_EQ(RowTexts(list, "Level"), (std::vector<std::string>{"Lv.5", "Lv.15"}));
  EXPECT_EQ(RowTexts(list, "Title"), (std::vector<std::string>{MyUtil::GetPassiveName(PassiveType::ATK),
                                                               MyUtil::GetPassiveName(PassiveType::CRI)}));
  EXPECT_EQ(RowTexts(list, "Value"), (std::vector<std::string>{MyUtil::GetPassiveValueString("ATK", 12),
                                                               MyUtil::GetPassiveValueString("CRI", 2.5f)}));
  const std::vector<engine::Transform*>& rows = list.GetTransform().Children();
  ASSERT_EQ(rows.size(), 2u);
  // At level 10 the grant of level 5 has been reached and is open, while that of level 15 carries
  // the lock.
  EXPECT_FALSE(Shown(rows[0]->GetGameObject(), "LockIcon"));
  EXPECT_TRUE(Shown(rows[1]->GetGameObject(), "LockIcon"));
  EXPECT_EQ(capture.Count("Char_01_Lv8"), 2) << "one line each time the list is built";
}

}  // namespace

}  // namespace qv
