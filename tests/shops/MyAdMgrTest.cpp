/*
 * Exercises the advertisement manager against a scripted ad service. A test chooses the outcome,
 * requests an ad with an action that counts its runs, lets the ad end and checks the count, the
 * overlay and the alerts. Interstitials are tested by moving the device clock, since their wait is
 * measured in device time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/SimpleScript.h"
#include "engine/platform/Ads.h"
#include "engine/platform/DeviceClock.h"
#include "engine/storage/Prefs.h"
#include "tests/shops/AdFixture.h"

namespace {

using engine::AdNetwork;
using engine::AdOutcome;

class MyAdMgrTest : public shopstest::AdTest {
 protected:
  // The clock is shared by the whole program, so a time set by one test must not reach the next.
  void TearDown() override {
    engine::DeviceClock::Reset();
    AdTest::TearDown();
  }
  // Counts how often the reward action has run; a test that loops resets it for each case.
  int granted = 0;
  void Request(AdNetwork network) {
    Ads().ShowRewardedAd(network, [this] { ++granted; });
  }
};

// A skipped ad counts as shown but grants nothing, so the two numbers are kept apart.
struct OutcomeCase {
  const char* name;
  AdOutcome primary;
  AdOutcome backup;
  AdNetwork asked;
  int granted;
  int shown;
  bool noAds;
};

TEST_F(MyAdMgrTest, RewardedAdsOverTheServicesOutcomes) {
  // The fallback goes one way: a backup request is served by the primary, but a primary request is
  // refused even when the backup is ready.
  const std::vector<OutcomeCase> cases = {
      {"completed", AdOutcome::Complete, AdOutcome::Complete, AdNetwork::Primary, 1, 1, false},
      {"skipped", AdOutcome::Skip, AdOutcome::Complete, AdNetwork::Primary, 0, 1, false},
      {"primary not ready", AdOutcome::NotReady, AdOutcome::Complete, AdNetwork::Primary, 0, 0, true},
      {"backup not ready, primary ready", AdOutcome::Complete, AdOutcome::NotReady, AdNetwork::Backup, 1, 1,
       false},
      {"neither ready", AdOutcome::NotReady, AdOutcome::NotReady, AdNetwork::Backup, 0, 0, true},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Ads::SetRewardedOutcome(AdNetwork::Primary, c.primary);
    engine::Ads::SetRewardedOutcome(AdNetwork::Backup, c.backup);
    granted = 0;
    // The service keeps a running total, so each case compares the difference.
    const int shownBefore = engine::Ads::RewardedShown();
    Request(c.asked);
    // The overlay is up as soon as the request returns, while the refusal alert is read one frame
    // later.
    EXPECT_EQ(OverlayShown(), !c.noAds);
    RunFrames(1);
    EXPECT_EQ(Alerts().empty(), !c.noAds) << ::testing::PrintToString(Alerts());
    if (c.noAds) {
      EXPECT_EQ(Alerts().back(), Red("NoAds_01"));
    }
    WatchAd();
    EXPECT_EQ(granted, c.granted);
    EXPECT_EQ(engine::Ads::RewardedShown() - shownBefore, c.shown);
    EXPECT_FALSE(OverlayShown());
    // Alerts from this case would break the next one's check for an empty list.
    engine::DestroyChildren(uiRoot.Get());
    RunFrames(1);
  }
}

TEST_F(MyAdMgrTest, ARepeatedCompletionGrantsNothingMore) {
  Request(AdNetwork::Primary);
  WatchAd();
  ASSERT_EQ(granted, 1);
  // The completion is repeated through the service's event and by a direct call; the action was
  // cleared after the first grant, so neither finds one to run.
  engine::Ads::RewardedCompleted().Raise(AdNetwork::Primary, std::string(engine::Ads::kDefaultPlacement));
  Ads().RewardedAdCompletedHandler(AdNetwork::Primary, "rewardedVideo");
  EXPECT_EQ(granted, 1);
  EXPECT_FALSE(Ads().OKAct);
}

TEST_F(MyAdMgrTest, AnAdThatNeverEndsLosesItsOverlayAfterAMinuteAndGrantsNothing) {
  Ads().ShowRewardedAd(AdNetwork::Primary, [this] { ++granted; });
  // The service's own ending is lost.
  engine::Ads::RewardedCompleted().Remove(&Ads(), &qv::MyAdMgr::RewardedAdCompletedHandler);
  // 30 and then 31 seconds put the checks on either side of the one-minute limit.
  RunSeconds(30);
  EXPECT_TRUE(OverlayShown());
  RunSeconds(31);
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(Logs().Contains("the advertisement never ended"));
  // An ending that arrives after the timeout finds its reward already given up.
  Ads().RewardedAdCompletedHandler(AdNetwork::Primary, "rewardedVideo");
  EXPECT_EQ(granted, 0);
}

TEST_F(MyAdMgrTest, AnActionOutlivingItsScreenTouchesItOnlyWhileItLives) {
  engine::GameObject& screen = engine::GameObject::Create("Screen", uiRoot.Get());
  // The reference reads as null once the screen is destroyed, so the action can outlive it.
  engine::Ref<engine::GameObject> held = &screen;
  Ads().ShowRewardedAd(AdNetwork::Primary, [this, held] {
    ++granted;
    if (engine::GameObject* alive = held.Get()) alive->SetName("Rewarded");
  });
  engine::Destroy(&screen);
  WatchAd();
  EXPECT_EQ(granted, 1);
}

TEST_F(MyAdMgrTest, InterstitialsAreHeldToOnePerTenMinutes) {
  using std::chrono::minutes;
  const auto start = std::chrono::system_clock::now();
  engine::DeviceClock::Set(start);
  Ads().ShowInterstitialAd();
  engine::DeviceClock::Set(start + minutes(9));
  Ads().ShowInterstitialAd();
  EXPECT_EQ(engine::Ads::InterstitialsShown(), 1);

  // The forced ad ignores the wait but starts it again at minute 9. Minute 11 is therefore
  // refused, although it is more than ten minutes after the first ad, and minute 20 is allowed.
  Ads().MustShowInterstitialAd();
  EXPECT_EQ(engine::Ads::InterstitialsShown(), 2);
  // The forced one restarted the wait.
  engine::DeviceClock::Set(start + minutes(11));
  Ads().ShowInterstitialAd();
  EXPECT_EQ(engine::Ads::InterstitialsShown(), 2);
  engine::DeviceClock::Set(start + minutes(20));
  Ads().ShowInterstitialAd();
  EXPECT_EQ(engine::Ads::InterstitialsShown(), 3);

  // None ready: nothing shown and the wait untouched.
  engine::Ads::SetInterstitialReady(false);
  engine::DeviceClock::Set(start + minutes(40));
  // At minute 40 the wait has passed, so readiness alone stops the ad, and the stored time must
  // stay the same.
  const std::string stored = engine::Prefs::Protected().GetString(qv::MyAdMgr::kInterstitialKey);
  Ads().MustShowInterstitialAd();
  Ads().ShowInterstitialAd();
  EXPECT_EQ(engine::Ads::InterstitialsShown(), 3);
  EXPECT_EQ(engine::Prefs::Protected().GetString(qv::MyAdMgr::kInterstitialKey), stored);
}

}  // namespace
