/*
 * Opens the stat sheet and the hero panel on prepared characters and compares the texts, bars and
 * hidden rows with tables of cases. The panel also acts on the record: opening it raises low level
 * caps and takes off lost equipment, and closing it or leaving the scene saves. Characters and
 * table rows are therefore set up before a panel opens, except where a case must undo what opening
 * did.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "items/EquipItemData.h"
#include "shops/CharData.h"
#include "shops/CharPassiveUI.h"
#include "shops/MyCharUI.h"
#include "tests/shops/CharFixture.h"

namespace {

using qv::CharPassiveUI;
using qv::MyCharUI;

class CharPanelTest : public shopstest::CharTest {
 protected:
  static std::string Text(const engine::Ref<engine::Label>& label) {
    return label ? label->Text() : "(none)";
  }
};

TEST_F(CharPanelTest, SheetShowsEachStatInItsFormAndHidesZeros) {
  struct Case {
    const char* row;
    std::function<void(qv::CharData&)> set;
    const char* text;  // null: the row is hidden
  };
  // An attack speed of 0.3 reads 0.5, so the display has a lower bound, yet 0 hides the row
  // instead of showing that bound. 1.25 has an exact float form and must round up to 1.3, where
  // plain %.1f formatting commonly gives 1.2. A bonus to maximum HP shows in brackets behind the
  // HP and also in a row of its own.
  const std::vector<Case> cases = {
      {"MaxLv", [](qv::CharData& c) { c._MaxLv = 0; }, nullptr},
      {"MaxLv", [](qv::CharData& c) { c._MaxLv = 1200; }, "Lv.1,200"},
      {"Lv", [](qv::CharData& c) { c._Level = 1234; }, "Lv. 1234"},
      {"ATKSpeed", [](qv::CharData& c) { c._PassiveData._ATKSpeed = 0.3f; }, "0.5"},
      {"ATKSpeed", [](qv::CharData& c) { c._PassiveData._ATKSpeed = 1.25f; }, "1.3"},
      {"ATKSpeed", [](qv::CharData& c) { c._PassiveData._ATKSpeed = 0; }, nullptr},
      {"CRI", [](qv::CharData& c) { c._PassiveData._CRI = 12.5f; }, "12.5%"},
      {"Miss", [](qv::CharData& c) { c._PassiveData._Miss = -3.0f; }, "-3.0%"},
      {"IncSkillLv", [](qv::CharData& c) { c._PassiveData._IncSkillLv = 2; }, "+ Lv.2"},
      {"BossAddDamage", [](qv::CharData& c) { c._PassiveData._BossAddDamage = 4500; }, "4,500"},
      {"HP",
       [](qv::CharData& c) {
         c._PassiveData._MaxHP = 1500;
         c._PassiveData._IncMaxHP = 200;
       },
       "1,500(+ 200)"},
      {"IncMaxHP", [](qv::CharData& c) { c._PassiveData._IncMaxHP = 200; }, "200"},
      {"HP", [](qv::CharData& c) { c._PassiveData._MaxHP = 1500; }, "1,500"},
      {"IncMaxHP", [](qv::CharData& c) { c._PassiveData._IncMaxHP = 0; }, nullptr},
  };
  engine::GameObject* made = engine::Instantiate(CharPassiveUI::kPath, uiRoot.Get());
  ASSERT_NE(made, nullptr);
  CharPassiveUI& sheet = *made->GetComponent<CharPassiveUI>();
  for (const Case& c : cases) {
    // One sheet for every case: a row hidden by one case shows again for the next.
    qv::CharData data;
    // Comes before the case's own change, so that a case can override the cap, as the first two
    // do.
    data._MaxLv = 40;
    c.set(data);
    sheet.SetCharData(data);
    engine::GameObject* row = sheet.GetChild(c.row);
    ASSERT_NE(row, nullptr) << c.row;
    EXPECT_EQ(row->ActiveSelf(), c.text != nullptr) << c.row;
    if (c.text != nullptr) {
      EXPECT_EQ(sheet.GetLabel(std::string(c.row) + "/Value")->Text(), c.text) << c.row;
    }
  }
  // An unknown row gives null, not a crash.
  EXPECT_EQ(sheet.GetLabel("NoSuchRow"), nullptr);
}

TEST_F(CharPanelTest, PowerIsSplitAtItsDecimalMark) {
  // The decimal mark stays with the whole part. A float cannot hold 123456.7 exactly, its nearest
  // value being 123456.703125, so the fraction has to be cut to one digit.
  const std::vector<std::tuple<float, std::string, std::string>> cases = {
      {1234.5f, "1234.", "5"}, {980.0f, "980.", "0"}, {123456.7f, "123456.", "7"}, {0.0f, "0.", "0"}};
  for (const auto& [power, whole, fraction] : cases) {
    const auto [w, f] = CharPassiveUI::SplitPower(power);
    EXPECT_EQ(w, whole) << power;
    EXPECT_EQ(f, fraction) << power;
  }
}

TEST_F(CharPanelTest, ExperienceLevelAndCapShowAsThePlayerReadsThem) {
  struct Case {
    int level, maxLv, exp, maxExp;
    std::string percent, current, levelText;
    float bar;
  };
  const std::string evolve = qv::MyUtil::GetLocalizeTextWithKey("Need_Evol_Lv_01");
  // The percentage is cut, not rounded: 999 of 1,000 is 99.9 and reads 99%, while the bar keeps
  // 0.999. A needed experience of 0 must read as 0% without a division by zero. At the cap the bar
  // is full whatever the experience, and the level gets its suffix at 60 but not at 40.
  const std::vector<Case> cases = {
      {5, 40, 250, 1000, "25%", "(250/1,000)", "5", 0.25f},
      {5, 40, 999, 1000, "99%", "(999/1,000)", "5", 0.999f},
      {5, 40, 0, 0, "0%", "(0/0)", "5", 0.0f},
      {40, 40, 300, 1000, "Max", evolve, "40", 1.0f},
      {59, 60, 10, 1000, "1%", "(10/1,000)", "59", 0.01f},
      {60, 60, 10, 1000, "Max", evolve, "60[8a8a8a](Max)", 1.0f},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so the row has its own values again before the next case
    // edits it.
    shopstest::RowEdits<qv::Char_DbRow> edits;
    auto character = OnlyChar(c.level, c.maxLv, c.exp);
    // The row's key is made of the base code and the level, such as Char_01_Lv5, so the level has
    // to be set first.
    edits.Edit(qv::TableRegistry::_Char_DB->GetRow(character->GetCharDBCode()))._MaxExp = c.maxExp;
    MyCharUI* panel = OpenScreen<MyCharUI>(MyCharUI::kPath);
    ASSERT_NE(panel, nullptr);
    // The stat refresh zeroes experience at the cap; the panel reads what the record holds.
    character->_Exp = c.exp;
    panel->ReloadMyCharUI();
    EXPECT_EQ(Text(panel->_ExpPercentLabel), c.percent) << c.level;
    EXPECT_EQ(Text(panel->_CurrentExp), c.current) << c.level;
    EXPECT_EQ(Text(panel->_LevelLabel), c.levelText) << c.level;
    EXPECT_NEAR(panel->_ExpProgress->Value(), c.bar, 1e-4) << c.level;
    panel->Close();
    RunFrames(1);
  }
}

TEST_F(CharPanelTest, PlayTimeReadsHoursAndMinutes) {
  const std::string hour = qv::MyUtil::GetLocalizeTextWithKey("Hour_01");
  const std::string minute = qv::MyUtil::GetLocalizeTextWithKey("Min_01");
  // Minutes are split by 60: 125 is 2 hours and 5 minutes, and 600000 is 10,000 hours with
  // grouping. Text that is not wholly a number counts as 0, so "12x" does not read as 12 minutes.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"125", "2" + hour + " 5" + minute},
      {"59", "0" + hour + " 59" + minute},
      {"600000", "10,000" + hour + " 0" + minute},
      {"12x", "0" + hour + " 0" + minute},
      {"", "0" + hour + " 0" + minute},
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(MyCharUI::PlayTimeText(stored), shown) << stored;
}

TEST_F(CharPanelTest, OpeningRaisesEveryCapAndClosingOrLeavingSaves) {
  const int cap = qv::MyUtil::GetConfigDB()->_Default_CharMaxLv;
  OnlyChar(3, 0);
  qv::MyUtil::AddNewChar("Char_02");
  Record()._CharList[1]->_MaxLv = 0;
  // The clone has a cap of its own; pushing the same pointer again would make both entries one
  // hero, and the cap set below would apply to both.
  Record()._CharList.push_back(Record()._CharList[1]->Clone());
  Record()._CharList[2]->_MaxLv = cap + 5;
  Record()._PlayTime = "125";
  MyCharUI* panel = OpenScreen<MyCharUI>(MyCharUI::kPath);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Record()._CharList[0]->_MaxLv, cap);
  EXPECT_EQ(Record()._CharList[1]->_MaxLv, cap);
  // A cap above the default is kept, so opening the panel never undoes an evolution.
  EXPECT_EQ(Record()._CharList[2]->_MaxLv, cap + 5);
  EXPECT_EQ(Text(panel->_NickLabel), Record()._Nick);
  EXPECT_EQ(panel->_CharPos->GetTransform().ChildCount(), 1) << "the model";
  EXPECT_EQ(panel->_CharStatUI->GetTransform().ChildCount(), 1) << "the sheet";
  // Opening changes the record in memory only; the save comes with closing.
  EXPECT_FALSE(AnythingSaved());
  panel->Close();
  RunFrames(1);
  ASSERT_TRUE(AnythingSaved());
  EXPECT_EQ(Saved()._CharList.at(1)->_MaxLv, cap);

  // Changed after the first save, so this amount can reach the saved record only through the save
  // made on leaving the scene.
  Record()._Coin = 777;
  ASSERT_NE(OpenScreen<MyCharUI>(MyCharUI::kPath), nullptr);
  LoadSceneNow("LobbyScene");
  RunFrames(1);
  EXPECT_EQ(Saved()._Coin, 777);
}

TEST_F(CharPanelTest, AWornPieceGoneFromTheInventoryComesOffAndClosesThePanel) {
  auto character = OnlyChar(3, 40);
  auto worn = std::make_shared<qv::EquipItemData>();
  // No inventory entry is added with this id, so the hero wears a piece the player does not have.
  worn->_UniqueId = 4242;
  character->_Equip_Item.push_back(worn);
  // Made directly because the panel closes itself within these frames, and OpenScreen would read
  // it afterwards.
  ASSERT_NE(engine::Instantiate(MyCharUI::kPath, uiRoot.Get()), nullptr);
  RunFrames(2);
  EXPECT_TRUE(character->_Equip_Item.empty());
  EXPECT_TRUE(uiRoot->GetComponentsInChildren<MyCharUI>().empty());
  EXPECT_TRUE(AnythingSaved());
}

}  // namespace
