/*
 * Builds the item widgets from their registered templates, feeds them item records and reads back
 * what the scene tree shows. Checks go by child path, such as "Grid/ATK/Value", so the names and
 * nesting inside a template are part of what is tested. A widget is often filled more than once,
 * which checks that a new item also switches off what the last one had switched on. Some tests
 * edit rows of the shared tables to get round numbers and put the old values back at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "combat/PassiveType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/BookSlot.h"
#include "items/EquipItemData.h"
#include "items/GetItemUI.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "items/MyItemType.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tests/core/OwnerFixture.h"

namespace {

using qv::ItemData;
using qv::MyItemIconType;
using qv::MyItemType;
using qv::MyUtil;

class ItemWidgetsTest : public coretest::OwnerTest {
 protected:
  // Make finds a template by its path, so each widget registers its templates before a test builds
  // one. The sheet, the book slot and the popup also contain other widgets from this list.
  void BeforeStart() override {
    qv::ItemIcon::RegisterTemplates();
    qv::ItemDetailInfo::RegisterTemplates();
    qv::ItemInfoUI::RegisterTemplates();
    qv::GetItemUI::RegisterTemplates();
    qv::BookSlot::RegisterTemplates();
  }
  template <class T>
  static T& Make(std::string_view path, engine::GameObject* parent = nullptr) {
    engine::GameObject* made = qv::SimpleScript::MakeObjectWithParent(path, parent);
    // An EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that returns a reference. The path is printed to tell which template was absent.
    EXPECT_NE(made, nullptr) << path;
    return *made->GetComponent<T>();
  }
  static engine::GameObject* At(engine::Component& c, std::string_view path) {
    engine::Transform* t = c.GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }
  // False both for a child that is switched off and for a path that does not exist. It reads the
  // child's own switch, so a hidden parent does not change the answer.
  static bool Shown(engine::Component& c, std::string_view path) {
    engine::GameObject* o = At(c, path);
    return o && o->ActiveSelf();
  }
  static std::string Text(engine::Component& c, std::string_view path) {
    engine::GameObject* o = At(c, path);
    engine::Label* label = o ? o->GetComponent<engine::Label>() : nullptr;
    return label ? label->Text() : "<none>";
  }
  std::shared_ptr<qv::InventoryData> Stock(std::shared_ptr<ItemData> item, int count = 1) {
    auto entry = std::make_shared<qv::InventoryData>();
    entry->_ItemData = std::move(item);
    entry->_Count = count;
    entry->_UniqueId = nextId_++;
    Record()._Inventory.push_back(entry);
    return entry;
  }
  // Links hero and piece by unique id alone and goes past EquipItem, so nothing is taken off
  // another hero and no item type is set.
  static void Wear(qv::CharData& hero, int uniqueId) {
    auto equip = std::make_shared<qv::EquipItemData>();
    equip->_UniqueId = uniqueId;
    hero._Equip_Item.push_back(equip);
  }
  int nextId_ = 900;
};

TEST_F(ItemWidgetsTest, IconCountsStarsAndEnchants) {
  auto& icon = Make<qv::ItemIcon>(qv::ItemIcon::kPath);
  auto potion = MyUtil::MakeNewItemData("Item_000001");
  icon.SetItemIconWithItemData(MyItemIconType::SpriteWithCount, potion, 12);
  // The count appears because the type is SpriteWithCount; the bracketed part is colour markup
  // that belongs to the label's text.
  EXPECT_EQ(icon._ItemCountLabel->Text(), "[999999]x[-]12");
  EXPECT_EQ(icon._ItemSprite->SpriteName(), "HpPotion_01");
  EXPECT_TRUE(engine::Resources::HasName(engine::AssetKind::Sprite, "HpPotion_01"));
  EXPECT_TRUE(engine::Resources::HasName(engine::AssetKind::Sprite, "Char_01_0"));  // portraits
  // The same icon is filled again with the plain type, so the old "x12" has to be cleared and not
  // merely left unwritten.
  icon.SetItemIconWithItemData(MyItemIconType::Sprite, potion, 12);
  EXPECT_EQ(icon._ItemCountLabel->Text(), "");

  struct StarCase {
    int level;
    const char* star;
    const char* label;
  };
  // The stars run from 1 to 6. Level 7 lights star 6 with the label "x7", level 0 still lights
  // star 1, and level 3 lights star 3.
  for (const StarCase& c : {StarCase{7, "6", "x7"}, StarCase{0, "1", nullptr}, StarCase{3, "3", nullptr}}) {
    // A new icon for each level, so no star or frame from the previous case can be left on.
    auto& fresh = Make<qv::ItemIcon>(qv::ItemIcon::kPath);
    auto shield = MyUtil::MakeNewItemData("Shield_000001", 0.5f);
    shield->_Level = c.level;
    fresh.SetItemIconWithItemData(MyItemIconType::SpriteWithCount, shield);
    for (int n = 1; n <= 6; ++n)
      EXPECT_EQ(Shown(fresh, "UniqueLv/" + std::to_string(n)), std::to_string(n) == c.star)
          << c.level << " star " << n;
    if (c.label) {
      EXPECT_EQ(Text(fresh, "UniqueLv/6/Label"), c.label);
    }
    // Equipment shows no count, even though the type passed in asks for one.
    EXPECT_EQ(fresh._ItemCountLabel->Text(), "");
    // The frame child of the level; none for a bare level 0.
    EXPECT_EQ(Shown(fresh, "LvObj/" + std::to_string(c.level)), c.level >= 1 && c.level <= 5) << c.level;
    for (int n = 1; n <= 5; ++n)
      if (n != c.level) {
        EXPECT_FALSE(Shown(fresh, "LvObj/" + std::to_string(n)));
      }
  }

  auto& enchanted = Make<qv::ItemIcon>(qv::ItemIcon::kPath);
  auto weapon = MyUtil::MakeNewItemData("Weapon_000001", 0.5f);
  // A marker text: with _EnchantCount at 0 the label is not written at all, so "kept" survives.
  enchanted._ItemEnchantLabel->SetText("kept");
  enchanted.SetItemIconWithItemData(MyItemIconType::Sprite, weapon);
  EXPECT_EQ(enchanted._ItemEnchantLabel->Text(), "kept");
  weapon->_EnchantCount = 3;
  weapon->_BuffPoint = 5;
  enchanted.SetItemIconWithItemData(MyItemIconType::Sprite, weapon);
  EXPECT_EQ(enchanted._ItemEnchantLabel->Text(), "+3");
  EXPECT_TRUE(enchanted._BuffSprite->ActiveSelf());
  enchanted.HideBuffSprite();
  EXPECT_FALSE(enchanted._BuffSprite->ActiveSelf());
}

TEST_F(ItemWidgetsTest, IconShowsWhoWearsThePieceAndItsCrystals) {
  auto first = AddChar(1, 40);
  auto second = AddChar(1, 40);
  second->_Skin = {"Char_02_0"};
  auto accessory = MyUtil::MakeNewItemData("Accessori_000012", 0.5f);
  ASSERT_EQ(accessory->_AdditivePassive.size(), 2u);
  // The crystal goes into the second of two slots while the first stays empty. The children are
  // numbered from 1, so list index 1 shows as child "2" and the empty index 0 as "Slot_1".
  accessory->_AdditivePassive[1]._ItemCode = "Crystal_010101";
  const int id = Stock(accessory)->_UniqueId;
  Wear(*second, id);

  auto& icon = Make<qv::ItemIcon>(qv::ItemIcon::kPath);
  // ReloadItemData takes no argument and finds the item through this id, so the id has to be set
  // first.
  icon.SetUniqueID(id);
  icon.ReloadItemData();
  EXPECT_TRUE(icon._EquipIcon->ActiveSelf());
  EXPECT_TRUE(icon._CharSprite->GetGameObject().ActiveSelf());
  // The wearer is not the current hero, so the icon adds that hero's portrait, taken from _Skin,
  // and the half-hide cover. Once the first hero wears the piece, further down, only the equip
  // mark remains.
  EXPECT_EQ(icon._CharSprite->SpriteName(), "Char_02_0");
  EXPECT_TRUE(icon._HalfHideObj->ActiveSelf());
  EXPECT_TRUE(Shown(icon, "AdditivePassive/Slot_1"));
  EXPECT_FALSE(Shown(icon, "AdditivePassive/Slot_2"));
  EXPECT_FALSE(Shown(icon, "AdditivePassive/1"));
  EXPECT_TRUE(Shown(icon, "AdditivePassive/2"));
  EXPECT_EQ(At(icon, "AdditivePassive/2")->GetComponent<engine::Sprite>()->SpriteName(), "Crystal_01_01");

  second->_Equip_Item.clear();
  Wear(*first, id);
  // The hero's equipment was changed behind the icon's back; the marks follow only when this is
  // called.
  icon.CheckEquip();
  EXPECT_TRUE(icon._EquipIcon->ActiveSelf());
  EXPECT_FALSE(icon._CharSprite->GetGameObject().ActiveSelf());
  EXPECT_FALSE(icon._HalfHideObj->ActiveSelf());
  icon.HalfHide();
  EXPECT_TRUE(icon._HalfHideOn);
  icon.UnHalfHide();
  EXPECT_FALSE(icon._HalfHideObj->ActiveSelf());

  // A code without a row only logs: the icon and the record stay as they were.
  auto retired = std::make_shared<ItemData>();
  retired->_ItemCode = "Item_000001";
  Stock(retired, 3);
  auto unknown = std::make_shared<ItemData>();
  unknown->_ItemCode = "Item_999998";
  Stock(unknown, 2);
  icon.SetItemIconWithItemData(MyItemIconType::Sprite, unknown);
  // The refused item is not stored: the icon still holds the accessory, and the stack of two stays
  // in the inventory.
  EXPECT_EQ(icon._ItemData, accessory);
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_999998"), 2);
  EXPECT_TRUE(MyUtil::CheckEquipItem(id));
}

TEST_F(ItemWidgetsTest, SheetLinesBlessingPointsAndQuality) {
  // The table row is shared by the whole test program and handed out as const. The limit is saved
  // here and written back in the last line, or later tests would run with 20.
  auto* config = const_cast<qv::Config_DbRow*>(MyUtil::GetConfigDB());
  const int savedBuff = config->_MaxBuffCount;
  config->_MaxBuffCount = 20;
  auto& sheet = Make<qv::ItemDetailInfo>(qv::ItemDetailInfo::kPath);
  auto weapon = MyUtil::MakeNewItemData("Weapon_000012", 0);
  // 15 of the 20 set above gives the 75% in the label.
  weapon->_BuffPoint = 15;
  sheet.SetItemData(weapon);
  EXPECT_TRUE(Shown(sheet, "BUFF"));
  EXPECT_EQ(Text(sheet, "BUFF/Label"), MyUtil::GetLocalizeTextWithKey("축복") + "(75%)");
  // The number in brackets is what enchanting adds, still 0 for a new piece.
  EXPECT_EQ(Text(sheet, "Grid/ATK/Value"), std::to_string(weapon->_PassiveData._ATK) + " (+0)");
  EXPECT_FALSE(Shown(sheet, "Grid/DEF"));  // zero stats take no room
  EXPECT_TRUE(Shown(sheet, "Grid/ItemLv"));
  // The weapon was rolled at point 0, the bottom of its range, yet the sheet shows 1; the
  // percentage has a floor. A roll at point 1 shows 100 further down.
  EXPECT_EQ(Text(sheet, "Grid/ItemLv/Value2"), MyUtil::GetLocalizeTextWithKey("Equipment_Percent_01", "1"));
  EXPECT_EQ(Text(sheet, "Grid/ItemLv/Value"), "[5ec8ff]" + MyUtil::GetLocalizeTextWithKey("Item_Lv3"));
  EXPECT_EQ(Text(sheet, "Name"), "[5ec8ff]" + MyUtil::GetItemName(*weapon));
  EXPECT_TRUE(Shown(sheet, "Grid/AdditivePassive_1"));
  EXPECT_TRUE(Shown(sheet, "Grid/AdditivePassive_1/Blank"));
  EXPECT_FALSE(Shown(sheet, "Grid/AdditivePassive_2"));
  EXPECT_FALSE(Shown(sheet, "Grid/Info"));
  // The sheet contains an icon of its own. Its blessing mark stays off, although the weapon has
  // _BuffPoint 15, because the sheet shows that in its BUFF line. The argument true includes
  // inactive children in the search.
  auto* icon = sheet.GetGameObject().GetComponentInChildren<qv::ItemIcon>(true);
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->_BuffSprite->ActiveSelf());

  // The new weapon has no _BuffPoint, so the BUFF line left over from the previous one must
  // disappear.
  sheet.SetItemData(MyUtil::MakeNewItemData("Weapon_000012", 1), true);
  EXPECT_FALSE(Shown(sheet, "BUFF"));
  EXPECT_EQ(Text(sheet, "Grid/ItemLv/Value2"), MyUtil::GetLocalizeTextWithKey("Equipment_Percent_01", "100"));

  // Built by hand instead of rolled, so that the score is known exactly. It is asserted first; the
  // sheet then splits 123.4 over two labels, "123." with its dot and "4".
  weapon = std::make_shared<ItemData>();
  weapon->_ItemCode = "Weapon_000012";
  weapon->_Level = 3;
  weapon->_PassiveData._IncATK = 120;
  weapon->_EnchantDEF = 4;
  weapon->_EnchantMaxHP = 4;
  ASSERT_FLOAT_EQ(MyUtil::GetUniquePointWithItemData(weapon.get()), 123.4f);
  sheet.SetItemData(weapon);
  EXPECT_EQ(Text(sheet, "Grid/UniquePoint/Value"), "123.");
  EXPECT_EQ(Text(sheet, "Grid/UniquePoint/Value/Point"), "4");

  sheet.SetItemData(MyUtil::MakeNewItemData("Item_000002"));
  // The sheet last showed a weapon. These lines have to be switched off for a potion, which uses
  // the HP and Info lines instead.
  for (std::string_view line :
       {"ATK", "DEF", "IncMaxHP", "CRI", "UniquePoint", "ItemLv", "AdditivePassive_1", "CrystalInfo"})
    EXPECT_FALSE(Shown(sheet, "Grid/" + std::string(line))) << line;
  EXPECT_FALSE(Shown(sheet, "BUFF"));
  EXPECT_EQ(Text(sheet, "Grid/HP/Value"), MyUtil::GetLocalizeTextWithKey("회복", "300"));
  EXPECT_EQ(Text(sheet, "Grid/Info/Value"), MyUtil::GetItemInfo("Item_000002"));

  sheet.SetItemData(MyUtil::MakeNewItemData("Crystal_010101"));
  EXPECT_TRUE(Shown(sheet, "Grid/CrystalInfo"));
  EXPECT_EQ(Text(sheet, "Grid/CrystalInfo/Value"),
            MyUtil::GetLocalizeTextWithKey("MagicStoneInfo_01",
                                           MyUtil::GetPassiveName(qv::PassiveType::IncATK), "4~7"));
  // Colours exist for levels inside the range only; 0 and 6 give an empty string, which leaves a
  // text unchanged when put in front of it.
  EXPECT_EQ(qv::ItemDetailInfo::GetLevelColor(6), "");
  EXPECT_EQ(qv::ItemDetailInfo::GetLevelColor(0), "");
  config->_MaxBuffCount = savedBuff;
}

TEST_F(ItemWidgetsTest, BookSlotPreviewsTheStatRangeOfOwnedPiecesOnly) {
  auto& table = *qv::TableRegistry::_Item_DB;
  // The row is edited to an attack of 100 with the range 90~110 so that the preview can be worked
  // out by hand. The whole row is copied first and assigned back at the end of the test.
  qv::Item_DbRow& row = const_cast<qv::Item_DbRow&>(*table.GetRow("Weapon_000005"));
  const qv::Item_DbRow saved = row;
  row._ATK = 100;
  row._StatRange = "90~110";
  auto& slot = Make<qv::BookSlot>(qv::BookSlot::kPath);
  slot.SetItemData(MyUtil::MakeNewItemData("Weapon_000005", 0.5f));
  // Not in the book yet: the name is masked, the sprite is tinted black, the level marks are
  // hidden and a touch opens no popup.
  EXPECT_FALSE(slot._On);
  EXPECT_EQ(slot._Name->Text(), "???");
  auto* icon = slot.GetGameObject().GetComponentInChildren<qv::ItemIcon>(true);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->_ItemSprite->GetColor(), engine::Color(0, 0, 0, 1));
  EXPECT_FALSE(icon->_LvObj->ActiveSelf());
  EXPECT_FALSE(icon->_UniqueLv->ActiveSelf());
  slot.ShowItemInfo();
  EXPECT_EQ(engine::GameObject::Find("ItemInfoUI(Clone)"), nullptr);

  Record()._EquipmentBookList.push_back("Weapon_000005");
  // Whether the piece is owned is read from _EquipmentBookList while the item is set, so the slot
  // must be filled again after the list has changed.
  slot.SetItemData(MyUtil::MakeNewItemData("Weapon_000005", 0.5f));
  EXPECT_EQ(slot._Name->Text(), MyUtil::GetItemName("Weapon_000005"));
  slot.ShowItemInfo();
  engine::GameObject* popup = engine::GameObject::Find("ItemInfoUI(Clone)");
  ASSERT_NE(popup, nullptr);
  auto& info = *popup->GetComponent<qv::ItemInfoUI>();
  EXPECT_TRUE(Shown(info, "DetailUI/DetailUIPos/ItemDetailInfo(Clone)/Grid/StatRange"));
  EXPECT_FALSE(Shown(info, "DetailUI/DetailUIPos/ItemDetailInfo(Clone)/Grid/ATK"));
  // The preview shows four fifths of the range: 100 * 90% * 0.8 = 72 and 100 * 110% * 0.8 = 88.
  // The single number 100 serves as both ends and gives 80 twice.
  EXPECT_EQ(Text(info, "DetailUI/DetailUIPos/ItemDetailInfo(Clone)/Grid/StatRange/Value"), "72 ~ 88");
  // A range of one number previews one number.
  row._StatRange = "100";
  // Calling this again reads the row anew, so the open popup takes on the changed range.
  info.SetNoHaveEquipmentItem();
  EXPECT_EQ(Text(info, "DetailUI/DetailUIPos/ItemDetailInfo(Clone)/Grid/StatRange/Value"), "80 ~ 80");
  row = saved;
}

TEST_F(ItemWidgetsTest, ANewRewardPopupReplacesTheOpenOne) {
  engine::GameObject& root = engine::GameObject::Create("UIRoot");
  // The main UI is asked for through this function, so the popups find their shared parent without
  // a real lobby.
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::LobbyMainUI,
                         [&root]() -> std::optional<engine::GameObject*> { return &root; });
  auto& first = Make<qv::GetItemUI>(qv::GetItemUI::kPath, &root);
  first.SetCashAndCoin("Coin", 1234567);
  EXPECT_TRUE(Shown(first, "UI/Coin"));
  EXPECT_FALSE(Shown(first, "UI/Cash"));
  EXPECT_EQ(Text(first, "UI/CoinCount"), "1,234,567");
  auto& second = Make<qv::GetItemUI>(qv::GetItemUI::kPath, &root);
  second.SetItemCode("Item_000001", 3);
  // Counted right after the second popup is filled, with no frame run in between and inactive
  // objects included: the first one is already gone from the tree, not just switched off.
  EXPECT_EQ(root.GetComponentsInChildren<qv::GetItemUI>(true).size(), 1u);
  EXPECT_EQ(root.GetComponentInChildren<qv::GetItemUI>(true), &second);
  EXPECT_EQ(second._TextLabel->Text(),
            MyUtil::GetLocalizeTextWithKey("Get_Item_01", MyUtil::GetItemName("Item_000001")));
  // The provider above refers to this test's root, so an empty one takes its place before the test
  // ends.
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::LobbyMainUI,
                         [] { return std::optional<engine::GameObject*>(); });
}

}  // namespace
