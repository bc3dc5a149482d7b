/*
 * Drives the farm screens in a live scene: the seed menu's counter, price and market factor, the
 * look of a field, and the exit to the lobby. The fixture loads English text, creates a UI root
 * and registers it as the lobby's main UI before any menu is made. Menu tests go through Menu(),
 * which points the menu at a row owned by the fixture; they then set fields directly, call one
 * method and read the result from a field or a label found by path. The field and exit tests build
 * their objects by hand and use no menu.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/BodyCollider.h"
#include "battle/Unit.h"
#include "core/FIFO.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/object/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "meta/FarmMgrUI.h"
#include "meta/FarmObj.h"
#include "meta/FarmPotal.h"
#include "online/LobbyMainUI.h"
#include "tables/Farm_Db.h"
#include "tests/battle/BattleRecord.h"

namespace qv {
namespace {

class Farm : public BattleRecordTest {
 protected:
  void SetUp() override {
    BattleRecordTest::SetUp();
    engine::Localization::Load(std::filesystem::path(std::getenv("QV_DATA_DIR")) / "loc");
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    FarmMgrUI::RegisterTemplates();
    // Named() searches from this exact object name, so the two strings must change together.
    ui_ = &engine::UiRoot::Create("UI Root").GetGameObject();
    MyUtil::RegisterMainUI(MyUtil::MainUIOwner::LobbyMainUI,
                           [this]() -> std::optional<engine::GameObject*> { return ui_.Get(); });
  }
  void TearDown() override {
    ui_.Reset();
    BattleRecordTest::TearDown();
  }
  // The menu on a copy of the first level's row, so a test may change it.
  FarmMgrUI& Menu() {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(FarmMgrUI::kPath, ui_.Get());
    EXPECT_NE(made, nullptr);
    FarmMgrUI& menu = *made->GetComponent<FarmMgrUI>();
    EXPECT_NE(menu._FarmDB, nullptr);
    // The row is copied before the menu's pointer moves to the copy. Edits to row_ then reach the
    // menu while the shared table stays as loaded for the other tests. The copy lives in the
    // fixture, so the menu must not be used after the test ends.
    row_ = *menu._FarmDB;
    menu._FarmDB = &row_;
    return menu;
  }
  static engine::GameObject* Named(const char* name) {
    return engine::GameObject::Find(std::string("UI Root/FarmMgrUI(Clone)/UI/Seeds/") + name);
  }
  static std::string Price() { return Named("StartCost")->GetComponent<engine::Label>()->Text(); }

  engine::Ref<engine::GameObject> ui_;
  Farm_DbRow row_;
};

TEST_F(Farm, TheMenuReadsTheFirstLevelAndItsSeedPrice) {
  FarmMgrUI& menu = Menu();
  // The cost is compared before a frame has run, so it must be set while the menu is being made.
  // _MaxLv is checked only after the first frame.
  EXPECT_EQ(menu._SeedCost, TableRegistry::_Farm_DB->GetRow("Farm_Lv1")->_Seed_Cost);
  RunFrames(1);
  EXPECT_EQ(menu._MaxLv, 10);
  engine::Transform* levelUp = menu.GetTransform().Find("UI/LevelUpBtn");
  ASSERT_NE(levelUp, nullptr);
  EXPECT_FALSE(levelUp->GetGameObject().ActiveSelf());
}

TEST_F(Farm, TheSeedCounterStepsUpByFiveDownByOneWithinItsLimit) {
  FarmMgrUI& menu = Menu();
  // Twelve is not a whole number of steps of five, so a step up from 10 has to stop at the limit
  // instead of reaching 15.
  row_._Seed_Count = 12;
  engine::GameObject& other = engine::GameObject::Create("Other");
  struct Case {
    int from;
    const char* button;
    int to;
  };
  // From 1, Up gives 1 + 5 = 6 and Down stays at 1, the lower bound. Max and Min jump to 12 and 1
  // from wherever the counter stands, and an object that is none of the four buttons leaves 7
  // alone.
  const Case cases[] = {{10, "Up", 12}, {1, "Up", 6},  {1, "Down", 1}, {5, "Down", 4},
                        {3, "Max", 12}, {9, "Min", 1}, {7, nullptr, 7}};
  for (const Case& c : cases) {
    menu._SeedCount = c.from;
    menu.ChangeSeedCount(c.button ? Named(c.button) : &other);
    EXPECT_EQ(menu._SeedCount, c.to) << c.from << " " << (c.button ? c.button : "other");
    EXPECT_EQ(Named("SeedCount")->GetComponent<engine::Label>()->Text(), std::to_string(c.to));
  }
}

TEST_F(Farm, ThePriceTurnsRedOnlyWhenTheCoinsAreBelowIt) {
  FarmMgrUI& menu = Menu();
  menu._SeedCost = 500;
  menu._SeedCount = 4;
  // The price is 500 x 4 = 2,000. One coin less puts the red colour tag in front, while exactly
  // 2,000 coins are enough and stay plain.
  const std::pair<long long, std::string> cases[] = {
      {1999, "[FF3333]2,000"}, {2000, "2,000"}, {5000, "2,000"}};
  for (const auto& [coins, shown] : cases) {
    Record()._Coin = coins;
    menu.ShowPlantCost();
    EXPECT_EQ(Price(), shown) << coins;
  }
}

TEST_F(Farm, TheMarketFactorIsHeldWithinThirtyAndReadsZeroWhenUnreadable) {
  FarmMgrUI& menu = Menu();
  // With a single entry of 1.0 the expected result is the parsed change itself, held between -30
  // and 30.
  row_._Coin_Value = {1.0f};
  // The key may be the last one in the text, with no comma after its number. A number that is only
  // partly readable, such as 4x0, must give 0 and not 4.
  const std::pair<const char*, float> cases[] = {{R"({"cspa_change_24h_pct":40,"x":1})", 30.0f},
                                                 {R"({"cspa_change_24h_pct":-40,"x":1})", -30.0f},
                                                 {R"({"cspa_change_24h_pct":12.5,"x":1})", 12.5f},
                                                 {R"({"cspa_change_24h_pct":7})", 7.0f},
                                                 {R"({"other":40,"x":1})", 0.0f},
                                                 {R"({"cspa_change_24h_pct":abc,"x":1})", 0.0f},
                                                 {R"({"cspa_change_24h_pct":4x0,"x":1})", 0.0f}};
  for (const auto& [text, expected] : cases) EXPECT_FLOAT_EQ(menu.GetPercent(text), expected) << text;
  // Without any entry the result is 0, even though the same text gave 30 above.
  row_._Coin_Value.clear();
  EXPECT_FLOAT_EQ(menu.GetPercent(R"({"cspa_change_24h_pct":40,"x":1})"), 0.0f);
}

TEST_F(Farm, AFieldShowsItsLevelsLookAndTheFirstPlants) {
  engine::GameObject& root = engine::GameObject::Create("Field");
  FarmObj& field = root.AddComponent<FarmObj>();
  field._FarmObj = &engine::GameObject::Create("Farm", &root);
  field._NoFarmObj = &engine::GameObject::Create("NoFarm", &root);
  for (int lv = 0; lv < 2; ++lv) {
    MyFarmObjData data;
    data._LevelObj = &engine::GameObject::Create("Lv" + std::to_string(lv), field._FarmObj.Get());
    for (int p = 0; p < 3; ++p)
      data._PlantObj.emplace_back(
          &engine::GameObject::Create("Plant" + std::to_string(p), data._LevelObj.Get()));
    field._MyFarmObjData.push_back(data);
  }
  // Gives the level object's flag first, then one flag for each of its three plants.
  const auto shown = [&](int lv) {
    std::vector<bool> s{field._MyFarmObjData[static_cast<std::size_t>(lv)]._LevelObj->ActiveSelf()};
    for (const auto& plant : field._MyFarmObjData[static_cast<std::size_t>(lv)]._PlantObj)
      s.push_back(plant->ActiveSelf());
    return s;
  };
  // There are two looks. Level 0 shows the first one, while levels 2 and 9 both show the last, so
  // a level past the end still has a look. Each call must also hide the look shown before it.
  field.ShowFarm(0, 2);
  EXPECT_EQ(shown(0), (std::vector<bool>{true, true, true, false}));
  EXPECT_FALSE(field._MyFarmObjData[1]._LevelObj->ActiveSelf());
  field.ShowFarm(2, 0);
  EXPECT_EQ(shown(1), (std::vector<bool>{true, false, false, false}));
  EXPECT_FALSE(field._MyFarmObjData[0]._LevelObj->ActiveSelf());
  field.ShowFarm(9, 3);
  EXPECT_EQ(shown(1), (std::vector<bool>{true, true, true, true}));
  EXPECT_TRUE(field._FarmObj->ActiveSelf());
  EXPECT_FALSE(field._NoFarmObj->ActiveSelf());
  field.ShowNoFarm();
  EXPECT_FALSE(field._FarmObj->ActiveSelf());
  EXPECT_TRUE(field._NoFarmObj->ActiveSelf());
}

TEST_F(Farm, TheExitFiresOnlyAfterTheCharacterLeftItOnce) {
  // The flag is static and the exit sets it, so its old value is put back at the end.
  const bool fadeIn = LobbyMainUI::_FadeIn;
  FIFO::RegisterTemplates();
  // An empty builder lets the scene change complete without building a real lobby.
  engine::SceneManager::Register("LobbyScene", [](engine::Scene&) {});
  engine::GameObject& door = engine::GameObject::Create("FarmPotal");
  FarmPotal& exit = door.AddComponent<FarmPotal>();
  engine::GameObject& walker = engine::GameObject::Create("Walker");
  Unit& unit = walker.AddComponent<Unit>();
  engine::GameObject& body = engine::GameObject::Create("Collider", &walker);
  engine::SphereCollider& collider = body.AddComponent<engine::SphereCollider>();
  // The trigger receives only a collider; this component links that collider to the unit to be
  // frozen.
  body.AddComponent<BodyCollider>()._Unit = &unit;
  RunFrames(1);

  // No exit has happened yet, so this entry must be ignored. The wait of 1.5 seconds is longer
  // than the 1.2 that suffice for the scene change below, so a late reaction would show.
  exit.OnTriggerEnter(collider);
  RunSeconds(1.5);
  EXPECT_FALSE(unit._Freeze);
  EXPECT_NE(engine::SceneManager::GetActiveScene().Name(), "LobbyScene");
  exit.OnTriggerExit(collider);
  EXPECT_TRUE(exit._isExitMode);
  // The same call now counts, because leaving set _isExitMode. The unit freezes at once and the
  // scene changes later.
  exit.OnTriggerEnter(collider);
  EXPECT_TRUE(unit._Freeze);
  RunSeconds(1.2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "LobbyScene");
  EXPECT_TRUE(LobbyMainUI::_FadeIn);
  LobbyMainUI::_FadeIn = fadeIn;
}

}  // namespace
}  // namespace qv
