/*
 * Exercises the dialog that refills a piece of equipment's _BuffPoint, for coins or for a watched
 * advertisement, on one piece or on the worn pieces together, along with the badge that signals a
 * used-up one. A test puts pieces and heroes into the player record, opens a dialog on one piece,
 * calls the button methods and runs frames, then compares coins, points, quest value and the saved
 * record. Pieces are worn by unique id, which ties the heroes' equipment to the inventory. A small
 * fixture at the end checks the title and value text of PassiveInfo.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/BuffUI.h"
#include "combat/CheckEquipmentBuff.h"
#include "combat/PassiveInfo.h"
#include "combat/PassiveType.h"
#include "core/MyLoadingUI.h"
#include "engine/platform/Ads.h"
#include "engine/storage/Prefs.h"
#include "meta/MyQuestCode.h"
#include "shops/GotoShopUI.h"
#include "shops/MyAdMgr.h"
#include "tables/Config_Db.h"
#include "tests/items/InventoryFixture.h"

namespace {

using engine::AdNetwork;
using engine::AdOutcome;
using qv::BuffUI;
using qv::MyUtil;

// The blessing dialog over the inventory screen, with the advertisement manager, the go-to-shop
// prompt, the lobby badge and a daily quest that counts blessings.
class BuffUITest : public itemstest::InventoryScreenTest {
 protected:
  void BeforeStart() override {
    InventoryScreenTest::BeforeStart();
    BuffUI::RegisterTemplates();
    qv::MyAdMgr::RegisterTemplates();
    qv::MyLoadingUI::RegisterTemplates();
    qv::GotoShopUI::RegisterTemplates();
  }
  void SetUp() override {
    InventoryScreenTest::SetUp();
    ASSERT_TRUE(qv::MyAdMgr::Instance);
    auto& quest = Record()._MyQuestData;
    quest._QuestCode = qv::MyQuestCode::Use_Buff_01;
    // The goal lies above the two blessings a test gives at most, so _CurrentValue can be read as
    // a plain count.
    quest._Goal = 10;
    quest._CurrentValue = 0;
    quest._CompleteQuestCount = 0;
    badge_ = &qv::CheckEquipmentBuff::AddTo(engine::GameObject::Create("InventoryBtn", uiRoot.Get()));
    RunFrames(1);
  }
  void TearDown() override {
    // The advertisement outcome and the preference are not part of the dialog and would carry over
    // into the next test.
    engine::Ads::SetRewardedOutcome(AdNetwork::Primary, AdOutcome::Complete);
    engine::Prefs::DeleteKey(BuffUI::kAutoBuffKey);
    InventoryScreenTest::TearDown();
  }

  // A weapon scoring one point per _IncATK, held in the inventory.
  std::int32_t Piece(int incAtk, int buffPoint) {
    auto entry = std::make_shared<qv::InventoryData>();
    entry->_ItemData->_ItemCode = "Weapon_000001";
    entry->_ItemData->_ItemType = qv::MyItemType::Weapon;
    entry->_ItemData->_PassiveData._IncATK = incAtk;
    entry->_ItemData->_BuffPoint = buffPoint;
    entry->_Count = 1;
    entry->_UniqueId = nextId_++;
    Record()._Inventory.push_back(entry);
    return entry->_UniqueId;
  }
  // Only the type and the id are stored, not the item. Two heroes can therefore refer to one
  // piece, and an id can refer to nothing, which the renew-all test makes use of.
  static void WearOn(qv::CharData& hero, std::int32_t id) {
    auto equip = std::make_shared<qv::EquipItemData>();
    equip->_ItemType = qv::MyItemType::Weapon;
    equip->_UniqueId = id;
    hero._Equip_Item.push_back(equip);
  }
  static int Points(std::int32_t id) { return MyUtil::GetItemDataWithUniqueID(id)->_BuffPoint; }
  static int MaxBuff() { return MyUtil::GetConfigDB()->_MaxBuffCount; }
  int QuestValue() { return Record()._MyQuestData._CurrentValue; }
  // The item is set first and a frame then runs, so the labels can be read on return. The pointer
  // is good only until the dialog closes.
  BuffUI* Dialog(std::int32_t id) {
    engine::GameObject* made = qv::SimpleScript::MakeObjectWithParent(BuffUI::kPath, uiRoot.Get());
    auto* dialog = made->GetComponent<BuffUI>();
    dialog->SetItemData(MyUtil::GetItemDataWithUniqueID(id), id);
    RunFrames(1);
    return dialog;
  }
  static bool Open() { return engine::GameObject::Find("UI Root/BuffUI(Clone)") != nullptr; }
  static std::string Text(const engine::Ref<engine::Label>& label) { return label->Text(); }
  bool BadgeOn() { return badge_->_AlertObj->ActiveSelf(); }
  bool ShopPrompted() { return !uiRoot->GetComponentsInChildren<qv::GotoShopUI>().empty(); }

  engine::Ref<qv::CheckEquipmentBuff> badge_;
};

TEST_F(BuffUITest, RenewAllChargesEachWornPieceOnceAndReportsEach) {
  auto first = AddChar(1, 40);
  auto second = AddChar(1, 40);
  const std::int32_t cheap = Piece(50, 0);  // 300 coins
  const std::int32_t dear = Piece(83, 0);   // 500 coins
  const std::int32_t loose = Piece(120, 0);
  WearOn(*first, cheap);
  WearOn(*second, dear);
  WearOn(*second, cheap);  // the same piece on both heroes
  WearOn(*first, 4242);    // its item has gone
  Record()._Coin = 1000;
  const int max = MaxBuff();
  // The badge makes its first check after a delay, so the test has to outlast it before reading
  // the badge.
  RunSeconds(qv::CheckEquipmentBuff::kFirstCheckSeconds + 0.1);
  EXPECT_TRUE(BadgeOn());

  BuffUI* dialog = Dialog(loose);  // not worn: outside the total
  EXPECT_EQ(Text(dialog->_CostLabel), "720");
  // 300 + 500: the cheap piece counts once although two heroes wear it, and the missing id 4242
  // adds nothing. The press then leaves 1000 - 800 = 200 coins.
  EXPECT_EQ(Text(dialog->_AllBuffCostLabel), "800");
  dialog->TouchAllBuff();
  RunFrames(1);
  EXPECT_EQ(Record()._Coin, 200);
  EXPECT_EQ(Points(cheap), MaxBuff());
  EXPECT_EQ(Points(dear), MaxBuff());
  EXPECT_EQ(Points(loose), 0);
  // The quest counts renewed pieces, not presses: one press, two pieces.
  EXPECT_EQ(QuestValue(), 2);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(BadgeOn()) << "the gone reference does not hold the badge on";
  EXPECT_EQ(Saved()._Coin, 200) << "the renewal saves";

  // Renewed elsewhere while a dialog was open: renew-all charges nothing.
  MyUtil::GetItemDataWithUniqueID(dear)->_BuffPoint = 0;
  dialog = Dialog(loose);
  EXPECT_EQ(Text(dialog->_AllBuffCostLabel), "500");
  // The label keeps the 500 worked out on opening, but the press looks at the pieces again. With
  // this one refilled there is nothing to charge, so the dialog closes although 200 coins would
  // not have covered 500.
  MyUtil::GetItemDataWithUniqueID(dear)->_BuffPoint = max;
  dialog->TouchAllBuff();
  RunFrames(1);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Record()._Coin, 200);
  EXPECT_EQ(QuestValue(), 2);

  dialog = Dialog(loose);  // nothing worn is used up now
  EXPECT_EQ(Text(dialog->_AllBuffCostLabel), "0");
  dialog->TouchAllBuff();
  RunFrames(1);
  // A dialog that already opened with a total of 0 stays open when pressed, unlike the one above
  // whose total fell to 0 later.
  EXPECT_TRUE(Open());
  EXPECT_EQ(Record()._Coin, 200);
}

TEST_F(BuffUITest, RenewingForCoinsChargesTheCostEvenWhenBlessed) {
  auto hero = AddChar(1, 40);
  // The 40 points left give no discount on the single renewal, which still costs 300. They do keep
  // the piece out of the renew-all total, which is 500 for the other one alone.
  const std::int32_t blessed = Piece(50, 40);
  const std::int32_t used = Piece(83, 0);
  WearOn(*hero, blessed);
  WearOn(*hero, used);
  RunSeconds(qv::CheckEquipmentBuff::kFirstCheckSeconds + 0.1);
  ASSERT_TRUE(BadgeOn());

  // Short coins: the prompt, the dialog open, nothing changed.
  Record()._Coin = 299;
  BuffUI* dialog = Dialog(blessed);
  EXPECT_EQ(Text(dialog->_CostLabel), "300");
  EXPECT_EQ(Text(dialog->_AllBuffCostLabel), "500");
  dialog->StartBuff();
  RunFrames(1);
  EXPECT_TRUE(ShopPrompted());
  EXPECT_TRUE(Open());
  EXPECT_EQ(Record()._Coin, 299);
  EXPECT_EQ(Points(blessed), 40);
  EXPECT_EQ(QuestValue(), 0);
  dialog->TouchAllBuff();
  RunFrames(1);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Points(used), 0);

  // Exactly the cost is enough and leaves 0.
  Record()._Coin = 300;
  dialog->StartBuff();
  RunFrames(1);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Record()._Coin, 0);
  EXPECT_EQ(Points(blessed), MaxBuff());
  EXPECT_EQ(QuestValue(), 1);
  EXPECT_TRUE(BadgeOn()) << "the other piece is still used up";
  // The first inventory entry is the blessed piece, since Piece appends in order of creation.
  EXPECT_EQ(Saved()._Inventory.front()->_ItemData->_BuffPoint, MaxBuff());
}

TEST_F(BuffUITest, AdvertisementRenewsForNothingOnlyWhenWatched) {
  struct Case {
    const char* name;
    AdOutcome outcome;
    // Closes the dialog while the advertisement is still running; a watched one must renew the
    // piece all the same.
    bool closeFirst;
    bool renewed;
    bool noAds;
  };
  const std::vector<Case> cases = {
      {"watched", AdOutcome::Complete, false, true, false},
      {"watched after the dialog closed", AdOutcome::Complete, true, true, false},
      {"skipped", AdOutcome::Skip, false, false, false},
      {"none ready", AdOutcome::NotReady, false, false, true},
  };
  auto hero = AddChar(1, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t id = Piece(50, 0);
    // The hero drops the previous case's piece, which may still be used up and would keep the
    // badge on.
    hero->_Equip_Item.clear();
    WearOn(*hero, id);
    Record()._Coin = 1000;
    // The quest value carries over from case to case, so only the difference is checked.
    const int quest = QuestValue();
    engine::Ads::SetRewardedOutcome(AdNetwork::Primary, c.outcome);
    BuffUI* dialog = Dialog(id);
    dialog->TouchFreeBuff();
    if (c.closeFirst) dialog->TouchClose();
    RunSeconds(engine::Ads::kStandInSeconds + 0.5);
    EXPECT_EQ(Points(id), c.renewed ? MaxBuff() : 0);
    EXPECT_EQ(Record()._Coin, 1000);
    EXPECT_EQ(QuestValue(), quest + (c.renewed ? 1 : 0));
    // The dialog remains only where nothing was renewed and the test did not close it. Skipping
    // stays silent; the alert is for the case with no advertisement ready.
    EXPECT_EQ(Open(), !c.renewed && !c.closeFirst);
    EXPECT_EQ(Alerted("NoAds_01"), c.noAds);
    if (c.renewed) {
      EXPECT_FALSE(BadgeOn());
    }
    // A dialog or alert left behind would be found by Open() or Alerted() in the next case. The
    // frame after the destroy calls lets them take effect.
    if (engine::GameObject* left = engine::GameObject::Find("UI Root/BuffUI(Clone)")) engine::Destroy(left);
    for (qv::AlertUI* alert : uiRoot->GetComponentsInChildren<qv::AlertUI>(true))
      engine::Destroy(&alert->GetGameObject());
    RunFrames(1);
  }
  EXPECT_EQ(Saved()._MyQuestData._CurrentValue, 2) << "a watched advertisement is saved";
}

TEST_F(BuffUITest, AutomaticRenewalSwitchFlipsThePreference) {
  const std::int32_t id = Piece(50, 0);
  BuffUI* dialog = Dialog(id);
  auto tick = [&] { return dialog->GetTransform().Find(BuffUI::kTickPath)->GetGameObject().ActiveSelf(); };
  // A missing key counts as off. Once flipped, the key stays and holds 1 or 0.
  EXPECT_FALSE(engine::Prefs::HasKey(BuffUI::kAutoBuffKey));
  EXPECT_FALSE(tick());
  dialog->SetAutoItemBuff();
  EXPECT_EQ(engine::Prefs::GetInt(BuffUI::kAutoBuffKey), 1);
  EXPECT_TRUE(tick());
  dialog->SetAutoItemBuff();
  EXPECT_EQ(engine::Prefs::GetInt(BuffUI::kAutoBuffKey), 0);
  EXPECT_FALSE(tick());
  engine::Prefs::SetInt(BuffUI::kAutoBuffKey, 1);
  EXPECT_TRUE(Dialog(id)->GetTransform().Find(BuffUI::kTickPath)->GetGameObject().ActiveSelf())
      << "a dialog opened with the switch on shows the tick";
}

TEST_F(BuffUITest, AfterPreviewIsAFullyBlessedCopy) {
  const std::int32_t id = Piece(50, 3);
  const std::shared_ptr<qv::ItemData> item = MyUtil::GetItemDataWithUniqueID(id);
  const std::shared_ptr<qv::ItemData> after = BuffUI::GetBuffItemData(*item);
  // The preview must be a separate object: it shows full points with the same _IncATK, while the
  // real item keeps its 3.
  EXPECT_NE(after.get(), item.get());
  EXPECT_EQ(after->_BuffPoint, MaxBuff());
  EXPECT_EQ(after->_PassiveData._IncATK, 50);
  EXPECT_EQ(item->_BuffPoint, 3);
  BuffUI* dialog = Dialog(id);
  // Compares pointers: the before panel holds the live item itself, the after panel a copy.
  EXPECT_EQ(dialog->_BeforeItemDetailInfo->_ItemData, item);
  EXPECT_EQ(dialog->_AfterItemDetailInfo->_ItemData->_BuffPoint, MaxBuff());
}

class PassiveInfoTest : public coretest::OwnerTest {
 protected:
  void BeforeStart() override { qv::PassiveInfo::RegisterTemplates(); }
};

TEST_F(PassiveInfoTest, TitleFollowsKnownNamesAndValueTheNameSetLast) {
  engine::GameObject* made = engine::Instantiate(qv::PassiveInfo::kPath);
  auto& info = *made->GetComponent<qv::PassiveInfo>();
  info.SetValue(12.5f);
  // With no name set yet, the value is formatted for an empty name and the title stays empty.
  EXPECT_EQ(info._Value->Text(), MyUtil::GetPassiveValueString("", 12.5f));
  EXPECT_EQ(info._Title->Text(), "");

  struct Case {
    const char* name;
    std::string title;
  };
  // The order matters: "atk" must come after "HP" to show that an unknown name leaves the earlier
  // title standing. The unknown name is stored even so, and the value that follows is formatted by
  // it, not by the title on show.
  const std::vector<Case> cases = {
      {"HP", MyUtil::GetPassiveName(qv::PassiveType::HP)},
      {"atk", MyUtil::GetPassiveName(qv::PassiveType::HP)},  // not a stat: title left as it was
      {"CRI", MyUtil::GetPassiveName(qv::PassiveType::CRI)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    info.SetPassiveType(c.name);
    EXPECT_EQ(info._PasiveType, c.name);
    EXPECT_EQ(info._Title->Text(), c.title);
    info.SetValue(2.5f);
    EXPECT_EQ(info._Value->Text(), MyUtil::GetPassiveValueString(c.name, 2.5f));
  }
  engine::Destroy(made);
}

}  // namespace
