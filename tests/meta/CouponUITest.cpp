/*
 * Types coupon codes into the dialog, presses its button and checks which alert or panel follows
 * and what the record gains. Two tests put a server with fixed replies in place of the usual one
 * to reach each outcome; the last one adds a coupon with the operator's command and redeems it
 * from the fixture's own server. Redeemed codes stay in the record for the length of a test, so
 * the order of the entries in the case table matters. An old alert or panel has to be cleared
 * before the next code is tried.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/testing/HttpTestServer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "items/ItemIcon.h"
#include "meta/CouponUI.h"
#include "meta/MessageData.h"
#include "server/ServerCommand.h"
#include "tests/meta/CommunityFixture.h"

namespace {

using engine::GameObject;
using qv::CouponUI;

class CouponUITest : public metatest::CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    CouponUI::RegisterTemplates();
    qv::ItemIcon::RegisterTemplates();
    Record()._Nick = "Me";
    // The clock is set to a fixed day, so a coupon's last day can be placed just before it or
    // right on it.
    qv::MyServerTime::_CurrentTime = qv::DateText::FromCivil(2026, 12, 27, 10, 0);
    dialog_ = engine::Instantiate(std::string(CouponUI::kPath), uiRoot.Get());
    ASSERT_TRUE(dialog_);
    RunFrames(1);
  }
  CouponUI& Dialog() { return *dialog_->GetComponent<CouponUI>(); }
  // A panel that is not there counts as not shown.
  bool Shown(const engine::Ref<GameObject>& panel) { return panel && panel->ActiveSelf(); }
  // Types the code, presses Redeem and waits for the outcome.
  void Redeem(const std::string& code) {
    Dialog()._CouponCodeLabel->SetValue(code);
    PressChild(*dialog_, "DoneBtn");
    // Any of the three outcomes ends the wait. One left open from the code before would end it at
    // once, which is why Reset comes between two codes.
    ASSERT_TRUE(RunFramesUntil(
        [&] { return !Alerts().empty() || Shown(Dialog()._ResultUI) || Shown(Dialog()._NoUI_A); }));
    RunFrames(1);
  }
  void Reset() {
    CloseAlerts();
    Dialog()._ResultUI->SetActive(false);
    Dialog()._NoUI_A->SetActive(false);
  }
  // Gives one text for each row of the result: its filled labels joined by blanks, or for a row
  // with an item icon the code and count, such as "Item_000500 x3".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    if (!Dialog()._ResultGrid) return rows;
    for (engine::Transform* row : Dialog()._ResultGrid->GetTransform().Children()) {
      std::string text;
      for (engine::Label* label : row->GetGameObject().GetComponentsInChildren<engine::Label>())
        if (!label->Text().empty()) text += (text.empty() ? "" : " ") + label->Text();
      if (auto* icon = row->GetGameObject().GetComponentInChildren<qv::ItemIcon>())
        text = icon->GetItemCode() + " x" + std::to_string(icon->_ItemCount);
      rows.push_back(text);
    }
    return rows;
  }
  bool Marked(const std::string& code) {
    const auto& codes = Record()._EventCodeList;
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  }

  engine::Ref<GameObject> dialog_;
};

TEST_F(CouponUITest, EachReplyOfTheServerEndsInItsAlertPanelOrGrant) {
  engine::HttpTestServer canned;
  engine::Settings::Set(engine::Settings::kGameServerUrl, canned.BaseUrl());
  struct Case {
    const char* code;
    const char* reply;  // null: no server at all
    const char* alert;  // empty: none
    const char* panel;  // "result", "You", "Another" or empty
    std::int64_t cash, coin;
  };
  // A reply has five fields: a 0 or 1, the rewards, a nick, the last day and a kind. A2 has four
  // and is refused. With a 1 the day and the nick count: A3 ended the day before, A4 is good on
  // its last day, and A5 and A6 are taken by a nick. With a 0 neither counts, so A7 pays in spite
  // of both. V2 is refused because V1 has already used up the VIP kind.
  const Case cases[] = {
      {"A1", "none", "Err_Coupon_01", "", 0, 0},
      {"A2", "1$Cash(5)$$2030-12-31", "Err_Coupon_01", "", 0, 0},
      {"A3", "1$Cash(5)$$2026-12-26$Normal", "Err_Coupon_02", "", 0, 0},
      {"A4", "1$Cash(5)$$2026-12-27$Normal", "", "result", 5, 0},
      {"A5", "1$Cash(5)$Other$2030-12-31$", "", "Another", 0, 0},
      {"A6", "1$Cash(5)$Me$2030-12-31$", "", "You", 0, 0},
      {"A7", "0$Cash(100),Coin(5000),Item_000500(3)$Other$2000-01-01$", "", "result", 100, 5000},
      {"A8", "0$Coin(lots),Cash(7),Nope_000001(1)$$$", "", "result", 7, 0},
      {"V1", "0$Cash(1)$$$VIP", "", "result", 1, 0},
      {"V2", "0$Cash(1)$$$VIP", "Err_Coupon_04", "", 0, 0},
      // Already redeemed: refused before any request.
      {"A4", nullptr, "Err_Coupon_03", "", 0, 0},
      {"A9", nullptr, "Err_Coupon_05", "", 0, 0},
      {"", nullptr, "Err_Coupon_01", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + (c.reply ? c.reply : "-"));
    // A code without a reply meets an error 500. A9 gets as far as the request and reports
    // Err_Coupon_05, while the repeated A4 and the empty code end with alerts of their own.
    if (c.reply) canned.Reply(std::string(CouponUI::kRequestPath), 200, c.reply);
    else canned.Reply(std::string(CouponUI::kRequestPath), 500, "down");
    // The record carries over from case to case, so each one is measured by what it adds.
    const std::int64_t cash = Record()._Cash;
    const std::int64_t coin = Record()._Coin;
    Redeem(c.code);
    EXPECT_EQ(Alerts(), *c.alert ? TextsOf({c.alert}) : std::vector<std::string>{});
    const std::string panel = c.panel;
    EXPECT_EQ(Shown(Dialog()._ResultUI), panel == "result");
    EXPECT_EQ(Shown(Dialog()._NoUI_A), panel == "You" || panel == "Another");
    if (panel == "You" || panel == "Another") {
      engine::Transform& marks = Dialog()._NoUI_A->GetTransform();
      EXPECT_EQ(marks.Find("UI/Nick")->GetGameObject().GetComponent<engine::Label>()->Text(),
                panel == "You" ? "Me" : "Other");
      EXPECT_EQ(marks.Find("UI/You")->GetGameObject().ActiveSelf(), panel == "You");
      EXPECT_EQ(marks.Find("UI/Another")->GetGameObject().ActiveSelf(), panel == "Another");
    }
    EXPECT_EQ(Record()._Cash - cash, c.cash);
    EXPECT_EQ(Record()._Coin - coin, c.coin);
    // The loading cover never stays.
    EXPECT_EQ(GameObject::Find("UI Root/LoadingUI(Clone)"), nullptr);
    if (std::string(c.code) == "A7") {
      EXPECT_EQ(Rows(), (std::vector<std::string>{"Cash 100", "Coins 5,000", "Item_000500 x3"}));
      // Cash and coins go straight to the record, but an item arrives as a message that holds its
      // code and count.
      ASSERT_FALSE(Record()._MessageList.empty());
      EXPECT_EQ(Record()._MessageList.back()->_ItemData->_ItemCode, "Item_000500");
      EXPECT_EQ(Record()._MessageList.back()->_Count, 3);
    }
    if (std::string(c.code) == "A8") {
      // The coin entry without a number and the unknown item are skipped one by one; the cash
      // between them is still paid.
      EXPECT_EQ(Rows(), (std::vector<std::string>{"Cash 7"}));
    }
    Reset();
  }
  // The mark is made of "Coupon_", the kind, "_" and the code. With no kind the two underscores
  // meet, as in "Coupon__A7".
  EXPECT_TRUE(Marked("Coupon_Normal_A4"));
  EXPECT_TRUE(Marked("Coupon__A7"));
  EXPECT_TRUE(Marked("Coupon_VIP_V1"));
  // A refused code leaves no mark behind.
  EXPECT_FALSE(Marked("Coupon_VIP_V2"));
  EXPECT_TRUE(Logs().Contains("Coin has no whole count"));
  EXPECT_EQ(Saved()._Cash, Record()._Cash);
}

TEST_F(CouponUITest, ACustomEntryBecomesAnEventCodeAndASimilarCodeIsNoRedeemedOne) {
  engine::HttpTestServer canned;
  engine::Settings::Set(engine::Settings::kGameServerUrl, canned.BaseUrl());
  // A custom entry carries a name in place of an amount, so there is nothing to show in the result
  // panel and an alert takes its place.
  canned.Reply(std::string(CouponUI::kRequestPath), 200, "0$Custom(package_1)$$$");
  // "1" is part of "package_1" and of nothing redeemed: it is asked for.
  Redeem("1");
  EXPECT_EQ(Alerts(), TextsOf({"Coupont_01"}));
  EXPECT_FALSE(Shown(Dialog()._ResultUI));
  // The name goes into the list as it is, next to the coupon's own mark, so one redemption adds
  // two codes.
  EXPECT_TRUE(Marked("package_1"));
  EXPECT_TRUE(Marked("Coupon__1"));
  EXPECT_TRUE(Saved()._EventCodeList == Record()._EventCodeList);
}

TEST_F(CouponUITest, ACouponFromTheOperatorsCommandLinePaysOnce) {
  std::ostringstream out;
  std::ostringstream err;
  // The command writes into the folder of the fixture's running server, so the dialog's request
  // finds the new coupon there.
  ASSERT_EQ(
      qv::server::ServerCommand::Run(
          {"coupon", "add", "WELCOME", "Cash(50),Coin(1000)", "--data", server_.Folder().string()}, out, err),
      0)
      << err.str();
  Redeem("WELCOME");
  EXPECT_TRUE(Shown(Dialog()._ResultUI));
  // Compared with the plain amount, since the record of a new test starts without cash or coins.
  EXPECT_EQ(Record()._Cash, 50);
  EXPECT_EQ(Record()._Coin, 1000);
  Reset();
  Redeem("WELCOME");
  EXPECT_EQ(Alerts(), TextsOf({"Err_Coupon_03"}));
  // The second try is refused by the mark in the record, and the balance stays at 50 instead of
  // going to 100.
  EXPECT_EQ(Record()._Cash, 50);
}

}  // namespace
