/*
 * Tests the pickup a dead monster leaves: which item it draws, who may take it, how long it lies
 * there, and what happens when there is no room or nothing to draw. Drop() makes a real StageItem
 * from its template, and Stand() holds a unit on it frame by frame, so touching runs through the
 * engine. The drop list and its weights sit in MainSceneMgr::_StageData and are set before Drop().
 * Results are read from the inventory, _GetItemList, the achievements and the main UI's log lines.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/MainUIMgr.h"
#include "battle/MyCharType.h"
#include "battle/Unit.h"
#include "battle/UnitParts.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/log/LogCapture.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Label.h"
#include "items/FindItemUI.h"
#include "items/ItemData.h"
#include "meta/MyAchievementData.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "stages/StageItem.h"
#include "tests/stages/ClearScreensFixture.h"

namespace qv {

namespace {

class StageItemTest : public ClearScreensTest {
 protected:
  void SetUp() override {
    ClearScreensTest::SetUp();
    MainSceneMgr::_StageData->_DropItemList = {"Item_000030"};
    // A single code with a positive weight makes the draw certain, so tests can expect
    // Item_000030.
    MainSceneMgr::_StageData->_DropItemListProbability = {1};
    MainSceneMgr::_GetItemList.clear();
    MyUtil::CheckNewAchievemnet();
  }
  // Returns -1 for an achievement that is not in the list, which keeps a missing entry apart from
  // one still at 0.
  static long long Achieved(const std::string& code) {
    for (const auto& achievement : Record()._AchievementList)
      if (achievement->_AchievementCode == code) return achievement->_CurrentValue;
    return -1;
  }
  static bool SoundPlayed(const std::string& name) {
    for (const std::string& played : MyAudioMgr::instance->_PlayingSoundList)
      if (played == name) return true;
    return false;
  }
  // A pickup dropped well away from the party, as a monster's death drops it.
  StageItem& Drop() {
    engine::GameObject* made =
        SimpleScript::MakeObjectWithParent(StageItem::kPath, MainUIMgr::Singleton->_WorldUI.Get());
    made->GetTransform().SetPosition({40, 0, 40});
    return *made->GetComponent<StageItem>();
  }
  // A unit of the shared parts and a given kind, with a Character-tagged body collider.
  Unit& Walker(MyCharType type) {
    engine::GameObject& root = UnitParts::Build("Walker", UnitPartsData{}, "Test");
    // Far from the pickup at (40, 0, 40), so contact begins only when Stand() moves the unit
    // there.
    root.GetTransform().SetPosition({-40, 0, -40});
    Unit& unit = root.AddComponent<Unit>();
    unit._Type = type;
    unit._CharData = std::make_shared<CharData>();
    unit._CharData->_HP = 100;
    return unit;
  }
  // Keeps the unit on the pickup for that many frames.
  void Stand(engine::Transform& walker, const StageItem& item, int frames) {
    for (int i = 0; i < frames; ++i) {
      // Set again before each frame, so the unit follows the pickup through its hop and cannot
      // drift off it.
      walker.SetPosition(item.GetTransform().Position());
      RunFrames(1);
    }
  }
  static int Stock(const std::string& code) {
    int count = 0;
    for (const auto& entry : Record()._Inventory)
      if (entry->_ItemData->_ItemCode == code) count += entry->_Count;
    return count;
  }
};

// With weights 1 and 3, about 1000 of the 4000 draws give A and 3000 give B, so their ratio lies
// near 3; the margin of 0.4 allows for chance. Weights of 0 and -2 take no part, and a list with
// no positive weight yields an empty code.
TEST_F(StageItemTest, TheDrawFollowsTheWeights) {
  std::map<std::string, int> drawn;
  for (int i = 0; i < 4000; ++i) ++drawn[StageItem::DrawItemCode({"A", "B", "C", "D"}, {1, 3, 0, -2})];
  EXPECT_EQ(drawn.count("C") + drawn.count("D"), 0u) << "no copy for a weight of 0 or less";
  EXPECT_NEAR(static_cast<double>(drawn["B"]) / drawn["A"], 3.0, 0.4);
  EXPECT_EQ(StageItem::DrawItemCode({"A"}, {0}), "");
}

TEST_F(StageItemTest, OnlyThePetOrTheOwnCharacterTakesItOnceItLanded) {
  struct Case {
    const char* who;
    MyCharType type;
    bool takes;
  };
  for (Case c : {Case{"hero", MyCharType::Hero, false}, Case{"monster", MyCharType::Monster, false},
                 Case{"pet", MyCharType::Pet, true}, Case{"me", MyCharType::Player, true}}) {
    SCOPED_TRACE(c.who);
    Record()._Inventory.clear();
    MainSceneMgr::_GetItemList.clear();
    StageItem& item = Drop();
    // The Ref turns empty once the object is destroyed, so it can be tested where a plain pointer
    // could not.
    engine::Ref<engine::GameObject> pickup = &item.GetGameObject();
    engine::Transform& walker =
        std::string(c.who) == "me" ? *Mgr()._MyChar.Get() : Walker(c.type).GetTransform();
    // Touched all through the hop: nothing until it has landed.
    while (!item._JumpDone) {
      EXPECT_FALSE(item._GetItem);
      Stand(walker, item, 1);
    }
    Stand(walker, item, 3);
    EXPECT_EQ(item._GetItem, c.takes);
    // A taken pickup is only switched off at this point, which is why item can still be read
    // below.
    EXPECT_EQ(pickup->ActiveSelf(), !c.takes);
    EXPECT_EQ(Stock("Item_000030"), c.takes ? 1 : 0);
    EXPECT_EQ(MainSceneMgr::_GetItemList.size(), c.takes ? 1u : 0u);
    if (c.takes) {
      EXPECT_EQ(&item._EatterUnit->GetTransform(), &walker);
      EXPECT_NE(MainUIMgr::Singleton->_EffectUI->GetComponentInChildren<FindItemUI>(true), nullptr);
      EXPECT_TRUE(SoundPlayed("GetItem"));
    }
    // Removes the pickup by hand, since an untaken one would otherwise still lie there in the next
    // case.
    engine::Destroy(pickup.Get());
    RunFrames(1);
  }
  // The pet and the own character each took one; the hero and the monster add nothing.
  EXPECT_EQ(Achieved("Achievement_02"), 2) << "one for each take of Item_000030";
  EXPECT_EQ(Achieved("Achievement_01"), 0);
}

TEST_F(StageItemTest, UntakenItBlinksAfterEightToTenSecondsAndIsGoneASecondLater) {
  StageItem& item = Drop();
  engine::Ref<engine::GameObject> pickup = &item.GetGameObject();
  // Blinking switches this inner object off and on, while the pickup's root goes only at the end.
  engine::Ref<engine::GameObject> obj = item._Obj;
  ASSERT_EQ(item._HideCount, 10);
  // Stops just short of eight seconds, the earliest moment at which blinking may begin.
  RunSeconds(7.95);
  ASSERT_TRUE(pickup);
  EXPECT_TRUE(obj->ActiveSelf());
  double firstBlink = -1;
  double gone = -1;
  // Steps one frame at a time to catch the first blink and the removal, giving up at 12 seconds. A
  // removal that never comes leaves gone at -1 and fails the last check.
  for (double t = 7.95; t < 12.0 && gone < 0; t += 1.0 / 60) {
    RunFrames(1);
    if (firstBlink < 0 && obj && !obj->ActiveSelf()) firstBlink = t;
    if (!pickup) gone = t;
  }
  ASSERT_GT(firstBlink, 0);
  // The extra 0.05 seconds are three frames of leeway on the ten-second limit.
  EXPECT_LE(firstBlink, 10.05);
  EXPECT_NEAR(gone - firstBlink, 1.0, 0.1);
}

// With no slots the pickup is still used up: it is marked as taken and hidden, yet reaches neither
// the inventory nor _GetItemList. The player only gets the localized note in the log.
TEST_F(StageItemTest, AFullInventoryLosesTheItemWithTheNote) {
  Record()._CurrentInventorySlotCount = 0;
  Record()._Inventory.clear();
  StageItem& item = Drop();
  engine::Transform& me = *Mgr()._MyChar.Get();
  while (!item._JumpDone) RunFrames(1);
  Stand(me, item, 3);
  EXPECT_TRUE(item._GetItem);
  EXPECT_FALSE(item.GetGameObject().ActiveSelf());
  EXPECT_TRUE(Record()._Inventory.empty());
  EXPECT_TRUE(MainSceneMgr::_GetItemList.empty());
  RunFrames(1);
  bool noted = false;
  for (const std::string& line : MainUIMgr::Singleton->LogLines())
    noted = noted || line.find(MyUtil::GetLocalizeTextWithKey("Err_07_01")) != std::string::npos;
  EXPECT_TRUE(noted) << ::testing::PrintToString(MainUIMgr::Singleton->LogLines());
}

// Two ways to end up without an item: no weight above zero, or a drawn code without an item row.
// In both the pickup is gone after one frame and the cause is logged.
TEST_F(StageItemTest, AListWithoutAPositiveWeightDropsNothing) {
  MainSceneMgr::_StageData->_DropItemListProbability = {0};
  engine::LogCapture capture;
  engine::Ref<engine::GameObject> pickup = &Drop().GetGameObject();
  RunFrames(1);
  EXPECT_FALSE(pickup);
  EXPECT_TRUE(capture.Contains("no positive weight"));
  MainSceneMgr::_StageData->_DropItemListProbability = {1};
  MainSceneMgr::_StageData->_DropItemList = {"Item_999999"};
  pickup = &Drop().GetGameObject();
  RunFrames(1);
  EXPECT_FALSE(pickup);
  EXPECT_TRUE(capture.Contains("Item_999999 has no item row"));
}

}  // namespace

}  // namespace qv
