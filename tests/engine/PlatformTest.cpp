/*
 * Drives the engine's ads, analytics, game services and device calls through a test harness and
 * checks when their answers arrive. Rewarded ad results and the analytics check answer once frames
 * have run, while sign-in and the background event answer inside the call. Tests choose the
 * outcome beforehand, through calls such as SetRewardedOutcome and SetSignInAllowed. Opening a
 * link, restarting and quitting are recorded as requests that a test can read back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log/LogCapture.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameServices.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"

namespace {

using engine::Device;
using engine::GameServices;
using engine::SystemLanguage;

using engine::AdNetwork;
using engine::AdOutcome;
using engine::Ads;

class PlatformTest : public engine::EngineTest {};

// Records the ad events the way the advertisement manager subscribes to them.
struct AdJournal {
  std::vector<std::string> lines;
  // Both lambdas hold this, so a copy of the journal would stay as it was while the first one
  // fills. It has to exist before an ad ends, because it hears just what is raised after it
  // subscribes.
  AdJournal() {
    Ads::RewardedCompleted().Add([this](AdNetwork network, std::string placement) {
      lines.push_back("completed " + std::string(Ads::NetworkName(network)) + " " + placement);
    });
    Ads::RewardedSkipped().Add([this](AdNetwork network, std::string placement) {
      lines.push_back("skipped " + std::string(Ads::NetworkName(network)) + " " + placement);
    });
  }
};

TEST_F(PlatformTest, RewardedAdCompletesAfterAShortDelayThroughTheFrameLoop) {
  AdJournal journal;
  Ads::Initialize();
  EXPECT_TRUE(Ads::IsInitialized());
  ASSERT_TRUE(Ads::IsRewardedReady(AdNetwork::Primary));
  Ads::ShowRewarded(AdNetwork::Primary);
  EXPECT_TRUE(journal.lines.empty());  // never inside the call
  // Stops 0.1 s short of the delay, and the next run ends 0.1 s past it, which ties the result to
  // kStandInSeconds.
  RunSeconds(Ads::kStandInSeconds - 0.1);
  EXPECT_TRUE(journal.lines.empty());
  RunSeconds(0.2);
  EXPECT_EQ(journal.lines, std::vector<std::string>{"completed Primary rewardedVideo"});
  RunSeconds(2.0);
  EXPECT_EQ(journal.lines.size(), 1u);  // once per show
  EXPECT_EQ(Ads::RewardedShown(), 1);
}

TEST_F(PlatformTest, TestsChooseSkipOrNotReadyPerNetwork) {
  AdJournal journal;
  // Outcomes are held per network: Primary being not ready leaves Backup ready. Skip is the way a
  // shown ad ends, so it does not make the network unready.
  Ads::SetRewardedOutcome(AdNetwork::Backup, AdOutcome::Skip);
  Ads::SetRewardedOutcome(AdNetwork::Primary, AdOutcome::NotReady);
  EXPECT_FALSE(Ads::IsRewardedReady(AdNetwork::Primary));
  EXPECT_TRUE(Ads::IsRewardedReady(AdNetwork::Backup));
  Ads::ShowRewarded(AdNetwork::Backup);
  RunSeconds(Ads::kStandInSeconds + 0.1);
  EXPECT_EQ(journal.lines, std::vector<std::string>{"skipped Backup rewardedVideo"});

  // Shown anyway while not ready: ends as skipped, so nothing is granted and nobody waits forever.
  Ads::ShowRewarded(AdNetwork::Primary);
  RunSeconds(Ads::kStandInSeconds + 0.1);
  EXPECT_EQ(journal.lines.back(), "skipped Primary rewardedVideo");
  EXPECT_TRUE(Logs().Contains("while none was ready"));

  Ads::SetInterstitialReady(false);
  EXPECT_FALSE(Ads::IsInterstitialReady());
  // An interstitial shown while not ready is not counted, so the total is 0 here and 1 after the
  // next show.
  Ads::ShowInterstitial();
  EXPECT_EQ(Ads::InterstitialsShown(), 0);
  Ads::SetInterstitialReady(true);
  Ads::ShowInterstitial();
  EXPECT_EQ(Ads::InterstitialsShown(), 1);
}

TEST_F(PlatformTest, AnalyticsDependencyCheckAnswersInTheFrameLoop) {
  std::string status;
  // The callback writes to a local by reference, so the frame that delivers the answer has to run
  // before the test returns.
  engine::Analytics::CheckDependencies([&](const std::string& s) { status = s; });
  EXPECT_EQ(status, "");
  RunFrames(1);
  EXPECT_EQ(status, "Available");
  // The check reports a status and initializes nothing; that takes the separate call.
  EXPECT_FALSE(engine::Analytics::IsInitialized());
  engine::Analytics::Initialize();
  EXPECT_TRUE(engine::Analytics::IsInitialized());
}

TEST_F(PlatformTest, GoingToTheBackgroundRaisesTheDeviceEvent) {
  int raised = 0;
  Device::GoingToBackground().Add([&] { ++raised; });
  // Raised inside the call, with no frame run in between.
  Device::EnterBackground();
  EXPECT_EQ(raised, 1);
  // Quit leaves a request on the engine, and the test goes on running after it.
  Device::Quit();
  EXPECT_TRUE(GetEngine().QuitRequested());
}

TEST_F(PlatformTest, LeaderboardScoresCountOnlyWhileSignedInAndKeepTheBest) {
  EXPECT_FALSE(GameServices::IsInitialized());
  EXPECT_EQ(GameServices::LocalUserId(), "");
  // While signed out a report returns false and stores nothing, so the best score has no value
  // rather than 0.
  EXPECT_FALSE(GameServices::ReportScore("clear_stage_count", 5));
  EXPECT_FALSE(GameServices::BestScore("clear_stage_count").has_value());

  bool answer = false;
  // The answer comes before SignIn returns, so no frame is needed.
  GameServices::SignIn([&](bool ok) { answer = ok; });
  EXPECT_TRUE(answer);
  EXPECT_TRUE(GameServices::IsInitialized());
  EXPECT_EQ(GameServices::LocalUserId(), engine::Settings::GameServicesUserId());
  EXPECT_FALSE(GameServices::LocalUserId().empty());

  // Above 2147483647, so a 32-bit score anywhere on the way would break it.
  EXPECT_TRUE(GameServices::ReportScore("attack_point", 3000000000LL));
  // A lower score is still accepted and returns true, but the best stays at 3000000000.
  EXPECT_TRUE(GameServices::ReportScore("attack_point", 12));
  EXPECT_TRUE(GameServices::ReportScore("dungeon_floor", 7));
  EXPECT_EQ(GameServices::BestScore("attack_point"), 3000000000LL);
  EXPECT_EQ(GameServices::BestScore("dungeon_floor"), 7);

  engine::Prefs::Save();
  // Closes the store so that the next read has to come from the file and not from memory.
  engine::Prefs::Close();
  EXPECT_EQ(GameServices::BestScore("attack_point"), 3000000000LL);  // kept in the prefs
  EXPECT_EQ(engine::Prefs::FilePath().parent_path(), Harness().SaveDir());

  GameServices::ShowLeaderboard("attack_point");
  EXPECT_TRUE(Logs().Contains("leaderboard attack_point best 3000000000"));
}

TEST_F(PlatformTest, RefusedSignInLeavesTheServicesUninitialised) {
  GameServices::SetSignInAllowed(false);
  // Starts as true, so the false below proves that the callback ran.
  bool answer = true;
  GameServices::SignIn([&](bool ok) { answer = ok; });
  EXPECT_FALSE(answer);
  EXPECT_FALSE(GameServices::IsInitialized());
  GameServices::SetSignInAllowed(true);
  GameServices::SignIn();
  EXPECT_TRUE(GameServices::IsInitialized());
  GameServices::SignOut();
  EXPECT_FALSE(GameServices::ReportScore("clear_raid", 1));
}

TEST_F(PlatformTest, SystemLanguageComesFromTheLocale) {
  struct Case {
    // nullptr means that the variable is unset for the row.
    const char* lcAll;
    const char* lang;
    SystemLanguage expected;
  };
  // LC_ALL wins over LANG, as in the Japanese row where LANG says Korean. German has no value
  // expected of its own and gives Other, while the plain C locale counts as English.
  for (const Case& c : {Case{nullptr, "ko_KR.UTF-8", SystemLanguage::Korean},
                        Case{"ja_JP.UTF-8", "ko_KR.UTF-8", SystemLanguage::Japanese},
                        Case{nullptr, "en_US.UTF-8", SystemLanguage::English},
                        Case{nullptr, "de_DE.UTF-8", SystemLanguage::Other},
                        Case{nullptr, "C.UTF-8", SystemLanguage::English}}) {
    Device::Reset();
    if (c.lcAll) {
      setenv("LC_ALL", c.lcAll, 1);
    } else {
      unsetenv("LC_ALL");
    }
    // In POSIX, LC_MESSAGES ranks between LC_ALL and LANG, so a value from the machine running the
    // test could hide LANG.
    unsetenv("LC_MESSAGES");
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(Device::Language(), c.expected) << c.lang;
  }
  // LANG still says C.UTF-8 here, so Korean shows that a language set by call wins over the
  // locale.
  Device::SetLanguage(SystemLanguage::Korean);
  EXPECT_EQ(Device::Language(), SystemLanguage::Korean);
  EXPECT_EQ(Device::LanguageName(SystemLanguage::Japanese), "Japanese");
}

TEST_F(PlatformTest, LinksRestartAndQuitAreRecordedRequests) {
  engine::LogCapture& log = Logs();
  Device::OpenUrl("market://details?id=com.example.game");
  Device::OpenUrl("mailto:support@qv-game.invalid?subject=QV%2F");
  EXPECT_EQ(Device::OpenedUrls(), (std::vector<std::string>{"market://details?id=com.example.game",
                                                            "mailto:support@qv-game.invalid?subject=QV%2F"}));
  EXPECT_TRUE(log.Contains("Device: open market://details?id=com.example.game"));
  EXPECT_FALSE(Device::RestartRequested());
  Device::Restart();
  Device::Quit();
  EXPECT_TRUE(Device::RestartRequested());
  EXPECT_TRUE(GetEngine().QuitRequested());
  EXPECT_TRUE(Device::QuitRequested());
  Device::ClearRequests();
  EXPECT_FALSE(Device::QuitRequested());
  // The model and system depend on the machine, so only a non-empty answer is asked for.
  EXPECT_FALSE(Device::Model().empty());
  EXPECT_FALSE(Device::OperatingSystem().empty());
  EXPECT_EQ(Device::AppVersion(), engine::Settings::AppVersion());
}

}  // namespace
