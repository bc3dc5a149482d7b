/*
 * Covers the package shop, its pop-up and the monthly packages inside it. A purchase is a press
 * followed by a wait for the store, and the tests look at the record on both sides of that wait.
 * Bought packages and running monthly packages share the record's event code list, the monthly
 * ones as comma-separated text that opening the shop reads, pays and rewrites. The server time is
 * pinned to 27 December 2026, so dates in the entries can be compared with a known today.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/Store.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "items/ItemIcon.h"
#include "meta/MessageData.h"
#include "meta/TutorialScript.h"
#include "shops/CharData.h"
#include "shops/InfoPackageShopUI.h"
#include "shops/MonthPackageUI.h"
#include "shops/PackageShopSlot.h"
#include "shops/PackageShopUI.h"
#include "shops/ShopAmount.h"
#include "tests/shops/ShopFixture.h"

namespace {

using qv::DateText;
using qv::MyServerTime;
using qv::PackageShopUI;

class PackageShopTest : public shopstest::ShopTest {
 protected:
  void BeforeStart() override {
    ShopTest::BeforeStart();
    qv::ItemIcon::RegisterTemplates();
    PackageShopUI::RegisterTemplates();
    qv::InfoPackageShopUI::RegisterTemplates();
  }
  // Server time and store outcome are static, so they are set after the base set-up and put back
  // in TearDown, whatever a test did to them.
  void SetUp() override {
    ShopTest::SetUp();
    savedNow_ = MyServerTime::_CurrentTime;
    MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, 27, 9, 30);
    engine::Store::SetOutcome(engine::StoreOutcome::Complete);
  }
  void TearDown() override {
    engine::Store::SetOutcome(engine::StoreOutcome::Complete);
    MyServerTime::_CurrentTime = savedNow_;
    ShopTest::TearDown();
  }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  // The frame gives the new shop time to start before a test reads its lists.
  PackageShopUI& OpenShop() {
    engine::GameObject* made = qv::SimpleScript::MakeObjectWithParent(PackageShopUI::kPath, uiRoot.Get());
    RunFrames(1);
    return *made->GetComponent<PackageShopUI>();
  }
  static engine::GameObject& Slot(PackageShopUI& shop, const std::string& list, const std::string& id) {
    return *Child(*shop._List, list + "/" + id);
  }
  // An unreadable label gives -1, which makes the expected sum wrong and fails the test; 0 could
  // pass as a package that pays nothing.
  static int Amount(engine::GameObject& slot, const char* label) {
    return qv::ShopAmount::Read(LabelOf(slot, std::string("Info/") + label)).value_or(-1);
  }
  // Notes are listed with a "note " prefix and other alerts may not be, so both forms are
  // accepted.
  static bool Alerted(const std::string& text) {
    const std::vector<std::string> shown = Alerts();
    return std::find(shown.begin(), shown.end(), "note " + text) != shown.end() ||
           std::find(shown.begin(), shown.end(), text) != shown.end();
  }
  // Without this, an alert from an earlier purchase would satisfy the check for a later one.
  void CloseAlerts() {
    for (qv::AlertUI* alert : Open<qv::AlertUI>()) Press(Child(alert->GetGameObject(), "OK"));
  }
  // The extra half second carries the run past the store's own delay.
  void WaitForStore() { RunSeconds(engine::Store::kStandInSeconds + 0.5); }
  // Mail entries by item code.
  static std::map<std::string, int> Mail() {
    // Counts of the same item are added up, so it does not matter how many messages carry them.
    std::map<std::string, int> mail;
    for (const auto& message : Record()._MessageList) mail[message->_ItemData->_ItemCode] += message->_Count;
    return mail;
  }
  qv::LocalDateTime savedNow_{};
};

TEST_F(PackageShopTest, EachPackageGrantsItsContentsOnlyAfterTheStoreCompletes) {
  struct Case {
    const char* list;
    const char* id;
    // Which label pays cash and coins ('-' none), and the mail codes of A, B and C.
    char cash, coin;
    std::vector<std::pair<const char*, const char*>> mail;
  };
  // Amounts are named by label, not by number, so the shop's own text is what the grant is held
  // to. package_3, for example, pays the coins on label C and mails the items counted on A and B.
  const std::vector<Case> cases = {
      {"A", "package_1", 'A', '-', {}},
      {"A", "package_3", '-', 'C', {{"Item_000020", "A"}, {"Item_000031", "B"}}},
      {"B", "package_4", 'B', '-', {{"Item_000500", "A"}, {"Item_000401", "C"}}},
      {"B", "package_5", '-', '-', {{"Item_000020", "A"}, {"Item_000040", "B"}}},
      {"B", "package_6", '-', '-', {{"Item_000510", "A"}}},
      {"B", "package_7", '-', '-', {{"Item_000060", "A"}, {"Item_000061", "B"}}},
  };
  PackageShopUI& shop = OpenShop();
  for (const Case& c : cases) {
    shop.ShowList(c.list);
    engine::GameObject& slot = Slot(shop, c.list, c.id);
    // Earlier purchases stay in the record, so each case starts from fresh totals.
    const long long cash = Record()._Cash;
    const long long coin = Record()._Coin;
    std::map<std::string, int> mail = Mail();
    Press(&slot);
    EXPECT_EQ(Record()._Cash, cash) << c.id << " unpaid";
    // The event code marks a grant, so it must be absent until the store answers.
    EXPECT_FALSE(qv::MyUtil::CheckEventCode(c.id));
    WaitForStore();
    EXPECT_TRUE(qv::MyUtil::CheckEventCode(c.id)) << c.id;
    EXPECT_EQ(Record()._Cash, cash + (c.cash == '-' ? 0 : Amount(slot, std::string(1, c.cash).c_str())))
        << c.id;
    EXPECT_EQ(Record()._Coin, coin + (c.coin == '-' ? 0 : Amount(slot, std::string(1, c.coin).c_str())))
        << c.id;
    // The expectation starts from the mail before the purchase and the whole map is compared, so
    // an extra item fails as well as a missing one.
    for (const auto& [code, label] : c.mail) mail[code] += Amount(slot, label);
    EXPECT_EQ(Mail(), mail) << c.id;
    // The code must also be in the saved copy, or a restart would forget the purchase.
    const std::vector<std::string> saved = Saved()._EventCodeList;
    EXPECT_NE(std::find(saved.begin(), saved.end(), c.id), saved.end()) << c.id;
    EXPECT_TRUE(Alerted(qv::MyUtil::GetLocalizeTextWithKey("PackageAlert_01"))) << c.id;
    CloseAlerts();
  }
}

TEST_F(PackageShopTest, TheLevelUpPackagePaysTheLevelsEveryHeroHasPassed) {
  // Heroes already in the record would add their own levels to the payout.
  Record()._CharList.clear();
  AddChar(1, 60);
  PackageShopUI& shop = OpenShop();
  const long long cash = Record()._Cash;
  const long long coin = Record()._Coin;
  Press(&Slot(shop, "A", "package_2"));
  WaitForStore();
  EXPECT_EQ(Record()._Cash, cash);
  EXPECT_EQ(Record()._Coin, coin) << "a hero at level 1 passed no level";
  CloseAlerts();

  // Char_01's rows of levels 1 to 4 pay 250, 300, 350 and 400 coins and one cash each.
  Record()._EventCodeList.clear();
  // At level 5 the first hero has passed levels 1 to 4. Clearing the event codes above lets the
  // same package be bought again.
  Record()._CharList.front()->_Level = 5;
  AddChar(2, 60);
  // The old shop goes first, so the purchase below runs in one built from the changed record.
  engine::Destroy(&shop.GetGameObject());
  RunFrames(1);
  Press(&Slot(OpenShop(), "A", "package_2"));
  WaitForStore();
  // The first hero brings 250 + 300 + 350 + 400 = 1300 coins and 4 cash, and the second adds the
  // level 1 row, 250 coins and 1 cash.
  EXPECT_EQ(Record()._Coin, coin + 1300 + 250);
  EXPECT_EQ(Record()._Cash, cash + 4 + 1);
}

TEST_F(PackageShopTest, AFailedPurchaseGrantsNothingAndAOneTimePackageGoesAfterItsGrant) {
  PackageShopUI& shop = OpenShop();
  engine::GameObject& starter = Slot(shop, "A", "package_3");
  EXPECT_EQ(LabelOf(starter, "Sale"), qv::MyUtil::GetLocalizeTextWithKey("PackageShop_Sale_01", "30"));
  shop.ShowList("B");
  RunFrames(1);
  EXPECT_EQ(LabelOf(Slot(shop, "B", "package_5"), "Sale"), "-");
  shop.ShowList("A");
  const long long coin = Record()._Coin;
  engine::Store::SetOutcome(engine::StoreOutcome::Fail);
  Press(&starter);
  WaitForStore();
  EXPECT_EQ(Record()._Coin, coin);
  EXPECT_FALSE(qv::MyUtil::CheckEventCode("package_3"));
  // After a failure the slot stays, so the package can be tried again.
  EXPECT_TRUE(starter.ActiveSelf());

  // Two purchases in flight of a one-time package grant it once.
  engine::Store::SetOutcome(engine::StoreOutcome::Complete);
  // Both presses come before the store answers, so neither is stopped by a code from the other's
  // grant.
  Press(&starter);
  Press(&starter);
  const std::size_t mail = Record()._MessageList.size();
  WaitForStore();
  EXPECT_EQ(Record()._Coin, coin + Amount(starter, "C"));
  // One grant of package_3 sends two messages; a second grant would make it four.
  EXPECT_EQ(Record()._MessageList.size(), mail + 2);
  EXPECT_FALSE(starter.ActiveSelf()) << "gone at once";
  EXPECT_FALSE(shop.allBuyInfo->ActiveSelf());
  CloseAlerts();

  // Every package of list A obtained: the notice; list B still sells.
  Record()._EventCodeList.push_back("package_1");
  Record()._EventCodeList.push_back("package_2");
  shop.ShowList("A");
  EXPECT_TRUE(shop.allBuyInfo->ActiveSelf());
  Press(Child(shop.GetGameObject(), "B"));
  EXPECT_EQ(shop.CurrentList, "B");
  EXPECT_FALSE(shop.allBuyInfo->ActiveSelf());
}

TEST_F(PackageShopTest, ThePopUpLeavesBeforeAGameOrDuringATutorialAndOpensTheShop) {
  struct Case {
    const char* nick;
    bool tutorial;
    bool stays;
  };
  // The pop-up needs a nickname and no running tutorial; each of the first two cases breaks one of
  // these conditions.
  for (const Case& c :
       std::vector<Case>{{"", false, false}, {"Robin", true, false}, {"Robin", false, true}}) {
    Record()._Nick = c.nick;
    qv::TutorialScript::_On = c.tutorial;
    // This reference turns empty when the pop-up destroys itself, which is how the test sees that
    // it left.
    engine::Ref<engine::GameObject> popup =
        qv::SimpleScript::MakeObjectWithParent(qv::InfoPackageShopUI::kPath, uiRoot.Get());
    RunFrames(1);
    // The flag is static and is cleared before the checks, so the shop opened below does not run
    // under a tutorial.
    qv::TutorialScript::_On = false;
    EXPECT_EQ(static_cast<bool>(popup), c.stays) << c.nick << c.tutorial;
    if (!popup) continue;
    auto* info = popup->GetComponent<qv::InfoPackageShopUI>();
    EXPECT_FALSE(info->_VObj->ActiveSelf());
    // The content stays hidden until this call shows it.
    info->TouchCheck();
    EXPECT_TRUE(info->_VObj->ActiveSelf());
    Press(Child(*popup, "OpenBtn"));
    EXPECT_FALSE(popup);
    EXPECT_NE(OnlyOpen<PackageShopUI>(), nullptr);
  }
}

class MonthPackageTest : public PackageShopTest {
 protected:
  // Builds an entry as id, next payment date, end date and rewards. With no rewards the last comma
  // is left out too, which gives an entry of three fields.
  static std::string Entry(const char* id, qv::LocalDateTime next, qv::LocalDateTime end,
                           const char* rewards) {
    return std::string(id) + "," + DateText::FormatShortDate(next) + "," + DateText::FormatShortDate(end) +
           (*rewards ? std::string(",") + rewards : std::string());
  }
  // Opening the shop already pays what is due, so totals must be taken before this call.
  qv::MonthPackageUI& Open() {
    PackageShopUI& shop = OpenShop();
    return *shop.GetGameObject().GetComponentInChildren<qv::MonthPackageUI>();
  }
  static qv::LocalDateTime Day(unsigned day) { return DateText::FromCivil(2026, 12, day); }
};

TEST_F(MonthPackageTest, ADueEntryPaysOnceADayUntilItsEndDateAndThenGoes) {
  // The neighbours must come through unchanged: a plain package code, and a monthly one whose id
  // begins with the same characters as month_package_1.
  Record()._EventCodeList = {
      "package_3", Entry("month_package_1", Day(27), Day(29), "Cash(100),Coin(2000),Item_000020(5)"),
      "month_package_10,keep"};
  const long long cash = Record()._Cash;
  const long long coin = Record()._Coin;
  qv::MonthPackageUI* month = &Open();
  EXPECT_EQ(Record()._Cash, cash + 100);
  EXPECT_EQ(Record()._Coin, coin + 2000);
  EXPECT_EQ(Mail()["Item_000020"], 5);
  EXPECT_EQ(month->_Grid->GetGameObject().GetTransform().ChildCount(), 3);
  // From the 27th to the 29th leaves 2 days.
  EXPECT_EQ(month->_LateDateLabel->Text(), qv::MyUtil::GetLocalizeTextWithKey("MonthPackage_01", "2"));
  // The payment moves the next date to tomorrow and leaves the end date and rewards alone.
  EXPECT_EQ(Record()._EventCodeList[1],
            Entry("month_package_1", Day(28), Day(29), "Cash(100),Coin(2000),Item_000020(5)"));
  EXPECT_EQ(Saved()._EventCodeList, Record()._EventCodeList);

  // Opened again the same day: nothing due.
  engine::Destroy(&OnlyOpen<PackageShopUI>()->GetGameObject());
  RunFrames(1);
  month = &Open();
  // The next date is now the 28th, so on the 27th nothing is due.
  EXPECT_TRUE(month->_NoPackage->ActiveSelf());
  EXPECT_EQ(month->_LateDateLabel->Text(), "--");
  EXPECT_EQ(Record()._Cash, cash + 100);

  // The day before the end still has a day left; the end date pays once more, then it goes.
  for (unsigned day : {28u, 29u}) {
    engine::Destroy(&OnlyOpen<PackageShopUI>()->GetGameObject());
    RunFrames(1);
    // Ten minutes before midnight shows that days are counted by date: the 28th still has 1 day
    // left.
    MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, day, 23, 50);
    month = &Open();
    EXPECT_EQ(month->_LateDateLabel->Text(), day == 28
                                                 ? qv::MyUtil::GetLocalizeTextWithKey("MonthPackage_01", "1")
                                                 : qv::MyUtil::GetLocalizeTextWithKey("No_Package_01"));
  }
  // Three payments of 100, on the 27th, 28th and 29th, the end date included.
  EXPECT_EQ(Record()._Cash, cash + 300);
  EXPECT_EQ(Record()._EventCodeList, (std::vector<std::string>{"package_3", "month_package_10,keep"}));
}

TEST_F(MonthPackageTest, TwoDueEntriesBothPayAShortEntryOnlyMovesAndUnreadableDatesStay) {
  // The first entry is a week overdue, the second is due today, the third has no rewards and the
  // fourth has dates that cannot be read.
  Record()._EventCodeList = {Entry("month_package_1", Day(20), Day(31), "Cash(10)"),
                             Entry("month_package_2", Day(27), Day(30), "Coin(5)"),
                             Entry("month_package_3", Day(26), Day(31), ""),
                             "month_package_4,soon,later,Cash(9)"};
  const long long cash = Record()._Cash;
  const long long coin = Record()._Coin;
  // The message is logged while the shop opens, so the capture has to start before that.
  engine::LogCapture capture;
  qv::MonthPackageUI& month = Open();
  // A week of missed days still pays a single 10.
  EXPECT_EQ(Record()._Cash, cash + 10);
  EXPECT_EQ(Record()._Coin, coin + 5);
  // month_package_3 is the last due entry, although it pays nothing: 31 - 27 = 4, where
  // month_package_2 would show 3.
  EXPECT_EQ(month._LateDateLabel->Text(), qv::MyUtil::GetLocalizeTextWithKey("MonthPackage_01", "4"))
      << "the last due entry's days";
  // The next date is counted from today, not from the old one: the 26th becomes the 28th, not the
  // 27th.
  EXPECT_EQ(Record()._EventCodeList[2], Entry("month_package_3", Day(28), Day(31), ""));
  EXPECT_EQ(Record()._EventCodeList[3], "month_package_4,soon,later,Cash(9)");
  EXPECT_TRUE(capture.Contains("do not read; it is left as it is"));
}

}  // namespace
