/*
 * Drives the lobby's portal by presses and a drag, and compares the screen with the hero list in
 * the live record. A party of two is needed for a reorder, so the first test adds a second hero to
 * the record before it opens the dungeon's party order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/UserMgr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "shops/CharData.h"
#include "tests/game/GameFixture.h"

namespace {

// The lobby's portal menu and party order, and its locked farm, by the player's input.
class PartyOrderRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  // The slots are named after hero codes, so this prefix with "Char_01" added is the full path of
  // that hero's slot.
  static constexpr const char* kSlots = "UI Root/MainUI/SelectTeamUI(Clone)/UI/MoveList/";
  // Copies the codes in list order, so a result stays as it was when the list changes later.
  static std::vector<std::string> Order() {
    std::vector<std::string> codes;
    for (const auto& hero : qv::UserMgr::Singleton->_QVUserData._CharList)
      codes.push_back(hero->_CharBaseCode);
    return codes;
  }
};

TEST_F(PartyOrderRunTest, ThePartyIsReorderedByDraggingAndTheFarmSaysWhatIsMissing) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  // A second hero, as the hero shop would have sold it.
  auto& record = qv::UserMgr::Singleton->_QVUserData;
  // The clone keeps the first hero's other values. Its code must change, since both the slot paths
  // and Order() tell heroes apart by it.
  auto second = record._CharList.front()->Clone();
  second->_CharBaseCode = "Char_02";
  second->_Skin = {"Char_02_0"};
  second->_Name = "CharName/Char_02";
  record._CharList.push_back(second);

  ASSERT_TRUE(Press("Locked"));
  EXPECT_TRUE(OnScreen("Clear stage 1-2 first.")) << Screen();
  ASSERT_TRUE(Press("OK"));

  ASSERT_TRUE(Press("Portal"));
  ASSERT_TRUE(Press("Dungeon"));
  RunFrames(2);
  EXPECT_TRUE(OnScreen("Party order")) << Screen();
  // Dropping the first slot on the second turns Char_01, Char_02 into Char_02, Char_01.
  ASSERT_TRUE(Drag(std::string(kSlots) + "Char_01", std::string(kSlots) + "Char_02"));
  EXPECT_EQ(Order(), (std::vector<std::string>{"Char_02", "Char_01"}));
  // Index 1 is now the place of Char_01, the hero the party began with.
  EXPECT_EQ(record._CurrentCharIndex, 1);
  ASSERT_TRUE(Press("UI Root/MainUI/SelectTeamUI(Clone)/UI/CloseBtn"));
  // Checked again because closing the window must not undo the order.
  EXPECT_EQ(Order(), (std::vector<std::string>{"Char_02", "Char_01"}));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(PartyOrderRunTest, TheScriptedPortalRunPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(PlayScript("portal.txt"));
  EXPECT_EQ(SceneName(), "LobbyScene");
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
