/*
 * Runs the two ad gift boxes through simulated frames and seconds, and checks what they show, what
 * an ad pays and when the countdown restarts. The elapsed seconds live in the owner's
 * _UnityAdsTime, one entry for each box, so they outlast the box objects; the label shows the
 * cool-down minus that entry. Tests that play an ad bring a box to its limit with MakeReady, press
 * it with Touch and end the ad with WatchAd, in that order, because a press on a cooling box only
 * raises an alert.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/Input.h"
#include "engine/object/Transform.h"
#include "engine/platform/Ads.h"
#include "items/GetItemUI.h"
#include "items/ItemIcon.h"
#include "meta/MessageData.h"
#include "shops/AdGiftBox.h"
#include "tests/shops/AdFixture.h"

namespace {

using qv::AdGiftBox;

// The shipped cool-downs: 600 s for box 0, 1800 s for box 1.
class AdGiftBoxTest : public shopstest::AdTest {
 protected:
  void BeforeStart() override {
    AdTest::BeforeStart();
    AdGiftBox::RegisterTemplates();
    qv::GetItemUI::RegisterTemplates();
    qv::ItemIcon::RegisterTemplates();
  }
  void SetUp() override {
    AdTest::SetUp();
    // Zeroed before the boxes are made, so both start from the full cool-down.
    Owner()._UnityAdsTime = {0, 0};
    engine::Instantiate(AdGiftBox::kPath, uiRoot.Get());
    RunFrames(1);
  }
  static AdGiftBox& Box(int index) {
    return *uiRoot->GetTransform()
                .Find("UnityAdsBox_Type_A(Clone)/AdGiftBox_" + std::to_string(index))
                ->GetGameObject()
                .GetComponent<AdGiftBox>();
  }
  static std::string TimeText(int index) { return Box(index)._TimeLabel->Text(); }
  // Both halves must agree: the effect is on and the time display is off.
  static bool Ready(int index) {
    return Box(index)._OnEffect->ActiveSelf() && !Box(index)._TimeObj->ActiveSelf();
  }
  // Sets the counter to the limit, then runs a little over a second so the box can notice. A
  // failed ASSERT in this helper leaves only the helper; the calling test goes on.
  void MakeReady(int index) {
    Owner()._UnityAdsTime[static_cast<std::size_t>(index)] = index == 0 ? 600 : 1800;
    RunSeconds(1.1);
    ASSERT_TRUE(Ready(index));
  }
  void Touch(int index) {
    ASSERT_TRUE(engine::Input::PressObject(Box(index).GetGameObject()));
    RunFrames(1);
  }
};

TEST_F(AdGiftBoxTest, BothBoxesCountDownFromTheirFullCoolDownAndLightUpAtTheLimit) {
  EXPECT_EQ(TimeText(0), "10:00");
  EXPECT_EQ(TimeText(1), "30:00");
  RunSeconds(1.0);
  EXPECT_EQ(TimeText(0), "09:59");
  EXPECT_EQ(TimeText(1), "29:59");
  RunSeconds(1.0);
  EXPECT_EQ(TimeText(0), "09:58");
  EXPECT_FALSE(Ready(0));

  // 598 plus one second is 599, and 600 - 599 leaves 00:01; the next second reaches 600 and lights
  // the box.
  Owner()._UnityAdsTime[0] = 598;
  RunSeconds(1.0);
  EXPECT_EQ(TimeText(0), "00:01");
  EXPECT_FALSE(Ready(0));
  RunSeconds(1.0);
  EXPECT_TRUE(Ready(0));
  EXPECT_FALSE(Ready(1));
}

TEST_F(AdGiftBoxTest, ACoolingBoxSaysSoAndShowsNoAd) {
  const int shown = engine::Ads::RewardedShown();
  Touch(0);
  EXPECT_EQ(Alerts().back(), Red("Err_UnityAds_01"));
  EXPECT_EQ(engine::Ads::RewardedShown(), shown);
}

TEST_F(AdGiftBoxTest, AWatchedAdPaysTheCashBoxSavesAndRestartsTheCountdown) {
  MakeReady(1);
  const std::int64_t cash = Record()._Cash;
  Touch(1);
  EXPECT_TRUE(OverlayShown());
  WatchAd();
  const std::int64_t paid = Record()._Cash - cash;
  EXPECT_TRUE(paid == 1 || paid == 2) << paid;
  EXPECT_EQ(Saved()._Cash, Record()._Cash);
  EXPECT_NE(uiRoot->GetComponentInChildren<qv::GetItemUI>(), nullptr);
  EXPECT_FALSE(Ready(1));
  // The countdown starts again from the full cool-down.
  EXPECT_LE(Owner()._UnityAdsTime[1], 1);
  // Up to one second may have been counted since the restart: 1800 - 0 reads 30:00, 1800 - 1 reads
  // 29:59.
  EXPECT_TRUE(TimeText(1) == "30:00" || TimeText(1) == "29:59") << TimeText(1);
}

TEST_F(AdGiftBoxTest, ASkippedAdLeavesTheBoxReady) {
  MakeReady(0);
  engine::Ads::SetRewardedOutcome(engine::AdNetwork::Primary, engine::AdOutcome::Skip);
  const std::size_t mail = Record()._MessageList.size();
  Touch(0);
  WatchAd();
  EXPECT_TRUE(Ready(0));
  // The counter stays at the limit, so the player can try again at once.
  EXPECT_EQ(Owner()._UnityAdsTime[0], 600);
  EXPECT_EQ(Record()._MessageList.size(), mail);
}

TEST_F(AdGiftBoxTest, TheCashBoxPaysOneOrTwoAndTheItemBoxOnlyTheFirstThreeRows) {
  std::set<std::int64_t> cash;
  for (int i = 0; i < 60; ++i) {
    const std::int64_t before = Record()._Cash;
    AdGiftBox::GiveCashReward({});
    cash.insert(Record()._Cash - before);
  }
  // Exact equality needs both amounts to turn up in the 60 draws and fails on any third amount.
  EXPECT_EQ(cash, (std::set<std::int64_t>{1, 2}));

  const std::set<std::string> firstRows = {"Item_000020", "Item_000500", "Item_000031"};
  std::set<std::string> codes;
  for (int i = 0; i < 60; ++i) {
    // Emptied before each draw, so the single entry is the mail of this draw and the last save
    // holds one mail.
    Record()._MessageList.clear();
    AdGiftBox::GiveItemReward({});
    ASSERT_EQ(Record()._MessageList.size(), 1u);
    const qv::MessageData& mail = *Record()._MessageList.back();
    codes.insert(mail._ItemData->_ItemCode);
    if (mail._ItemData->_ItemCode == "Item_000020") {
      EXPECT_GE(mail._Count, 3);
      EXPECT_LE(mail._Count, 5);
    }
  }
  for (const std::string& code : codes) EXPECT_TRUE(firstRows.contains(code)) << code;
  EXPECT_EQ(Saved()._MessageList.size(), 1u);
}

TEST_F(AdGiftBoxTest, ABoxGoneDuringTheAdStillPays) {
  MakeReady(1);
  const std::int64_t cash = Record()._Cash;
  Touch(1);
  // The box goes away between the press and the end of the ad, so payment and restart cannot
  // depend on it.
  engine::Destroy(&Box(1).GetGameObject());
  WatchAd();
  EXPECT_GT(Record()._Cash, cash);
  EXPECT_LE(Owner()._UnityAdsTime[1], 1);
}

}  // namespace
