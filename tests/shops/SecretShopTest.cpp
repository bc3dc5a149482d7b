/*
 * Tests the secret shop from its time window to its sales: how a start time is worked out, how
 * stock is drawn, how the clock component restocks and saves, and how the goods screen sells for
 * cash or tickets. The fixture sets the server time and a copy of the config table, and the tests
 * arrange the shop data in the user record, which the clock, the screen and the slots work from. A
 * purchase goes through a slot's button and a confirmation dialog. Its effect is then read from
 * the live record, the saved record and the alerts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/LogCapture.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "meta/MessageUI.h"
#include "shops/GotoShopUI.h"
#include "shops/SecretShopMgr.h"
#include "shops/SecretShopSlot.h"
#include "shops/SecretShopTimer.h"
#include "shops/SecretShopUI.h"
#include "tables/Config_Db.h"
#include "tables/SecretShop_Db.h"
#include "tests/shops/ShopFixture.h"
#include "tests/tables/ContentTables.h"

namespace {

using qv::DateText;
using qv::MyServerTime;
using qv::SecretShopSlot;
using qv::SecretShopUI;

// The inventory item that ticket prices are paid in.
constexpr const char* kTicket = "Item_000501";

// The record owner in a lobby root, the clock at 27 Dec 2026 14:37 and windows of six hours.
class SecretShopTest : public shopstest::ShopTest {
 protected:
  void BeforeStart() override {
    ShopTest::BeforeStart();
    qv::ItemIcon::RegisterTemplates();
    qv::ItemDetailInfo::RegisterTemplates();
    qv::MessageUI::RegisterTemplates();
    SecretShopUI::RegisterTemplates();
  }
  void SetUp() override {
    ShopTest::SetUp();
    // The server time is static and outlives the test, so the old value is kept for TearDown to
    // put back.
    savedNow_ = MyServerTime::_CurrentTime;
    MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, 27, 14, 37);
    // The tests change the reset time and goods count on this copy of the table. It is held by
    // pointer so that TearDown can end it before the base fixture goes.
    config_ = std::make_unique<qv::TableCopy<qv::Config_Db>>(*qv::TableRegistry::_Config_DB);
    config_->Row(0)._SecretShop_Reset_Time = 6;
    config_->Row(0)._SecretShop_Goods_Count = 6;
  }
  void TearDown() override {
    config_.reset();
    MyServerTime::_CurrentTime = savedNow_;
    ShopTest::TearDown();
  }
  static qv::MySecretShopData& Shop() { return Record()._SecretShopData; }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  // A window of these goods, started at noon.
  static void Stock(const std::vector<std::string>& codes) {
    // Noon matches the fixture's clock: 14:37 with windows of six hours lies between 12:00 and
    // 18:00, so this stock is current until a test moves the time or the start.
    Shop()._StartTime = DateText::Format(DateText::FromCivil(2026, 12, 27, 12));
    Shop()._GoodsList.clear();
    Shop()._BuyIndexList.clear();
    for (const std::string& code : codes) Shop()._GoodsList.push_back(qv::MyUtil::MakeNewItemData(code));
  }
  // Tests reach for the slots straight after this call, so the frames that build them are run
  // here.
  SecretShopUI& OpenGoods() {
    engine::GameObject* made = qv::SimpleScript::MakeObjectWithParent(SecretShopUI::kPath, uiRoot.Get());
    RunFrames(2);
    return *made->GetComponent<SecretShopUI>();
  }
  // The index is the slot's place in the grid, which follows the order of the goods list.
  static SecretShopSlot& Slot(SecretShopUI& screen, int index) {
    return *screen._ItemListGrid->GetGameObject()
                .GetTransform()
                .GetChild(index)
                ->GetGameObject()
                .GetComponent<SecretShopSlot>();
  }
  static bool Shown(SecretShopSlot& slot, const std::string& path) {
    engine::GameObject* child = Child(slot.GetGameObject(), path);
    return child != nullptr && child->ActiveSelf();
  }
  // Goods indexes count from 0 but the button names count from 1, so the first slot's button is
  // "Buy_1". Confirm needs exactly one dialog open, so this helper does not suit a test that opens
  // two.
  void Buy(SecretShopSlot& slot) {
    Press(Child(slot.GetGameObject(), "Buy_" + std::to_string(slot.GoodsIndex() + 1)));
    Confirm();
  }
  // The loop ends only when no slot is empty, so what it adds must take up slots. Items that pile
  // onto one stack would keep it running.
  void FillInventory() {
    int filler = 0;
    while (qv::MyUtil::GetInventoryEmptySlot() > 0)
      Owner().AddItemToInventory(filler++ % 2 == 0 ? "Weapon_000001" : "Shield_000001", 1);
  }
  static bool Alerted(const std::string& text) {
    const std::vector<std::string> shown = Alerts();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }
  // Clears the alerts shown so far, so that a later Alerted call cannot be satisfied by an old
  // message.
  void CloseAlerts() {
    for (qv::AlertUI* alert : Open<qv::AlertUI>()) Press(Child(alert->GetGameObject(), "OK"));
  }
  static int Held(const char* code) { return qv::MyUtil::GetItemCountFromInventory(code); }

  std::unique_ptr<qv::TableCopy<qv::Config_Db>> config_;
  qv::LocalDateTime savedNow_{};
};

TEST_F(SecretShopTest, AWindowStartsAtMidnightPlusWholeStepsOfItsLength) {
  struct Case {
    int hour, minute, reset, startHour;
  };
  // 14:37 holds two whole steps of six hours, so the window starts at 12:00; 23:59 holds three and
  // starts at 18:00. With a length of 24 hours no whole step has passed at any time of day, so the
  // start is midnight.
  for (const Case& c : std::vector<Case>{{14, 37, 6, 12}, {23, 59, 6, 18}, {23, 59, 24, 0}, {5, 0, 24, 0}}) {
    MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, 27, c.hour, c.minute);
    config_->Row(0)._SecretShop_Reset_Time = c.reset;
    ASSERT_TRUE(qv::MyUtil::ResetSecretShopStartTime());
    EXPECT_EQ(Shop()._StartTime, DateText::Format(DateText::FromCivil(2026, 12, 27, c.startHour)))
        << c.hour << ":" << c.minute << " R=" << c.reset;
    // The start is stored as text, so it must read back as the same moment or the clock could not
    // work out the end of the window.
    EXPECT_EQ(DateText::Parse(Shop()._StartTime), DateText::FromCivil(2026, 12, 27, c.startHour));
  }
  // No valid length: nothing changes, and a clock of that length stops at once.
  const std::string kept = Shop()._StartTime;
  config_->Row(0)._SecretShop_Reset_Time = 0;
  engine::LogCapture capture;
  EXPECT_FALSE(qv::MyUtil::ResetSecretShopStartTime());
  EXPECT_EQ(Shop()._StartTime, kept);
  auto& timer = engine::GameObject::Create("Timer").AddComponent<qv::SecretShopTimer>();
  RunFrames(1);
  // A false step means there is nothing more to count, and the routine that would make further
  // steps is not running either.
  EXPECT_FALSE(timer.Step());
  EXPECT_FALSE(timer.IsRoutineRunning("IE_Timer"));
  EXPECT_TRUE(capture.Contains("the secret shop's clock stops"));
}

TEST_F(SecretShopTest, ADrawGivesDistinctCodesClearsTheSoldListAndAThinTableAShorterStock) {
  // A fixed seed makes the draw the same on each run.
  engine::Random::InitState(7);
  // The sold list holds positions in the stock, not item codes. If it survived a new draw,
  // whatever now stands at places 0 and 2 would be marked as sold.
  Shop()._BuyIndexList = {0, 2};
  qv::MyUtil::ResetSecretShopGoodsList();
  ASSERT_EQ(Shop()._GoodsList.size(), 6u);
  std::set<std::string> codes;
  for (const auto& item : Shop()._GoodsList) codes.insert(item->_ItemCode);
  // The set drops repeats, so six codes from six goods means that no code was drawn twice.
  EXPECT_EQ(codes.size(), 6u);
  EXPECT_TRUE(Shop()._BuyIndexList.empty());
  EXPECT_EQ(Alerts(), std::vector<std::string>{qv::MyUtil::GetLocalizeTextWithKey("New_Goods_01")});

  // Three rows cannot fill six places with distinct codes, so the stock comes out shorter instead
  // of repeating goods or drawing without end.
  qv::TableCopy<qv::SecretShop_Db> threeRows(*qv::TableRegistry::_SecretShop_DB, 3);
  qv::MyUtil::ResetSecretShopGoodsList();
  EXPECT_EQ(Shop()._GoodsList.size(), 3u);
}

TEST_F(SecretShopTest, TheClockRestocksAndSavesWhenTheWindowEndsOrItsStartDoesNotRead) {
  Stock({"Item_000020", "Item_000005"});
  Shop()._BuyIndexList = {1};
  auto& timer = engine::GameObject::Create("Timer").AddComponent<qv::SecretShopTimer>();
  RunFrames(1);
  // From 14:37 to the window's end at 18:00 is 3 hours 23 minutes. The stock of two stays as it
  // was, since the window is still running.
  EXPECT_EQ(timer._RestTime, std::chrono::minutes(3 * 60 + 23));
  EXPECT_EQ(Shop()._GoodsList.size(), 2u);

  for (const char* start : {"", "not a date"}) {
    MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, 27, 18, 0, 1);
    // An entry without characters leaves the stored start alone, so that pass tests the noon
    // window, which ended one second before the clock's 18:00:01. The other text replaces the
    // start with something that is not a date. Both must lead to the same restock.
    if (*start != '\0') Shop()._StartTime = start;
    Shop()._BuyIndexList = {1};
    RunSeconds(1.1);
    // The step that restocks leaves the spent rest time standing. The new window's time appears
    // only with the next step, which is why the loop waits a second time further down.
    EXPECT_LE(timer._RestTime.count(), 0) << start;
    EXPECT_EQ(Shop()._StartTime, DateText::Format(DateText::FromCivil(2026, 12, 27, 18))) << start;
    EXPECT_EQ(Shop()._GoodsList.size(), 6u);
    EXPECT_TRUE(Shop()._BuyIndexList.empty());
    // The saved record is compared as well, because a restock kept only in memory would be lost on
    // the next load.
    EXPECT_EQ(Saved()._SecretShopData._StartTime, Shop()._StartTime);
    EXPECT_TRUE(Saved()._SecretShopData._BuyIndexList.empty());
    RunSeconds(1.1);
    // The new window runs from 18:00 to midnight and the clock stands at 18:00:01, so one second
    // of the six hours is gone.
    EXPECT_EQ(timer._RestTime, std::chrono::hours(6) - std::chrono::seconds(1));
    // The next window, seen from its last second.
    MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, 27, 23, 59, 59);
    Shop()._StartTime = "";
  }
}

TEST_F(SecretShopTest, TheGoodsScreenShowsPricesSoldOutTicketsAndClosesWhenTheWindowEnds) {
  Stock({"Item_000020", "Item_000005", "Item_000050"});
  Shop()._BuyIndexList = {1};
  AddEntry(kTicket, 1200);
  // The clock is made before the screen, whose label is expected to show the time from 14:37 to
  // 18:00 as soon as it is open.
  auto& timer = engine::GameObject::Create("Timer").AddComponent<qv::SecretShopTimer>();
  SecretShopUI& screen = OpenGoods();
  EXPECT_EQ(screen._TicketCountLabel->Text(), "x1,200");
  EXPECT_EQ(screen._RestTimeLabel->Text(), "03:23:00");
  ASSERT_EQ(screen._ItemListGrid->GetGameObject().GetTransform().ChildCount(), 3);
  // The fields a and b say which cost mark is shown: A goes with a cash price and B with a ticket
  // price. Each slot shows just one of them, and the unused price is 0.
  struct Row {
    int cash, tickets, count;
    bool soldOut, a, b;
  };
  // Item_000020: 3 tickets a stack of 50; Item_000005: 40 cash for 3; Item_000050, which no row sells: 99999 cash for 1.
  const std::vector<Row> rows = {
      {0, 3, 50, false, false, true}, {40, 0, 3, true, true, false}, {99999, 0, 1, false, true, false}};
  for (int i = 0; i < 3; ++i) {
    SecretShopSlot& slot = Slot(screen, i);
    EXPECT_EQ(slot._CashCost, rows[static_cast<std::size_t>(i)].cash) << i;
    EXPECT_EQ(slot._TicketCost, rows[static_cast<std::size_t>(i)].tickets) << i;
    EXPECT_EQ(slot._Count, rows[static_cast<std::size_t>(i)].count) << i;
    EXPECT_EQ(Shown(slot, "SoldOut"), rows[static_cast<std::size_t>(i)].soldOut) << i;
    EXPECT_EQ(Shown(slot, "CostType/A"), rows[static_cast<std::size_t>(i)].a) << i;
    EXPECT_EQ(Shown(slot, "CostType/B"), rows[static_cast<std::size_t>(i)].b) << i;
    EXPECT_EQ(slot._ItemData, Shop()._GoodsList[static_cast<std::size_t>(i)]);
  }
  // Pressing a slot selects it: the hint label gives way to the item's details, and only the cost
  // label of the slot's own currency is shown.
  Press(&Slot(screen, 2).GetGameObject());
  EXPECT_FALSE(screen._InfoLabel->ActiveSelf());
  EXPECT_TRUE(screen._ItemDetailInfo->GetGameObject().ActiveSelf());
  EXPECT_TRUE(screen._CostA->GetGameObject().ActiveSelf());
  EXPECT_FALSE(screen._CostB->GetGameObject().ActiveSelf());
  EXPECT_EQ(screen._CostA->Text(), "99,999");
  // Going from a cash slot to a ticket slot must hide the cash label, or both prices would stand
  // side by side.
  Press(&Slot(screen, 0).GetGameObject());
  EXPECT_FALSE(screen._CostA->GetGameObject().ActiveSelf());
  EXPECT_EQ(screen._CostB->Text(), "3");

  // The reference becomes false once the screen is destroyed, so it can still be asked after the
  // plain reference has nothing behind it.
  engine::Ref<SecretShopUI> open(&screen);
  MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, 27, 18);
  // The first second lets the clock step and find the window over; the screen then has half a
  // second to notice and close.
  RunSeconds(1.0);
  EXPECT_LE(timer._RestTime.count(), 0);
  RunSeconds(0.5);
  EXPECT_FALSE(open) << "closed within half a second of the end";
}

// 3661 seconds are one hour, one minute and one second. The last case is one day plus 7322
// seconds, or 2:02:02, and the day is put in front with a dot. A negative time reads as zero.
TEST_F(SecretShopTest, RestTimeReadsHoursMinutesSecondsWithDaysInFront) {
  const std::vector<std::pair<long long, std::string>> cases = {{0, "00:00:00"},
                                                                {-5, "00:00:00"},
                                                                {3661, "01:01:01"},
                                                                {86399, "23:59:59"},
                                                                {86400 + 7322, "1.02:02:02"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(SecretShopUI::RestTimeText(std::chrono::seconds(seconds)), text) << seconds;
}

TEST_F(SecretShopTest, TicketPurchasesTakeTheFullPriceAcrossStacksOrNothing) {
  Stock({"Item_000020", "Item_000031"});
  // The price is three tickets, held as stacks of one and two, so paying it has to empty both.
  AddEntry(kTicket, 1);
  AddEntry(kTicket, 2);
  SecretShopUI& screen = OpenGoods();
  // Counted beforehand, so the check measures only the 50 pieces that were bought, whatever the
  // record already held.
  const int held = Held("Item_000020");
  // Selects the slot first, so that the later checks for an empty selection have something to
  // clear.
  Press(&Slot(screen, 0).GetGameObject());
  Buy(Slot(screen, 0));
  EXPECT_EQ(Held(kTicket), 0) << "exactly the price leaves none";
  EXPECT_EQ(Held("Item_000020"), held + 50);
  EXPECT_EQ(Shop()._BuyIndexList, std::vector<std::int32_t>{0});
  EXPECT_EQ(Saved()._SecretShopData._BuyIndexList, std::vector<std::int32_t>{0});
  // The screen is drawn again: sold out, the new ticket count, nothing selected.
  ASSERT_TRUE(Alerted("You got " + qv::MyUtil::GetItemName("Item_000020")));
  CloseAlerts();
  EXPECT_TRUE(Shown(Slot(screen, 0), "SoldOut"));
  EXPECT_EQ(screen._TicketCountLabel->Text(), "x0");
  EXPECT_FALSE(screen._ItemDetailInfo->GetGameObject().ActiveSelf());
  EXPECT_TRUE(screen._InfoLabel->ActiveSelf());
  EXPECT_FALSE(screen._SelectObj->ActiveSelf());
  // The inventory holds its own item, not the goods entry.
  for (const auto& entry : Record()._Inventory)
    if (entry->_ItemData->_ItemCode == "Item_000020") {
      EXPECT_NE(entry->_ItemData, Shop()._GoodsList[0]);
    }

  Press(Child(Slot(screen, 1).GetGameObject(), "Buy_2"));
  Confirm();
  // No tickets are left after the first purchase, so the second is refused and the sold list keeps
  // its single entry.
  EXPECT_TRUE(Alerted(Red("No_Ticket_01")));
  EXPECT_EQ(Shop()._BuyIndexList.size(), 1u);

  CloseAlerts();
  // The tickets go in before the filler, while there may still be a free slot for them.
  AddEntry(kTicket, 5);
  FillInventory();
  Buy(Slot(screen, 1));
  EXPECT_TRUE(Alerted(Red("NoInven_01")));
  EXPECT_EQ(Held(kTicket), 5) << "a full inventory keeps the tickets";
  EXPECT_EQ(Shop()._BuyIndexList.size(), 1u);
}

TEST_F(SecretShopTest, CashPurchasesPayOnceAndNeverWithAFullInventory) {
  Stock({"Item_000005", "Weapon_000010"});
  Record()._Cash = 240;
  SecretShopUI& screen = OpenGoods();
  FillInventory();
  // The 240 cash covers the weapon's price of 200, so only the full inventory can stop this
  // purchase.
  Buy(Slot(screen, 1));
  EXPECT_TRUE(Alerted(Red("NoInven_01")));
  EXPECT_EQ(Record()._Cash, 240) << "a full inventory keeps the cash";
  EXPECT_TRUE(Shop()._BuyIndexList.empty());

  // Cuts the inventory to its first three entries, which frees slots for the purchase that
  // follows.
  Record()._Inventory.resize(3);
  // Two dialogs confirmed for one slot buy it once.
  SecretShopSlot& weapon = Slot(screen, 1);
  Press(Child(weapon.GetGameObject(), "Buy_2"));
  Press(Child(weapon.GetGameObject(), "Buy_2"));
  // Both dialogs are open before either is confirmed, so neither could see a sale when it was
  // opened. The check for an already sold slot has to be made again on confirming.
  ASSERT_EQ(Open<qv::SystemAlertUI>().size(), 2u);
  // Each dialog is pressed directly, because Confirm accepts only a single open dialog.
  for (qv::SystemAlertUI* dialog : Open<qv::SystemAlertUI>()) Press(Child(dialog->GetGameObject(), "Done"));
  // 240 less one payment of 200 leaves 40, and the weapon is in the inventory once.
  EXPECT_EQ(Record()._Cash, 40);
  EXPECT_EQ(Saved()._Cash, 40);
  EXPECT_EQ(Held("Weapon_000010"), 1);
  EXPECT_EQ(Shop()._BuyIndexList, std::vector<std::int32_t>{1});

  // Short of cash: the go-to-shop prompt, nothing bought.
  RunFrames(1);
  // One short of the 40 that this item costs.
  Record()._Cash = 39;
  Buy(Slot(screen, 0));
  EXPECT_EQ(OnlyOpen<qv::GotoShopUI>() != nullptr, true);
  EXPECT_EQ(Record()._Cash, 39);
  EXPECT_EQ(Shop()._BuyIndexList.size(), 1u);
}

TEST_F(SecretShopTest, ADialogLeftOpenAcrossTheWindowsEndBuysNothing) {
  Stock({"Item_000005"});
  Record()._Cash = 100;
  SecretShopUI& screen = OpenGoods();
  Press(Child(Slot(screen, 0).GetGameObject(), "Buy_1"));
  // A new window with other goods in the same places.
  Stock({"Item_000005"});
  // Stock writes noon as the start, so the later start has to be set after it. The goods are the
  // same in both windows, which leaves the changed start as the only sign that the dialog belongs
  // to the old one.
  Shop()._StartTime = DateText::Format(DateText::FromCivil(2026, 12, 27, 18));
  Confirm();
  EXPECT_EQ(Record()._Cash, 100);
  EXPECT_TRUE(Shop()._BuyIndexList.empty());
  EXPECT_TRUE(Alerted(Red("SecretShop_Expired_01")));
}

TEST_F(SecretShopTest, EnteringMakesAWindowAndAStockAndTellsTheStoryOnce) {
  int stories = 0;
  engine::Resources::Register(std::string(qv::SecretShopMgr::kStoryPath), [&stories] {
    ++stories;
    return &engine::GameObject::Create("Story_UI");
  });
  for (int visit = 0; visit < 2; ++visit) {
    auto& mgr = engine::GameObject::Create("SecretShopMgr").AddComponent<qv::SecretShopMgr>();
    // The root is given before the first frame runs, so the manager has it when it starts.
    mgr._MainUI = uiRoot.Get();
    RunFrames(1);
    EXPECT_EQ(Shop()._StartTime, DateText::Format(DateText::FromCivil(2026, 12, 27, 12)));
    EXPECT_EQ(Saved()._SecretShopData._GoodsList.size(), 6u);
    EXPECT_TRUE(qv::MyUtil::CheckEventCode(qv::SecretShopMgr::kStoryCode));
    // The first visit records the story's event code. The second finds it set and does not tell
    // the story again, so the count stays at 1.
    EXPECT_EQ(stories, 1) << visit;
    if (visit == 1) {
      mgr.TouchShowTalk();
      EXPECT_EQ(stories, 2) << "the story button replays it";
    }
    // The manager is removed and a frame is run, so that the second visit starts without the first
    // one's object.
    engine::Destroy(&mgr.GetGameObject());
    RunFrames(1);
  }
}

}  // namespace
