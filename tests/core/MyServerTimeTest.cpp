/*
 * Checks the server clock and the daily reset it makes on the player's record. A fixture sets the
 * network clock and may save a record before the owner starts, and one frame later the first daily
 * check has run. Tests then move the network clock, call the check directly and count resets by
 * their log line. The derived fixtures supply a record whose start day is days old, ahead of the
 * clock or unreadable, and the last test runs the check with no record owner at all.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "OwnerFixture.h"
#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "engine/platform/NetworkClock.h"
#include "engine/time/Time.h"
#include "stages/MyDungeonData.h"

namespace {

using coretest::OwnerTest;
using qv::MyServerTime;
using namespace std::chrono;

// Takes the civil date as midnight UTC and adds the time of day, so Utc(2026, 12, 27, 23, 59) lies
// one minute before the 28th.
engine::NetworkClock::TimePoint Utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return sys_days{year(y) / month(mo) / day(d)} + hours(h) + minutes(mi) + seconds(s);
}

// The owner starts with the clock; the daily check runs one frame after its start-up.
class ClockTest : public OwnerTest {
 protected:
  // Both startUtc and stored are used up here, so a derived fixture has to fill them before it
  // calls this one. With stored left null no record is saved, and the owner begins with a new one.
  void BeforeStart() override {
    MyServerTime::RegisterTemplates();
    engine::NetworkClock::Set(startUtc);
    if (stored) {
      ASSERT_TRUE(qv::UserDataStore::Save(*stored));
    }
  }
  void SetUp() override {
    OwnerTest::SetUp();
    RunFrames(1);
    ASSERT_TRUE(MyServerTime::Instance);
  }
  // Calls the check itself instead of waiting for the clock's own tick, so a test can jump to an
  // exact second.
  void CheckAt(engine::NetworkClock::TimePoint utc) {
    engine::NetworkClock::Set(utc);
    MyServerTime::Instance->CheckEndTime();
  }
  // The log is not cleared between checks, so this is a running total for the test.
  int Resets() { return Logs().Count("하루가 지났습니다."); }

  engine::NetworkClock::TimePoint startUtc = Utc(2026, 12, 27, 23, 59);
  std::unique_ptr<qv::QVUserData> stored;
};

TEST_F(ClockTest, ANewRecordStartsItsDayAndResetsAtTheNextMidnightOnce) {
  // The first check writes the date alone, while a reset writes it with 00:00:00. The two forms
  // tell which path stored the day.
  EXPECT_EQ(Record()._StartTime, "12/27/2026") << "the first check stores the day, no reset";
  EXPECT_EQ(Resets(), 0);
  EXPECT_EQ(MyServerTime::Instance->_EndTimeStr, "12/28/2026");
  // Set by hand so that the reset can be seen clearing it.
  Record().isCloudSaveDone = true;

  // A second before midnight nothing happens, and at exactly 00:00 the reset runs: the end time
  // already belongs to the new day.
  CheckAt(Utc(2026, 12, 27, 23, 59, 59));
  EXPECT_EQ(Resets(), 0);
  CheckAt(Utc(2026, 12, 28, 0, 0));
  EXPECT_EQ(Resets(), 1);
  EXPECT_EQ(Record()._StartTime, "12/28/2026 00:00:00");
  EXPECT_FALSE(Record().isCloudSaveDone);
  EXPECT_EQ(Saved()._StartTime, "12/28/2026 00:00:00") << "the reset's save holds the new day";
  EXPECT_EQ(MyServerTime::Instance->_EndTimeStr, "12/29/2026");

  // Both times lie before the new end of 12/29, so the total stays at 1.
  CheckAt(Utc(2026, 12, 28, 13, 0));
  CheckAt(Utc(2026, 12, 28, 23, 59));
  EXPECT_EQ(Resets(), 1);
}

TEST_F(ClockTest, TheClockFollowsTheTrustedTimeEverySecondEvenWhilePaused) {
  EXPECT_EQ(MyServerTime::_CurrentTime, qv::DateText::FromCivil(2026, 12, 27, 23, 59));
  engine::Time::timeScale = 0.0001f;
  engine::NetworkClock::Set(Utc(2026, 12, 28, 8, 30, 5));
  // At this time scale 1.1 s is next to nothing in game time, so the update can only come from a
  // tick in real time. The extra 0.1 s carries the run past the one-second tick.
  RunSeconds(1.1);
  EXPECT_EQ(MyServerTime::_CurrentTime, qv::DateText::FromCivil(2026, 12, 28, 8, 30, 5));
  EXPECT_EQ(MyServerTime::Instance->_CurrentTimeStr, "12/28/2026 08:30:05");
}

class OldRecordTest : public ClockTest {
 protected:
  // The allowances and flags are given values other than those the test expects afterwards, so a
  // field the reset left out would show. For example _FreeEnterCount goes from 0 to 5 and
  // _ResetFreeEnterCount from 3 to 0.
  void BeforeStart() override {
    stored = std::make_unique<qv::QVUserData>();
    qv::QVUserData& r = *stored;
    r._Nick = "old";
    r._StartTime = "12/24/2026 00:00:00";
    r.isCloudSaveDone = true;
    r._LoginDay = -1;
    r._MyLeagueData._FreeEnterCount = 0;
    r._MyLeagueData._ResetFreeEnterCount = 3;
    r._MyDeliveryData._isDoneReward = true;
    r._MyDeliveryData._ResetCount = 2;
    r._MyQuestData._CompleteQuestCount = 5;
    r._MyBlackSmith._Level = 1;
    for (int i = 0; i < 10; ++i) {
      auto block = std::make_shared<qv::MyDungeonData>();
      block->_Floor = false;
      block->_RefairCount = 2;
      r._ClearDungeonFloorIndex.push_back(block);
    }
    startUtc = Utc(2026, 12, 27, 10, 0);
    ClockTest::BeforeStart();
  }
};

TEST_F(OldRecordTest, ARecordDaysOldResetsOnceAndEveryAllowanceIsRefilled) {
  // Three days have passed since 12/24, yet there is one reset, not one per day, and the stored
  // day jumps straight to today.
  EXPECT_EQ(Resets(), 1);
  const qv::QVUserData& r = Record();
  EXPECT_EQ(r._StartTime, "12/27/2026 00:00:00");
  EXPECT_FALSE(r.isCloudSaveDone);
  EXPECT_EQ(r.freePetValue, 100);
  EXPECT_EQ(r._MyLeagueData._FreeEnterCount, 5);
  EXPECT_EQ(r._MyLeagueData._ResetFreeEnterCount, 0);
  EXPECT_FALSE(r._MyDeliveryData._isDoneReward);
  EXPECT_EQ(r._MyDeliveryData._ResetCount, 0);
  EXPECT_EQ(r._MyQuestData._CompleteQuestCount, 0);
  EXPECT_EQ(r._MyBlackSmith._Stamina, 10);
  // The reset moves _LoginDay on from -1 to 0, and 0 is the day named in the dialog's log line.
  EXPECT_EQ(r._LoginDay, 0);
  EXPECT_TRUE(Logs().Contains("no daily-login dialog \"UI/Lobby/DailyLoginRewardUI\" to open for day 0"));
  EXPECT_TRUE(Owner()._FirstInfoUI);
  int evil = 0;
  for (const auto& block : r._ClearDungeonFloorIndex) {
    EXPECT_TRUE(block->_Floor);
    EXPECT_EQ(block->_RefairCount, 0);
    if (block->_EvilFloor) ++evil;
  }
  EXPECT_FALSE(r._ClearDungeonFloorIndex[9]->_EvilFloor) << "the special block itself";
  // Block 9 is checked not to be among them, so the 3 to 5 marked blocks all lie at indexes 0 to
  // 8.
  EXPECT_GE(evil, 3);
  EXPECT_LE(evil, 5);

  // What a restart on the same day would read: no second reset.
  EXPECT_EQ(Saved()._StartTime, "12/27/2026 00:00:00");
  EXPECT_EQ(Saved().freePetValue, 100);
  CheckAt(Utc(2026, 12, 27, 22, 0));
  EXPECT_EQ(Resets(), 1);
}

class FutureStartTest : public ClockTest {
 protected:
  void BeforeStart() override {
    stored = std::make_unique<qv::QVUserData>();
    stored->_Nick = "ahead";
    stored->_StartTime = "01/15/2027";
    startUtc = Utc(2026, 12, 27, 10, 0);
    ClockTest::BeforeStart();
  }
};

TEST_F(FutureStartTest, AStartDayAheadOfTheClockStandsUntilItHasPassed) {
  EXPECT_EQ(Resets(), 0);
  EXPECT_EQ(Record()._StartTime, "01/15/2027");
  EXPECT_EQ(Logs().Count("lies ahead of the clock"), 1);
  // The start-up check logged the first line and this one logs the second. On 01/15 the stored day
  // is no longer ahead, so 23:59 adds neither a line nor a reset. The reset comes when that day is
  // over, at 01/16 00:00.
  CheckAt(Utc(2026, 12, 28, 0, 1));
  CheckAt(Utc(2027, 1, 15, 23, 59));
  EXPECT_EQ(Resets(), 0);
  EXPECT_EQ(Logs().Count("lies ahead of the clock"), 2) << "one line per check while the day is ahead";
  CheckAt(Utc(2027, 1, 16, 0, 0));
  EXPECT_EQ(Resets(), 1);
  EXPECT_EQ(Record()._StartTime, "01/16/2027 00:00:00");
}

TEST_F(ClockTest, MovingTheClockForwardBackAndForwardAgainResetsOnlyForTheDaysThatPassed) {
  // The expected resets are the running total after the step. The first step goes from 12/27 23:59
  // past three midnights and still adds only 1. Going back adds nothing, because the stored 12/30
  // is kept and not lowered.
  struct Step {
    engine::NetworkClock::TimePoint at;
    int resets;
  };
  const Step steps[] = {
      {Utc(2026, 12, 30, 10, 0), 1},  // forward three days: one reset
      {Utc(2026, 12, 27, 12, 0), 1},  // back: the stored day lies ahead, nothing
      {Utc(2026, 12, 30, 11, 0), 1},  // forward again to the day already reset
      {Utc(2026, 12, 31, 0, 0), 2},   // the next day
  };
  for (const Step& step : steps) {
    CheckAt(step.at);
    EXPECT_EQ(Resets(), step.resets) << qv::DateText::Format(MyServerTime::_CurrentTime);
  }
  EXPECT_EQ(Saved()._StartTime, "12/31/2026 00:00:00");
}

class DamagedStartTest : public ClockTest {
 protected:
  void BeforeStart() override {
    stored = std::make_unique<qv::QVUserData>();
    stored->_Nick = "damaged";
    // Neither the order of the parts nor the tail fits the month/day/year text that the clock
    // stores.
    stored->_StartTime = "2026-12-20 garbage";
    ClockTest::BeforeStart();
  }
};

TEST_F(DamagedStartTest, AStartDayThatDoesNotReadBecomesTodayWithALogLine) {
  // An unreadable day ends up like a first check: today's date alone is stored and no reset is
  // made.
  EXPECT_EQ(Resets(), 0);
  EXPECT_EQ(Record()._StartTime, "12/27/2026");
  EXPECT_TRUE(Logs().Contains("does not read"));
}

TEST_F(ClockTest, TheOwnersClockSurvivesSceneLoadsAndASecondClockRemovesItself) {
  MyServerTime* clock = MyServerTime::Instance.Get();
  LoadSceneNow("LobbyScene");
  RunFrames(2);
  EXPECT_EQ(MyServerTime::Instance.Get(), clock);
  engine::GameObject* second = engine::Instantiate(MyServerTime::kTemplatePath);
  ASSERT_NE(second, nullptr);
  // The second clock is marked as destroyed by the time Instantiate returns, with no frame in
  // between.
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_EQ(MyServerTime::Instance.Get(), clock);
}

TEST(ClockWithoutOwner, TheDailyCheckNeedsARecordOwner) {
  // Builds its own engine instead of using the fixture, since the fixture would bring a record
  // owner with it.
  engine::TestEngine harness;
  MyServerTime::RegisterTemplates();
  engine::GameObject* clock = engine::Instantiate(MyServerTime::kTemplatePath);
  ASSERT_NE(clock, nullptr);
  ASSERT_TRUE(MyServerTime::Instance);
  MyServerTime::Instance->CheckEndTime();
  EXPECT_TRUE(harness.Logs().Contains("no record owner; no daily check"));
}

}  // namespace
