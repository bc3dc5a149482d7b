/*
 * Places the key counter on a screen and checks the text of its label against the entries in the
 * record's inventory. The counter adds up all entries of one item code and shows the sum as "x"
 * with a comma between thousands. Singleton points at the placed counter and empties when its
 * screen is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "OwnerFixture.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Label.h"
#include "meta/CurrentKeyUI.h"

namespace {

using qv::CurrentKeyUI;

class CurrentKeyUITest : public coretest::OwnerTest {
 protected:
  void BeforeStart() override { CurrentKeyUI::RegisterTemplates(); }
};

TEST_F(CurrentKeyUITest, ShowsTheKeysOverEveryInventoryEntryAtStart) {
  // The last case adds 700 and 600 from two separate entries of one item to "x1,300"; the 9 of the
  // other item stay out.
  const struct {
    const char* name;
    std::vector<std::pair<const char*, int>> entries;
    const char* shown;
  } cases[] = {
      {"no key", {}, "x0"},
      {"other items only", {{"Item_000020", 40}}, "x0"},
      {"two entries", {{"Item_000500", 700}, {"Item_000020", 9}, {"Item_000500", 600}}, "x1,300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is shared by the cases, so entries of the one before would be added to the sum.
    Record()._Inventory.clear();
    for (const auto& [code, count] : c.entries) AddEntry(code, count);
    engine::GameObject& screen = engine::GameObject::Create("DungeonUI");
    CurrentKeyUI* keys = CurrentKeyUI::Place(screen, {300, 320});
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(CurrentKeyUI::Singleton.Get(), keys);
    RunFrames(1);
    ASSERT_TRUE(keys->_KeyCountLabel);
    EXPECT_EQ(keys->_KeyCountLabel->Text(), c.shown);
    engine::Destroy(&screen);
    // The frame lets the destroyed screen go before Singleton is checked and the next counter is
    // placed.
    RunFrames(1);
    EXPECT_FALSE(CurrentKeyUI::Singleton) << "gone with its screen";
  }
}

TEST_F(CurrentKeyUITest, CountsTheItemItsScreenNamesAndRefreshesOnRequest) {
  AddEntry("Item_000510", 3);
  engine::GameObject& screen = engine::GameObject::Create("MiniGameUI");
  // The third argument replaces the item that is counted by default.
  CurrentKeyUI* keys = CurrentKeyUI::Place(screen, {}, "Item_000510");
  ASSERT_NE(keys, nullptr);
  RunFrames(1);
  EXPECT_EQ(keys->_KeyCountLabel->Text(), "x3");
  AddEntry("Item_000510", 1200);
  CurrentKeyUI::Singleton->ShowKeyCount();
  // 3 and 1200 from two entries make 1,203. No frame runs after ShowKeyCount, so it must set the
  // text itself.
  EXPECT_EQ(keys->_KeyCountLabel->Text(), "x1,203");
}

}  // namespace
