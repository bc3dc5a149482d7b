/*
 * Plays the daily login calendar as a user would. A test sets the record's login day, and Reset
 * advances it and returns the opened screen. Slot buttons are then pressed by name and the result
 * is read from the slot marks, the alerts, the live record and its saved copy. Days count from
 * zero throughout, so slot 0 is day one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "engine/input/Input.h"
#include "engine/object/Transform.h"
#include "items/ItemIcon.h"
#include "meta/MessageData.h"
#include "shops/DailyLoginRewardUI.h"
#include "tests/shops/AdFixture.h"

namespace {

using qv::DailyLoginRewardUI;

// The shipped calendar: Cash(50), Item_000500(3), ... Cash(300), seven days.
class DailyLoginRewardUITest : public shopstest::AdTest {
 protected:
  void BeforeStart() override {
    AdTest::BeforeStart();
    DailyLoginRewardUI::RegisterTemplates();
    qv::ItemIcon::RegisterTemplates();
  }
  // The daily reset: the next day, and the calendar opened.
  DailyLoginRewardUI* Reset() {
    // Screens left from an earlier reset go first, because the count below must find just the new
    // one.
    for (DailyLoginRewardUI* open : uiRoot->GetComponentsInChildren<DailyLoginRewardUI>())
      engine::Destroy(&open->GetGameObject());
    // This frame lets the destruction take effect before the day advances.
    RunFrames(1);
    qv::MyUtil::AddLoginDay();
    RunFrames(1);
    std::vector<DailyLoginRewardUI*> open = uiRoot->GetComponentsInChildren<DailyLoginRewardUI>();
    // None or several open screens give null, so callers assert on the result before they
    // dereference it.
    return open.size() == 1 ? open[0] : nullptr;
  }
  // Slots are found by the day number as their object name.
  static engine::GameObject& Slot(DailyLoginRewardUI& screen, int day) {
    return screen._List->GetTransform().Find(std::to_string(day))->GetGameObject();
  }
  static bool Shows(DailyLoginRewardUI& screen, int day, const char* mark) {
    return Slot(screen, day).GetTransform().Find(mark)->GetGameObject().ActiveSelf();
  }
  void Press(engine::GameObject& object) {
    ASSERT_TRUE(engine::Input::PressObject(object));
    RunFrames(1);
  }
  void Claim(DailyLoginRewardUI& screen, int day) {
    Press(Slot(screen, day).GetTransform().Find("Btn")->GetGameObject());
  }
  void Close(DailyLoginRewardUI& screen) { Press(screen.GetTransform().Find("CloseBtn")->GetGameObject()); }
};

TEST_F(DailyLoginRewardUITest, ANewRecordsFirstResetOffersDayOneWhichPaysOnceAndSaves) {
  // Advancing from -1 gives day 0, the first slot.
  Record()._LoginDay = -1;
  DailyLoginRewardUI* screen = Reset();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Record()._LoginDay, 0);
  EXPECT_TRUE(Shows(*screen, 0, "HERE"));
  EXPECT_FALSE(Shows(*screen, 0, "Done"));
  EXPECT_FALSE(Shows(*screen, 1, "HERE"));
  EXPECT_TRUE(Shows(*screen, 0, "Cash"));
  EXPECT_TRUE(Shows(*screen, 1, "Item"));
  EXPECT_EQ(screen->_List->GetTransform().ChildCount(), 8);  // seven days and the end

  // Closing first: a note, and the screen stays.
  Close(*screen);
  EXPECT_EQ(Alerts().back(), Note("NoGet_01"));
  ASSERT_EQ(uiRoot->GetComponentsInChildren<DailyLoginRewardUI>().size(), 1u);

  // Another day: red, nothing paid.
  const std::int64_t cash = Record()._Cash;
  Claim(*screen, 2);
  EXPECT_EQ(Alerts().back(), Red("Day_02"));
  EXPECT_EQ(Record()._Cash, cash);

  Claim(*screen, 0);
  EXPECT_EQ(Record()._Cash, cash + 50);
  EXPECT_EQ(Saved()._Cash, cash + 50);
  EXPECT_TRUE(Shows(*screen, 0, "Done"));
  EXPECT_FALSE(Shows(*screen, 0, "HERE"));
  // A second press on a paid day must leave the cash at the first claim's total.
  Claim(*screen, 0);
  EXPECT_EQ(Record()._Cash, cash + 50);

  // The same button that was refused before the claim now closes the screen.
  Close(*screen);
  EXPECT_TRUE(uiRoot->GetComponentsInChildren<DailyLoginRewardUI>().empty());
}

TEST_F(DailyLoginRewardUITest, AnItemDayGoesToTheMailAndPastDaysShowDone) {
  Record()._LoginDay = 0;
  DailyLoginRewardUI* screen = Reset();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(Shows(*screen, 0, "Done"));
  EXPECT_TRUE(Shows(*screen, 1, "HERE"));
  // The mail is compared by growth, so messages already in the record do not matter.
  const std::size_t mail = Record()._MessageList.size();
  Claim(*screen, 1);
  ASSERT_EQ(Record()._MessageList.size(), mail + 1);
  EXPECT_EQ(Record()._MessageList.back()->_ItemData->_ItemCode, "Item_000500");
  EXPECT_EQ(Record()._MessageList.back()->_Count, 3);
  EXPECT_EQ(Saved()._MessageList.size(), mail + 1);
}

TEST_F(DailyLoginRewardUITest, TheLastDaySaysSoAndTheNextResetWrapsToDayOne) {
  // The reset moves 5 to 6, the last of seven days, and the following one goes from 6 back to 0.
  Record()._LoginDay = 5;
  DailyLoginRewardUI* screen = Reset();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(Record()._LoginDay, 6);
  Claim(*screen, 6);
  EXPECT_EQ(Alerts().back(), Note("Day_03"));
  screen = Reset();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Record()._LoginDay, 0);
  EXPECT_TRUE(Shows(*screen, 0, "HERE"));
}

}  // namespace
