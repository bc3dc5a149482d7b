/*
 * Runs the inventory rules in MyUtil against a player record held in memory: sorting, equipping,
 * destroying, lookups and the texts shown for stats. Each test stocks entries straight into the
 * record, calls a static MyUtil function and then reads the same record again, since the functions
 * work on that shared state and take heroes by index or items by unique id. Expected localised
 * texts are built with the same lookup function the code uses, so the tests hold in whatever
 * language is loaded. Several cases depend on rows of the shipped tables, such as the level and
 * stat range of Weapon_000012.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/AdditivePassive.h"
#include "combat/PassiveType.h"
#include "core/MyUtil.h"
#include "engine/object/GameObject.h"
#include "items/AdditivePassiveInfo.h"
#include "items/EquipItemData.h"
#include "items/ItemIcon.h"
#include "items/MyItemType.h"
#include "meta/MyAchievementData.h"
#include "tests/core/OwnerFixture.h"

namespace {

using qv::ItemData;
using qv::MyItemType;
using qv::MyUtil;

class ItemRulesTest : public coretest::OwnerTest {
 protected:
  // An entry of a made item (stats rolled at `point`) under a fresh unique id.
  std::shared_ptr<qv::InventoryData> Stock(const std::string& code, int count = 1, float point = 0.5f) {
    auto entry = std::make_shared<qv::InventoryData>();
    // The item is built from its code, so the code has to be one that MakeNewItemData knows; tests
    // that want an odd code rename the item afterwards.
    entry->_ItemData = MyUtil::MakeNewItemData(code, point);
    entry->_Count = count;
    entry->_UniqueId = nextId_++;
    // The record and the caller hold the same entry, so a test can still change level, stats or
    // code after stocking.
    Record()._Inventory.push_back(entry);
    return entry;
  }
  std::shared_ptr<qv::CharData> Hero() {
    auto hero = AddChar(1, 40);
    // Two skill slots, so a third skill meets a full list.
    hero->_SkillSlot = 2;
    return hero;
  }
  // Joins code and level, as in "Weapon_000012@5", so that one vector comparison covers both which
  // items are present and their order.
  static std::vector<std::string> Codes(const std::vector<std::shared_ptr<qv::InventoryData>>& entries) {
    std::vector<std::string> codes;
    for (const auto& e : entries)
      codes.push_back(e->_ItemData->_ItemCode + "@" + std::to_string(e->_ItemData->_Level));
    return codes;
  }
  // Ids count up from 500 in every test, so literals such as 0, 777, 999 and 424242 name no entry.
  int nextId_ = 500;
};

TEST_F(ItemRulesTest, InventorySortPutsPotionsAndSkillsThenWeaponsShieldsAndTheRest) {
  // A negative atk keeps the attack that was rolled; only the two entries that must differ in
  // score set it.
  auto at = [&](const std::string& code, int level, int atk = -1) {
    auto entry = Stock(code);
    entry->_ItemData->_Level = level;
    if (atk >= 0) entry->_ItemData->_PassiveData._ATK = atk;
  };
  at("Item_000020", 1);
  at("Weapon_000012", 10);
  at("Accessori_000001", 1);
  at("Weapon_000013", 5);
  at("Shield_000001", 1);
  at("Weapon_000012", 5, 10);
  at("Item_000050", 1);
  at("Weapon_000012", 5, 90);  // same key, higher score: first
  at("Item_000001", 1);
  MyUtil::InventorySort();
  // Level outranks the number in the code: Weapon_000013 at level 5 comes before Weapon_000012 at
  // level 10. Among the level 5 weapons the number decides.
  EXPECT_EQ(Codes(Record()._Inventory),
            (std::vector<std::string>{"Item_000001@1", "Item_000050@1", "Weapon_000012@5", "Weapon_000012@5",
                                      "Weapon_000013@5", "Weapon_000012@10", "Shield_000001@1",
                                      "Accessori_000001@1", "Item_000020@1"}));
  // The two Weapon_000012@5 strings above look alike, so the attack is what shows that the entry
  // with 90 overtook the one with 10 stocked before it.
  EXPECT_EQ(Record()._Inventory[2]->_ItemData->_PassiveData._ATK, 90);

  // A code whose digits do not read sorts as number 0, and equal keys keep their order.
  Record()._Inventory.clear();
  // Renamed after it is built, so the item keeps the level of the real code and only the sort
  // number becomes unreadable.
  Stock("Item_000031")->_ItemData->_ItemCode = "Item_x";
  Stock("Item_000030")->_ItemData->_ItemCode = "Item_y";
  Stock("Item_000020");
  MyUtil::InventorySort();
  EXPECT_EQ(Codes(Record()._Inventory), (std::vector<std::string>{"Item_x@1", "Item_y@1", "Item_000020@1"}));
}

TEST_F(ItemRulesTest, AutoEquipPotionTakesTheHighestCodesFirst) {
  auto hero = Hero();
  hero->_Equip_Potion = {"Item_000003"};  // two of the three slots free
  Stock("Item_000001", 5);
  Stock("Item_000002", 1);
  MyUtil::AutoEquipPotion(0);
  // Item_000002 gives its single piece first, then Item_000001 gives one of its five for the last
  // slot. The potion already equipped stays in front.
  EXPECT_EQ(hero->_Equip_Potion, (std::vector<std::string>{"Item_000003", "Item_000002", "Item_000001"}));
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000002"), 0);
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000001"), 4);

  // Two stacks of one code: the walk survives the stack that empties.
  Record()._Inventory.clear();
  hero->_Equip_Skill.clear();
  Stock("Item_000050", 1);
  Stock("Item_000050", 1);
  MyUtil::AutoEquipSkill(0);
  EXPECT_EQ(hero->_Equip_Skill, (std::vector<std::string>{"Item_000050", "Item_000050"}));
  // A stack that reaches zero leaves the inventory instead of staying with a count of 0.
  EXPECT_TRUE(Record()._Inventory.empty());
}

TEST_F(ItemRulesTest, SkillAndPotionSlotsRefuseWhatTheyCannotTake) {
  auto hero = Hero();
  Stock("Item_000050", 3);
  EXPECT_TRUE(MyUtil::EquipSkill(0, "Item_000050"));
  EXPECT_FALSE(MyUtil::EquipSkill(0, "Item_000051"));  // not held
  EXPECT_FALSE(MyUtil::EquipSkill(3, "Item_000050"));  // no such hero
  EXPECT_FALSE(MyUtil::EquipHpPotion(-1, "Item_000001"));
  EXPECT_TRUE(MyUtil::EquipSkill(0, "Item_000050"));
  EXPECT_FALSE(MyUtil::EquipSkill(0, "Item_000050"));  // full
  // Three were held and two equips each took one. The refused third try took nothing, so one is
  // left.
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000050"), 1);
  // Index 5 lies past the two equipped skills and changes nothing; index 0 then removes one of
  // them.
  MyUtil::UnEquipSkill(0, 5);
  MyUtil::UnEquipSkill(0, 0);
  EXPECT_EQ(hero->_Equip_Skill.size(), 1u);
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000050"), 1);  // the caller gives it back
}

TEST_F(ItemRulesTest, EquippingReplacesTheKindAndTakesThePieceOffOtherHeroes) {
  auto first = Hero();
  auto second = Hero();
  const int sword = Stock("Weapon_000001")->_UniqueId;
  const int shield = Stock("Shield_000001")->_UniqueId;
  const int axe = Stock("Weapon_000002")->_UniqueId;
  MyUtil::EquipItem(sword);
  MyUtil::EquipItem(shield);
  MyUtil::EquipItem(axe);
  ASSERT_EQ(first->_Equip_Item.size(), 2u);
  // The axe pushed out the sword, the other weapon, and was added at the end, so the shield moved
  // up to index 0.
  EXPECT_EQ(first->_Equip_Item[0]->_UniqueId, shield);
  EXPECT_EQ(first->_Equip_Item[1]->_UniqueId, axe);
  EXPECT_EQ(first->_Equip_Item[1]->_ItemType, MyItemType::Weapon);

  // EquipItem acts on the hero chosen by _CurrentCharIndex. The shield goes to the second hero and
  // then back to the first, and each move has to take it off the previous wearer, because one
  // unique id may be worn by one hero only.
  Record()._CurrentCharIndex = 1;
  MyUtil::EquipItem(shield);
  Record()._CurrentCharIndex = 0;
  MyUtil::EquipItem(shield);
  EXPECT_TRUE(second->_Equip_Item.empty());
  EXPECT_EQ(first->_Equip_Item.back()->_UniqueId, shield);
  EXPECT_EQ(first->_Equip_Item.size(), 2u);

  MyUtil::EquipItem(424242);  // names nothing
  EXPECT_EQ(first->_Equip_Item.size(), 2u);
  EXPECT_TRUE(MyUtil::CheckEquipItem(axe));
  EXPECT_TRUE(MyUtil::UnEquipItem(axe));
  // The same call succeeds once; after that nobody wears the axe and the result is false.
  EXPECT_FALSE(MyUtil::UnEquipItem(axe));
  EXPECT_FALSE(MyUtil::CheckEquipItem(axe));
}

TEST_F(ItemRulesTest, DestroyItemGivesPiecesByLevel) {
  auto hero = Hero();
  // Needed before the achievement is read: the lambda returns -1 when the record has no
  // "Achievement_08" entry, and the assertion below wants an entry that starts at 0.
  MyUtil::CheckNewAchievemnet();
  auto achievement = [&]() -> std::int64_t {
    for (const auto& a : Record()._AchievementList)
      if (a->_AchievementCode == "Achievement_08") return a->_CurrentValue;
    return -1;
  };
  ASSERT_EQ(achievement(), 0);
  auto weapon = Stock("Weapon_000012");  // level 3, pieces "Item_000021"; shipped list 1, 2, 4, 8, 16
  MyUtil::EquipItem(weapon->_UniqueId);
  // Level 3 picks the third number of the list, 4. The same call takes the weapon off the hero,
  // removes its entry, adds the pieces and moves the achievement on by one.
  EXPECT_EQ(MyUtil::DestroyItem(weapon->_UniqueId), 4);
  EXPECT_FALSE(MyUtil::GetInventoryDataWithUniqueID(weapon->_UniqueId));
  EXPECT_TRUE(hero->_Equip_Item.empty());
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000021"), 4);
  EXPECT_EQ(achievement(), 1);

  // The list has five numbers, for levels 1 to 5, so 0 and 6 are the first values outside it on
  // either side. Such a piece yields nothing and must stay in the inventory, and the achievement
  // must not count it.
  for (int level : {0, 6}) {
    auto bare = Stock("Weapon_000001");
    bare->_ItemData->_Level = level;
    EXPECT_EQ(MyUtil::DestroyItem(bare->_UniqueId), 0) << level;
    EXPECT_TRUE(MyUtil::GetInventoryDataWithUniqueID(bare->_UniqueId)) << level;
  }
  EXPECT_EQ(MyUtil::DestroyItem(999), 0);
  EXPECT_EQ(achievement(), 1);
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000021"), 4);
}

TEST_F(ItemRulesTest, LookupsAndOverwrite) {
  // Three entries are stocked against two slots, so the inventory holds more than its slot count;
  // the search for a free slot then answers -1.
  Record()._CurrentInventorySlotCount = 2;
  auto a = Stock("Item_000001", 3);
  Stock("Item_000002");
  Stock("Item_000003");
  EXPECT_EQ(MyUtil::GetInventoryEmptySlot(), -1);
  EXPECT_EQ(MyUtil::GetInventoryDataWithUniqueID(a->_UniqueId), a);
  EXPECT_FALSE(MyUtil::GetInventoryDataWithUniqueID(0));
  auto replacement = MyUtil::MakeNewItemData("Item_000004");
  MyUtil::OverwriteInventoryItem(a->_UniqueId, replacement);
  // Compares pointers: the entry takes over the very object passed in, while its count and unique
  // id remain.
  EXPECT_EQ(a->_ItemData, replacement);
  EXPECT_EQ(a->_Count, 3);
  MyUtil::OverwriteInventoryItem(777, MyUtil::MakeNewItemData("Item_000005"));
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000005"), 0);

  // This lookup gives a bare item with its type set but level 0 and no stats, unlike
  // MakeNewItemData, which fills them in. Equipment gets null here even though Weapon_000001 is a
  // code that can be made.
  auto bare = MyUtil::GetItemDataWithItemCode("Item_000050");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->_ItemType, MyItemType::Skill);
  EXPECT_EQ(bare->_Level, 0);
  EXPECT_EQ(bare->_PassiveData, qv::Passive{});
  EXPECT_FALSE(MyUtil::GetItemDataWithItemCode("Weapon_000001"));
  EXPECT_FALSE(MyUtil::GetItemDataWithItemCode("Item_999999"));
  EXPECT_EQ(MyUtil::StringConvertItemType("Accessori"), MyItemType::Accessori);
  // The names are matched with their case, and a text that matches none falls back to HpPotion.
  EXPECT_EQ(MyUtil::StringConvertItemType("weapon"), MyItemType::HpPotion);
}

TEST_F(ItemRulesTest, SlotListSortsByScoreWithSwitchedOffChildrenLast) {
  engine::GameObject& list = engine::GameObject::Create("Grid");
  struct Child {
    const char* name;
    int atk;
    int tableScore;
    bool active;
  };
  // "off" has the highest attack but is switched off, so it has to sink below the active children.
  // The two ties share attack 50 and are separated by _UniquePoint, 7 before 1.
  const Child children[] = {{"off", 999, 0, false},
                            {"low", 10, 0, true},
                            {"tieLow", 50, 1, true},
                            {"tieHigh", 50, 7, true},
                            {"high", 80, 0, true}};
  for (const Child& c : children) {
    engine::GameObject& slot = engine::GameObject::Create(c.name, &list);
    engine::GameObject& iconObject = engine::GameObject::Create("ItemIcon", &slot);
    auto& icon = iconObject.AddComponent<qv::ItemIcon>();
    icon._ItemData = std::make_shared<ItemData>();
    icon._ItemData->_ItemType = MyItemType::Weapon;
    icon._ItemData->_PassiveData._ATK = c.atk;
    icon._ItemData->_UniquePoint = c.tableScore;
    slot.SetActive(c.active);
  }
  // Has no ItemIcon below it, so there is no item to score; it sorts behind even the inactive
  // child.
  engine::GameObject::Create("empty", &list);
  std::vector<std::string> names;
  for (engine::Transform* t : MyUtil::ItemSlotListUniquePointSort(list.GetTransform()))
    names.push_back(t->GetGameObject().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"high", "tieHigh", "tieLow", "low", "off", "empty"}));
  // The sorted order exists only in the returned list; the children keep their places in the
  // scene.
  EXPECT_EQ(list.GetTransform().GetChild(0)->GetGameObject().Name(), "off");  // not moved
}

TEST_F(ItemRulesTest, StatTextsNamesAndDescriptions) {
  struct ValueCase {
    const char* name;
    float value;
    std::string text;
  };
  // Each stat name has its own format. ATKSpeed rounds the half up, 1.25 to 1.3, while ATK and
  // BossAddDamage show the whole number below, 1234.5 as 1,234 and 2.5 as 2. MaxHP and MoveSpeed
  // have no format and give an empty text.
  const ValueCase cases[] = {
      {"UniquePoint", 123.44f, "123.4"},
      {"ATKSpeed", 1.25f, "1.3"},
      {"ATK", 1234.5f, "1,234"},
      {"BossAddDamage", 2.5f, "2"},
      {"CRI", 3.0f, "3.0%"},
      {"IncMoveSpeed", 0.5f, "0.5%"},
      {"IncSkillLv", 2.0f, "+ Lv.2"},
      {"HP", 1500.0f, MyUtil::GetLocalizeTextWithKey("회복", "1,500")},
      {"MaxHP", 10.0f, ""},
      {"MoveSpeed", 10.0f, ""},
  };
  for (const ValueCase& c : cases)
    EXPECT_EQ(MyUtil::GetPassiveValueString(c.name, c.value), c.text) << c.name;
  // A stat can have a value format and still no name: IncMoveSpeed formats as "0.5%" above but
  // falls back to this text.
  EXPECT_EQ(MyUtil::GetPassiveName(qv::PassiveType::IncMoveSpeed), "No PassiveName");
  EXPECT_EQ(MyUtil::GetPassiveName(qv::PassiveType::ATK), MyUtil::GetLocalizeTextWithKey("ATK"));

  qv::AdditivePassive slot;
  // Two stats are set on one crystal, but the info describes a single one, and _IncATK is taken
  // ahead of _CRI.
  slot._Passive._CRI = 5;
  slot._Passive._IncATK = 7;
  const qv::AdditivePassiveInfo info = MyUtil::GetAdditivePassiveInfo(slot);
  EXPECT_EQ(info._PassiveName, MyUtil::GetPassiveName(qv::PassiveType::IncATK));
  EXPECT_EQ(info._Value, "7");
  slot._Passive = qv::Passive{};
  slot._Passive._ATK = 9;  // not a crystal stat
  EXPECT_EQ(MyUtil::GetAdditivePassiveInfo(slot), qv::AdditivePassiveInfo{});

  EXPECT_EQ(MyUtil::GetItemName(""), "");
  // Only the first two of the six digits choose the text, so 010102 is looked up as Crystal_01.
  // The colour tag is part of the returned name.
  EXPECT_EQ(MyUtil::GetItemName("Crystal_010102"),
            "[09FF00FF]" + MyUtil::GetLocalizeTextWithKey("ItemList/Crystal_01") + "[-]");
  // The overload for a unique id goes through the inventory, so the weapon must be stocked first;
  // an id that names no entry gives an empty name.
  EXPECT_EQ(MyUtil::GetItemName(Stock("Weapon_000012")->_UniqueId),
            MyUtil::GetLocalizeTextWithKey("ItemList/Weapon_000012"));
  EXPECT_EQ(MyUtil::GetItemName(31337), "");
  EXPECT_EQ(
      MyUtil::GetItemInfo("Item_000020"),
      MyUtil::GetLocalizeTextWithKey("ItemList/Info_BP_Stone_01", std::to_string(MyUtil::MaxBPCount())));
  EXPECT_EQ(MyUtil::GetItemInfo("Item_000031"),
            MyUtil::GetLocalizeTextWithKey("ItemList/Info_Enchant_Stone_01", "1"));
}

TEST_F(ItemRulesTest, QualityInTheStatRange) {
  auto at = [](const char* code, float point) {
    return MyUtil::GetLevelRangeWithItemData(*MyUtil::MakeNewItemData(code, point));
  };
  // The result is the place of the rolled stat within the row's range: a roll at point 0 lands on
  // the low end and gives 0, a roll at 1 on the high end and gives 1.
  EXPECT_FLOAT_EQ(at("Weapon_000012", 0), 0);  // "77~123" of 83
  EXPECT_FLOAT_EQ(at("Weapon_000012", 1), 1);
  auto above = MyUtil::MakeNewItemData("Weapon_000012", 1);
  // Five attack above the best roll still reads as 1, so the result is capped.
  above->_PassiveData._ATK += 5;
  EXPECT_FLOAT_EQ(MyUtil::GetLevelRangeWithItemData(*above), 1);
  const float middle = at("Shield_000015", 0.5f);
  EXPECT_GT(middle, 0.3f);
  EXPECT_LT(middle, 0.7f);
  EXPECT_FLOAT_EQ(at("Item_000001", 0.5f), 0);
  // "100~100": no width to divide by.
  auto flat = MyUtil::MakeNewItemData("Weapon_000000", 0.5f);
  EXPECT_FLOAT_EQ(MyUtil::GetLevelRangeWithItemData(*flat), 1);
  // With both ends equal the range can only be met or missed: the rolled attack counts as 1 and
  // anything below it as 0.
  flat->_PassiveData._ATK = -1;
  EXPECT_FLOAT_EQ(MyUtil::GetLevelRangeWithItemData(*flat), 0);

  EXPECT_EQ(MyUtil::ConvertPointFromRange(0, 10, 20, 100), 0);
  // The first argument counts from the low end: 5 / (20 - 10) * 100 = 50. When both ends are equal
  // it is compared with them instead, so 5 against 10 gives 0 and 10 against 10 gives the full
  // 100.
  EXPECT_EQ(MyUtil::ConvertPointFromRange(5, 10, 20, 100), 50);
  EXPECT_EQ(MyUtil::ConvertPointFromRange(5, 10, 10, 100), 0);
  EXPECT_EQ(MyUtil::ConvertPointFromRange(10, 10, 10, 100), 100);
}

}  // namespace
