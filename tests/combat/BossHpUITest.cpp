/*
 * Checks the percentage, the front and back bars and the hiding of a boss's hit-point display. The
 * bar tests enter a stage, create a boss and let ShowInfoUI hang the bar on the HUD, then write
 * hit points straight into _CharData. Such writes do not pass through a hit, so a test must call a
 * reload method before it reads the labels.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/MainUIMgr.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "combat/BossHpUI.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "shops/CharData.h"
#include "tables/Monster_Db.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

class BossBar : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    Enter(Adventure("Stage_1_2_1"));
    RunFrames(1);
  }
  // A boss as the spawner shows it, its bar on the HUD.
  Monster& Boss(const char* code = "Orc_Boss_0101") {
    const std::string prefab = TableRegistry::_Monster_DB->GetRow(code)->_PrefabName;
    engine::GameObject* object = engine::Instantiate("Mob/" + prefab, engine::Vector3{0, 0, 0});
    Monster& boss = *object->GetComponent<Monster>();
    boss.SetMobCode(1, code, MyCharType::Boss);
    // Creates the bar; Bar() dereferences _BossHpTopUI and works only after this.
    boss.ShowInfoUI("Boss");
    return boss;
  }
  static BossHpUI& Bar(Monster& boss) { return *boss._BossHpTopUI->GetComponent<BossHpUI>(); }
};

TEST_F(BossBar, PercentRoundsUpInWholeNumbers) {
  struct Case {
    std::int64_t hp, max, percent;
  };
  // 1 of 1000 is 0.1 % and shows as 1, so a living boss never reads 0, while 15 of 100 is exact
  // and must stay 15. A maximum of 0 gives 0 instead of dividing. Two billion times 100 would
  // overflow 32 bits.
  for (Case c : {Case{1, 1000, 1}, Case{15, 100, 15}, Case{999, 1000, 100}, Case{1000, 1000, 100},
                 Case{0, 1000, 0}, Case{5, 0, 0}, Case{2000000000, 2000000000, 100}})
    EXPECT_EQ(BossHpUI::Percent(c.hp, c.max), c.percent) << c.hp << "/" << c.max;
}

TEST_F(BossBar, TheBossBarFollowsItsHitsAndGoesAtZero) {
  Monster& boss = Boss();
  ASSERT_TRUE(boss._BossHpTopUI);
  EXPECT_EQ(boss._BossHpTopUI->GetTransform().Parent(), &MainUIMgr::Singleton->GetTransform());
  BossHpUI& bar = Bar(boss);
  EXPECT_FALSE(bar._NameLabel->Text().empty());
  EXPECT_EQ(bar._ProgressLabel->Text(), "100%");
  boss._CharData->_PassiveData._MaxHP = 100;
  boss._CharData->_PassiveData._IncMaxHP = 0;
  boss._CharData->_HP = 15;
  bar.ReloadHpPercent();
  EXPECT_EQ(bar._ProgressLabel->Text(), "15%");
  EXPECT_FLOAT_EQ(bar._ProgressBar->Value(), 0.15f);
  // The back bar waits 0.15 s, then closes the gap in seven steps of 0.01 s.
  EXPECT_FLOAT_EQ(bar._BackProgressBar->Value(), 1.0f);
  // The delay and the steps take 0.15 + 0.07 = 0.22 s, so the back bar is untouched at 0.1 s and
  // level with the front one at 0.3 s.
  RunSeconds(0.1);
  EXPECT_FLOAT_EQ(bar._BackProgressBar->Value(), 1.0f);
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(bar._BackProgressBar->Value(), 0.15f);
  boss._CharData->_HP = 0;
  bar.ReloadHpPercent();
  EXPECT_FALSE(bar.GetGameObject().ActiveSelf());
}

TEST_F(BossBar, TheRaidBossShowsItsLevelAndHitPoints) {
  Monster& boss = Boss();
  BossHpUI& bar = Bar(boss);
  bar.SetBossHpUI(boss, "Dragon", 7);
  boss._CharData->_PassiveData._MaxHP = 2000000;
  boss._CharData->_PassiveData._IncMaxHP = 0;
  boss._CharData->_HP = 1234567;
  // This reload writes the hit points themselves, grouped by thousands, where ReloadHpPercent
  // writes a percentage into the same label.
  bar.ReloadHpValue();
  EXPECT_EQ(bar._LvLabel->Text(), "(Lv.7)");
  EXPECT_EQ(bar._ProgressLabel->Text(), "1,234,567");
  // No maximum: 0 % and the bar goes.
  boss._CharData->_PassiveData._MaxHP = 0;
  bar.ReloadHpPercent();
  EXPECT_EQ(bar._ProgressLabel->Text(), "0%");
  EXPECT_FALSE(bar.GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace qv
