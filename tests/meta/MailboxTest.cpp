/*
 * Follows mail from the record's message list to the rows of the mailbox screen, through claiming
 * and into the inventory. Mail() queues entries, Open() makes the screen, and the frames run
 * afterwards let it build its rows in batches of ten, so a test has to run enough frames before it
 * counts rows or claims. Results are read from the record, the rows and the alerts, which must
 * agree with each other. The badge test uses the same message list without opening the screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommunityFixture.h"
#include "core/ETCMenuUI.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenRotation.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "meta/MessageIcon.h"
#include "meta/MessageSlot.h"
#include "meta/MessageUI.h"

namespace {

using qv::MessageSlot;
using qv::MessageUI;

class MailboxTest : public metatest::CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    qv::ETCMenuUI::RegisterTemplates();
    qv::ItemIcon::RegisterTemplates();
    qv::ItemInfoUI::RegisterTemplates();
    MessageUI::RegisterTemplates();
    Record()._CurrentInventorySlotCount = 10;
  }

  // Here count is the quantity inside one entry and times is the number of entries. A count of 0
  // makes an entry with nothing in it. Each entry gets its own ItemData, so no two share one.
  static void Mail(const std::string& code, int count, int times = 1) {
    for (int i = 0; i < times; ++i) {
      auto item = std::make_shared<qv::ItemData>();
      item->_ItemCode = code;
      qv::UserMgr::Singleton->AddItemToMessage(item, count);
    }
  }
  // The mailbox opened as the menu bar opens it; its Start runs in the next frame.
  MessageUI& Open() {
    engine::GameObject* screen = engine::Instantiate(MessageUI::kPath, uiRoot.Get());
    EXPECT_NE(screen, nullptr);
    return *screen->GetComponent<MessageUI>();
  }
  static std::vector<MessageSlot*> Rows(MessageUI& screen) {
    std::vector<MessageSlot*> rows;
    for (engine::Transform* child : screen._List->GetTransform().Children())
      if (child->GetGameObject().ActiveSelf())
        rows.push_back(child->GetGameObject().GetComponent<MessageSlot>());
    return rows;
  }
  // Counts inactive children as well, unlike Rows(), which makes it the measure of how far a build
  // has come.
  static std::size_t Built(MessageUI& screen) { return screen._List->GetTransform().Children().size(); }
  static bool Loading(MessageUI& screen) { return screen._LoadingUI && screen._LoadingUI->ActiveSelf(); }
  // The effect appears after a claim that took everything, and not after one that stopped for lack
  // of room.
  static bool Flashed() { return uiRoot->GetTransform().Find("WhiteEffect_01(Clone)") != nullptr; }
  // Adds up all inventory entries of the code, since one item may be spread over several.
  int Held(const std::string& code) {
    int held = 0;
    for (const auto& entry : Record()._Inventory)
      if (entry->_ItemData->_ItemCode == code) held += entry->_Count;
    return held;
  }
  void PressClaimAll(MessageUI& screen) { PressChild(screen.GetGameObject(), "UI/AllGetBtn"); }
};

TEST_F(MailboxTest, TwentyFiveEntriesBuildTenAFrameAndClaimAllWaitsMeanwhile) {
  Mail("Item_000001", 1, 25);
  MessageUI& screen = Open();
  // The first frame builds nothing, the next two add ten rows each and the fourth adds the
  // remaining five.
  const std::size_t expected[] = {0, 10, 20, 25};
  for (std::size_t built : expected) {
    RunFrames(1);
    EXPECT_EQ(Built(screen), built);
    if (built == 10) {
      // A claim in the middle of a build may only raise the alert. All 25 entries must stay in the
      // record and nothing may reach the inventory.
      screen.AllGetMessage();
      EXPECT_EQ(Alerts(), TextsOf({"Wait_01"}));
      EXPECT_EQ(Record()._MessageList.size(), 25u);
      EXPECT_EQ(Held("Item_000001"), 0);
    }
  }
  EXPECT_FALSE(Loading(screen));
  EXPECT_EQ(Rows(screen).size(), 25u);
}

TEST_F(MailboxTest, EmptyEntriesAtTheHeadGoAtTheFirstOpeningWithOneAlertAndASave) {
  Mail("Item_000001", 0, 2);
  Mail("Item_000031", 3);
  MessageUI& screen = Open();
  RunFrames(3);
  ASSERT_EQ(Record()._MessageList.size(), 1u);
  EXPECT_EQ(Record()._MessageList[0]->_ItemData->_ItemCode, "Item_000031");
  // Two empty entries were removed, yet the player sees one alert and not one for each.
  EXPECT_EQ(Alerts(), TextsOf({"Err_Message_01"}));
  // Reads the stored record, to show that the removal was saved and not just made in memory.
  EXPECT_EQ(Saved()._MessageList.size(), 1u);
  EXPECT_EQ(Rows(screen).size(), 1u);
}

TEST_F(MailboxTest, ClaimAllStopsWhereRoomRunsOutAndKeepsTheRest) {
  // Leaves exactly two free slots. Each weapon takes a slot of its own, so two of the five go in
  // and three stay in the mail.
  Record()._CurrentInventorySlotCount = static_cast<std::int32_t>(Record()._Inventory.size()) + 2;
  Mail("Weapon_000001", 1, 5);
  MessageUI& screen = Open();
  RunFrames(3);
  PressClaimAll(screen);
  EXPECT_EQ(Held("Weapon_000001"), 2);
  EXPECT_EQ(Record()._MessageList.size(), 3u);
  EXPECT_EQ(Rows(screen).size(), 3u);
  EXPECT_EQ(Alerts(), TextsOf({"MessageErr_01"}));
  EXPECT_FALSE(Flashed());
}

TEST_F(MailboxTest, MailOfAnItemWithoutARowIsDroppedInTheBuildAndSkippedByBothClaims) {
  Mail("Item_999999", 2);
  Mail("Item_000031", 3);
  MessageUI& screen = Open();
  RunFrames(3);
  ASSERT_EQ(Record()._MessageList.size(), 1u);
  // The row of the unknown item stays in the list, marked with an error, although its entry has
  // already left the record.
  MessageSlot* broken = screen._List->GetTransform().GetChild(0)->GetGameObject().GetComponent<MessageSlot>();
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(broken->_Err->ActiveSelf());
  // Rows and entries no longer match one to one here. Pressing the broken row must not take the
  // good entry that is now first in the record.
  broken->TouchGetBtn();
  EXPECT_EQ(Record()._MessageList.size(), 1u);
  EXPECT_EQ(Held("Item_999999"), 0);
  PressClaimAll(screen);
  EXPECT_TRUE(Record()._MessageList.empty());
  EXPECT_EQ(Held("Item_000031"), 3);
  EXPECT_EQ(Held("Item_999999"), 0);
  EXPECT_TRUE(Flashed());
}

TEST_F(MailboxTest, ReopeningRebuildsOnlyWhenTheMailChangedOrTheBuildWasCutShort) {
  struct Case {
    const char* name;
    int hideAfterFrames;  // -1: hidden once built
    bool mailMeanwhile;
    bool rebuilt;
    std::size_t rows;
  };
  // Twelve rows need two batches, so a build hidden after its first batch lacks two rows and has
  // to start again.
  const Case cases[] = {
      {"unchanged", -1, false, false, 12},
      {"mail arrived", -1, true, true, 13},
      {"hidden mid-build", 1, false, true, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record()._MessageList.clear();
    Mail("Item_000001", 1, 12);
    MessageUI& screen = Open();
    // Three frames cover the start, ten rows and the last two. For the build cut short, 1 + 1 = 2
    // frames cover the start and the first ten.
    RunFrames(c.hideAfterFrames < 0 ? 3 : c.hideAfterFrames + 1);
    const engine::Transform* first = screen._List->GetTransform().GetChild(0);
    // The plain pointer above serves only to compare addresses; this Ref can tell whether the row
    // is still alive.
    const engine::Ref<engine::Transform> firstRow(screen._List->GetTransform().GetChild(0));
    screen.TouchClose();
    if (c.mailMeanwhile) Mail("Item_000031", 1);
    screen.GetGameObject().SetActive(true);
    // A rebuild takes the old rows out of the screen at once; they are destroyed soon after.
    EXPECT_EQ(screen.GetComponentsInChildren<MessageSlot>(true).size(), c.rebuilt ? 0u : 12u);
    RunFrames(3);
    EXPECT_EQ(Rows(screen).size(), c.rows);
    EXPECT_EQ(screen._List->GetTransform().GetChild(0) != first, c.rebuilt);
    EXPECT_EQ(firstRow.IsAlive(), !c.rebuilt);
    // The list of a rebuild must be found under the same path as the old one.
    EXPECT_EQ(screen.GetTransform().Find("UI/Scroll/List"), &screen._List->GetTransform());
    EXPECT_FALSE(Loading(screen));
    engine::Destroy(&screen.GetGameObject());
    RunFrames(1);
  }
}

TEST_F(MailboxTest, TheBadgeGroupsItsCountAndRestsWhenTheMailboxIsEmpty) {
  engine::GameObject& button = engine::GameObject::Create("MailBtn", uiRoot.Get());
  qv::MessageIcon& icon = qv::MessageIcon::AddTo(button);
  // Four digits are needed for the grouping comma to appear.
  Mail("Item_000001", 1, 1234);
  RunFrames(1);
  EXPECT_TRUE(icon._MessgeCountObj->ActiveSelf());
  EXPECT_EQ(icon._MessageCount->Text(), "1,234");
  EXPECT_TRUE(icon._Ani->Enabled());
  Record()._MessageList.clear();
  // Clearing the list does not go through the icon, so it is told to count again.
  icon.ReloadMessageCount();
  EXPECT_FALSE(icon._MessgeCountObj->ActiveSelf());
  EXPECT_FALSE(icon._Ani->Enabled());
  // Stopping the swing halfway would leave the button tilted, so the angle must return to zero.
  EXPECT_EQ(button.GetTransform().LocalEulerAngles().z, 0.0f);
}

}  // namespace
