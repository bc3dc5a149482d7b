/*
 * Tests the screen where potions and skills are chosen before a stage, together with its item
 * picker, and the monster book. A test sets up the hero and the inventory, opens the screen, and
 * touches slots or buttons; what follows is read from the hero's equipped lists, the inventory
 * counts and the slot icons, which have to agree. An item is either equipped or in the inventory,
 * so equipping takes one unit out and taking it back puts one in. Screens change over frames, so
 * the tests run a few before they look at a new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SystemAlertUI.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "items/InventoryData.h"
#include "items/ItemIcon.h"
#include "stages/MonsterBookSlot.h"
#include "tables/Config_Db.h"
#include "tests/stages/StageListFixture.h"

namespace qv {
namespace {

class Loadout : public StageListTest {
 protected:
  EquipPotionUI* OpenLoadout() { return Open<EquipPotionUI>(EquipPotionUI::kPath); }
  // Returns all slot objects in display order, empty ones included, so an index is a position in
  // the row.
  static std::vector<engine::GameObject*> Row(const engine::Ref<engine::GameObject>& row) {
    std::vector<engine::GameObject*> slots;
    for (engine::Transform* child : row->GetTransform().Children()) slots.push_back(&child->GetGameObject());
    return slots;
  }
  // An empty slot has no icon and gives an empty string, which tests use to check that a slot was
  // cleared.
  static std::string IconCode(engine::GameObject* slot) {
    ItemIcon* icon = slot->GetComponentInChildren<ItemIcon>();
    return icon != nullptr ? icon->GetItemCode() : std::string();
  }
  static int Held(const std::string& code) { return MyUtil::GetItemCountFromInventory(code); }
  // Must return void because ASSERT_NE leaves the function with a plain return. That ends only
  // this helper, and the calling test goes on.
  void Answer(bool confirm) {
    SystemAlertUI* dialog = Shown<SystemAlertUI>();
    ASSERT_NE(dialog, nullptr);
    if (confirm) {
      dialog->TouchDone();
    } else {
      dialog->TouchCancle();
    }
    RunFrames(2);
  }
  std::string DialogText() {
    SystemAlertUI* dialog = Shown<SystemAlertUI>();
    return dialog != nullptr ? dialog->_Text->Text() : std::string();
  }
};

TEST_F(Loadout, NoPetRunsThenNoPotionsAskBeforeTheStageList) {
  // No pet time left, and no potions equipped either, so both questions are due.
  Record().freePetValue = 0;
  EquipPotionUI* screen = OpenLoadout();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->_AdventureEnter->ActiveSelf());
  EXPECT_FALSE(screen->_DungeonEnter->ActiveSelf());
  screen->StartStory();
  EXPECT_EQ(DialogText(), Text("Empty_Pet_01"));
  // Declining keeps the loadout open. The next start goes on to the potion question without asking
  // about the pet again.
  Answer(false);
  EXPECT_NE(Shown<EquipPotionUI>(), nullptr);
  screen->StartStory();
  EXPECT_EQ(DialogText(), Text("NoPotion_Alert_01"));
  // Confirming lets the start go through: the loadout closes and the stage list opens.
  Answer(true);
  EXPECT_EQ(Shown<EquipPotionUI>(), nullptr);
  EXPECT_NE(Shown<StageListUI>(), nullptr);
}

TEST_F(Loadout, TakingBackTheSecondSkillReturnsOneUnitAndMovesTheRestUp) {
  hero->_SkillSlot = 2;
  hero->_Equip_Skill = {"Item_000050", "Item_000051"};
  EquipPotionUI* screen = OpenLoadout();
  ASSERT_NE(screen, nullptr);
  // Carried skills show at once.
  const std::vector<engine::GameObject*> slots = Row(screen->_SkillPotionGrid);
  ASSERT_GE(slots.size(), 2u);
  EXPECT_EQ(IconCode(slots[0]), "Item_000050");
  EXPECT_EQ(IconCode(slots[1]), "Item_000051");
  EXPECT_EQ(screen->_SkillCountLabel->Text(), "2");
  // Touching a filled slot takes the item back. The same slot objects are read afterwards, so the
  // row is refreshed in place.
  screen->TouchPotionSlot(slots[1]);
  RunFrames(1);
  EXPECT_EQ(Held("Item_000051"), 1);
  EXPECT_EQ(hero->_Equip_Skill, std::vector<std::string>{"Item_000050"});
  EXPECT_EQ(IconCode(slots[0]), "Item_000050");
  EXPECT_EQ(IconCode(slots[1]), "");
  EXPECT_EQ(screen->_SkillCountLabel->Text(), "1");
}

TEST_F(Loadout, AFullInventoryKeepsThePotionEquipped) {
  hero->_Equip_Potion = {"Item_000001"};
  // With no inventory slots the potion has nowhere to go. It has to stay equipped, or the unit
  // would be lost.
  Record()._CurrentInventorySlotCount = 0;
  EquipPotionUI* screen = OpenLoadout();
  ASSERT_NE(screen, nullptr);
  screen->TouchPotionSlot(Row(screen->_HpPotionGrid)[0]);
  EXPECT_TRUE(Alerted("NoInven_01")) << ::testing::PrintToString(Alerts());
  EXPECT_EQ(hero->_Equip_Potion, std::vector<std::string>{"Item_000001"});
}

TEST_F(Loadout, AnEmptySlotListsItsKindAndEquippingFillsIt) {
  UserMgr::Singleton->AddItemToInventory("Item_000001", 3);
  EquipPotionUI* screen = OpenLoadout();
  ASSERT_NE(screen, nullptr);
  const std::vector<engine::GameObject*> slots = Row(screen->_HpPotionGrid);
  // The row always offers the configured maximum of slots, filled or not.
  ASSERT_EQ(static_cast<int>(slots.size()), MyUtil::GetConfigDB()->_MaxEquipHpPotionCount);
  // An empty slot opens the picker for its own kind of item instead of taking something back.
  screen->TouchPotionSlot(slots[0]);
  RunFrames(1);
  ItemListUI* picker = screen->_ItemListUI.Get();
  ASSERT_TRUE(picker->GetGameObject().ActiveSelf());
  EXPECT_EQ(picker->_TitleLabel->Text(), Text("HpPotionTitle"));
  EXPECT_FALSE(picker->_NoItemLabel->ActiveSelf());
  engine::Transform* first = picker->_ItemGrid->GetTransform().GetChild(0);
  ASSERT_NE(first, nullptr);
  // Touching an icon only selects it and opens its details; the item is equipped by the separate
  // EquipItem call.
  picker->TouchItemIcon(&first->GetGameObject());
  EXPECT_TRUE(picker->_DetailUI->ActiveSelf());
  picker->EquipItem();
  RunFrames(1);
  EXPECT_FALSE(picker->GetGameObject().ActiveSelf());
  EXPECT_EQ(hero->_Equip_Potion, std::vector<std::string>{"Item_000001"});
  // One of the three units moved to the hero.
  EXPECT_EQ(Held("Item_000001"), 2);
  EXPECT_EQ(IconCode(slots[0]), "Item_000001");
}

TEST_F(Loadout, APickerWithoutItemsShowsOnlyItsNoteAndADisabledEquipButton) {
  EquipPotionUI* screen = OpenLoadout();
  ASSERT_NE(screen, nullptr);
  ItemListUI* picker = screen->_ItemListUI.Get();
  // The picker is opened directly, without a slot, and the inventory holds no potion to list.
  picker->GetGameObject().SetActive(true);
  picker->ShowItemList(MyItemType::HpPotion);
  EXPECT_TRUE(picker->_NoItemLabel->ActiveSelf());
  EXPECT_EQ(picker->_ItemGrid->GetTransform().ChildCount(), 0);
  EXPECT_FALSE(picker->_Btn[0]->GetComponent<engine::Button>()->IsEnabled());
}

TEST_F(Loadout, TheHeroArrowsStopAtBothEnds) {
  // A second hero gives the arrows exactly one step: index 0 is the left end and index 1 the
  // right.
  Owned("Char_02", 1, {"Char_02_0"});
  EquipPotionUI* screen = OpenLoadout();
  ASSERT_NE(screen, nullptr);
  // The arrows are told apart by the name of the object passed in, so a bare object named "L" or
  // "R" is enough.
  engine::GameObject& left = engine::GameObject::Create("L");
  screen->TouchChangeCharBtn(&left);
  EXPECT_TRUE(Alerted("EquipPotion_01"));
  EXPECT_EQ(Shown<EquipPotionUI>(), screen);
  engine::GameObject& right = engine::GameObject::Create("R");
  screen->TouchChangeCharBtn(&right);
  RunFrames(2);
  // Changing the hero opens a new screen in place of the old one, so the test goes on with this
  // pointer and leaves `screen` alone.
  EquipPotionUI* next = Shown<EquipPotionUI>();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, screen);
  EXPECT_EQ(next->GetCharIndex(), 1);
  // The record's current hero stays: the arrows only choose whose potions are edited.
  EXPECT_EQ(Record()._CurrentCharIndex, 0);
  next->TouchChangeCharBtn(&right);
  EXPECT_TRUE(Alerted("EquipPotion_02"));
  EXPECT_EQ(next->GetCharIndex(), 1);
}

TEST_F(Loadout, TheFreePetRefillIsSavedAtOnce) {
  Record().freePetValue = 0;
  EquipPotionUI::RefillFreePet();
  EXPECT_EQ(Record().freePetValue, MyUtil::GetConfigDB()->_Free_Pet_MaxValue);
  ASSERT_TRUE(AnythingSaved());
}

TEST_F(StageListTest, TheBookListsMonstersInOrderAndEachOfTheirStagesOnce) {
  // The order of this list decides the order and the numbers of the slots.
  Record()._MonsterBookList = {"Slime_01", "Bat_01"};
  MonsterBookUI* book = Open<MonsterBookUI>(MonsterBookUI::kPath);
  ASSERT_NE(book, nullptr);
  EXPECT_FALSE(book->_NoSlot->ActiveSelf());
  std::vector<MonsterBookSlot*> slots = book->GetComponentsInChildren<MonsterBookSlot>();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0]->_NumLabel->Text(), "1.");
  EXPECT_EQ(slots[1]->_MonsterPrefabName, "Bat_01");
  slots[0]->TouchBtn();
  const std::vector<std::string> stages = MyUtil::GetMonsterBookStageList("Slime_01");
  // The waiting time grows with the number of stages, as the rows are not all there at once; the
  // loading sign must be gone by the end.
  RunFrames(static_cast<int>(stages.size()) + 2);
  EXPECT_FALSE(book->_Loading->ActiveSelf());
  engine::Transform* grid = book->_DetailUI->GetTransform().Find("UI/List/Grid");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->ChildCount(), static_cast<int>(stages.size()));
  // The slime lives in several maps of 1-1: the stage is listed once.
  const auto* code = grid->GetChild(0)->Find("StageCode")->GetGameObject().GetComponent<engine::Label>();
  EXPECT_EQ(code->Text(), "Stage 1-1");
  int firstStageRows = 0;
  // Counts the rows with this text, since a look at the first row alone would miss a repeated one
  // further down.
  for (engine::Transform* row : grid->Children())
    firstStageRows +=
        row->Find("StageCode")->GetGameObject().GetComponent<engine::Label>()->Text() == "Stage 1-1";
  EXPECT_EQ(firstStageRows, 1);
}

TEST_F(StageListTest, AnEmptyBookShowsOnlyItsNote) {
  MonsterBookUI* book = Open<MonsterBookUI>(MonsterBookUI::kPath);
  ASSERT_NE(book, nullptr);
  EXPECT_TRUE(book->_NoSlot->ActiveSelf());
  EXPECT_TRUE(book->GetComponentsInChildren<MonsterBookSlot>().empty());
}

}  // namespace
}  // namespace qv
