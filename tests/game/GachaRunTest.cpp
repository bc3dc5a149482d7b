/*
 * Runs the gacha from the lobby's shop through payment, the timed show and the result screen, and
 * checks what each step leaves in the record. Drawn items go to the mailbox as soon as the draw is
 * paid, so mail counts and cash are compared in memory, in the saved file and after a restart.
 * EnterGacha brings a named player with a chosen amount of cash into the scene, and Result finds
 * the result screen once the show has put it up. The last test hands chosen items straight to the
 * controller, because the lights and marks depend on what was drawn.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/Player.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/object/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/render/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"
#include "items/MyItemType.h"
#include "shops/GachaEvent.h"
#include "shops/GachaMainUI.h"
#include "shops/GachaResultUI.h"
#include "shops/GachaSlot.h"
#include "tests/game/GameFixture.h"

namespace {

using qv::GachaMainUI;
using qv::GachaResultUI;

// From the shop hub into the gacha scene, a package for cash, the show, the result and its
// bonus draw, and back to town; every drawn item waits in the saved mailbox.
class GachaRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  bool EnterGacha(std::int64_t cash) {
    SetLanguage(engine::SystemLanguage::English);
    StartGame();
    if (!StartAsGuest()) return false;
    if (!WaitUntil([] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; })) return false;
    RunFrames(2);
    if (!NameNewPlayer("Robin")) return false;
    // Set after the new game has been created and the player named, so the new game's own start
    // values cannot overwrite it.
    Record()._Cash = cash;
    if (!Press("Shop") || !Press("Gacha")) return false;
    // The controller is awaited along with the scene, because the tests dereference
    // GachaMainUI::Singleton without a check.
    if (!WaitUntil([] { return SceneName() == "GachaScene" && GachaMainUI::Singleton; })) return false;
    RunFrames(2);
    return true;
  }
  // Null while the show is still running and again after "Done", so the tests use it both to find
  // the screen and to prove that it is absent.
  static GachaResultUI* Result() {
    GachaMainUI* controller = GachaMainUI::Singleton.Get();
    if (controller == nullptr || !controller->_MainUI) return nullptr;
    return controller->_MainUI->GetComponentInChildren<GachaResultUI>();
  }
  // Reads the stored record, not the one in memory, and so tells what would survive if the game
  // ended at this moment.
  static std::size_t SavedMail() { return qv::UserDataStore::Load().record._MessageList.size(); }
};

TEST_F(GachaRunTest, TenDrawsForCashThenTheShowTheBonusAndBackToTown) {
  ASSERT_TRUE(EnterGacha(1000));
  EXPECT_EQ(GachaMainUI::Singleton->_ItemGridInHole->GetTransform().ChildCount(), 0);
  // The stands: one per owned character, frozen from the next frame on.
  const auto figures = GachaMainUI::Singleton->_CharList->GetComponentsInChildren<qv::Player>();
  ASSERT_EQ(figures.size(), Record()._CharList.size());
  for (qv::Player* figure : figures) {
    engine::Transform* rig = figure->GetTransform().Find("Body/Char/Char");
    auto* animator = rig ? rig->GetGameObject().GetComponent<engine::Animator>() : nullptr;
    // Stops the test if the rig's path or its animator is missing, before the state is read
    // through the pointer.
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentState(), "Freeze");
  }

  // The mailbox and inventory stay in the lobby.
  EXPECT_FALSE(Pressable("MailBtn"));
  EXPECT_FALSE(Pressable("InventoryBtn"));
  EXPECT_TRUE(Pressable("LobbyBtn"));

  const std::size_t mail = Record()._MessageList.size();
  ASSERT_TRUE(Press("Draw"));
  ASSERT_TRUE(Press("Gacha_Ten,10")) << Screen();
  // Ten draws cost 300: 1000 - 300 = 700. A single draw costs 30 in the next test, so ten at once
  // bring no discount.
  EXPECT_EQ(Record()._Cash, 700);
  EXPECT_EQ(Record()._MessageList.size(), mail + 10);
  // Already stored while the show has yet to play, so quitting during it loses none of the ten
  // items.
  EXPECT_EQ(SavedMail(), mail + 10) << "saved before the show";
  EXPECT_FALSE(Pressable("Draw")) << "the menu bar hides during the show";
  Wait(9.0);
  // Brackets the length of the show: no result after 9.0 s, but one after 9.5 s. The other waits
  // of 9.5 s in these tests rely on this.
  EXPECT_EQ(Result(), nullptr);
  Wait(0.5);
  GachaResultUI* result = Result();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->_Grid->GetTransform().ChildCount(), 10);
  // After ten draws "Done" is held back until the bonus is taken, while a single draw offers it at
  // once and has no bonus.
  EXPECT_FALSE(Pressable("Done"));
  ASSERT_TRUE(Press("Bonus draw"));
  // Ten drawn items plus the bonus make 11, and the bonus is saved at once as well.
  EXPECT_EQ(Record()._MessageList.size(), mail + 11);
  EXPECT_EQ(SavedMail(), mail + 11);
  EXPECT_FALSE(Pressable("Bonus draw"));
  ASSERT_TRUE(Press("Close"));  // the bonus item's popup
  ASSERT_TRUE(Press("Done"));
  EXPECT_EQ(Result(), nullptr);
  ASSERT_TRUE(Press("To town"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; }));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());

  RestartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; }));
  RunFrames(2);
  // The fresh start has just the stored record to go by, so this proves that both the mail and the
  // payment were written.
  EXPECT_EQ(Record()._MessageList.size(), mail + 11);
  EXPECT_EQ(Record()._Cash, 700);
}

TEST_F(GachaRunTest, OneDrawShowsLargeWithDoneAndAFullMailboxRefusesBeforeCharging) {
  ASSERT_TRUE(EnterGacha(1000));
  ASSERT_TRUE(Press("Draw"));
  ASSERT_TRUE(Press("Gacha_Single,1")) << Screen();
  EXPECT_EQ(Record()._Cash, 970);
  Wait(9.5);
  GachaResultUI* result = Result();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->_Grid->GetTransform().ChildCount(), 1);
  // A single item gets its own layout, with a set panel width and a grid scaled up to 1.6.
  EXPECT_FLOAT_EQ(
      result->GetTransform().Find("UI/UI")->GetGameObject().GetComponent<engine::Sprite>()->Width(), 940.0f);
  EXPECT_FLOAT_EQ(result->GetTransform().Find("UI/Grid")->LocalScale().x, 1.6f);
  EXPECT_TRUE(Pressable("Done"));
  EXPECT_FALSE(Pressable("Bonus draw"));
  ASSERT_TRUE(Press("Done"));

  // 99 in the mailbox: ten more are allowed, the bonus too; then the box is full.
  while (Record()._MessageList.size() < 99) qv::UserMgr::Singleton->AddItemToMessage("Item_000001", 1);
  ASSERT_TRUE(Press("Draw"));
  ASSERT_TRUE(Press("Gacha_Ten,10"));
  EXPECT_EQ(Record()._MessageList.size(), 109u);
  Wait(9.5);
  ASSERT_TRUE(Press("Bonus draw"));
  EXPECT_EQ(Record()._MessageList.size(), 110u);
  ASSERT_TRUE(Press("Close"));
  ASSERT_TRUE(Press("Done"));
  // Taken just before the refused draw. By now it is 1000 - 30 - 300 = 670, and it must stay
  // there, which shows that the mailbox is checked before the charge.
  const std::int64_t cash = Record()._Cash;
  ASSERT_TRUE(Press("Draw"));
  ASSERT_TRUE(Press("Gacha_Single,1"));
  // The text is looked up by its key, so a reworded message does not break the test.
  EXPECT_TRUE(OnScreen(engine::Localization::Get("ManyMessage_01"))) << Screen();
  EXPECT_EQ(Record()._Cash, cash);
  EXPECT_EQ(Record()._MessageList.size(), 110u);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(GachaRunTest, ATopCrystalLightsTheMachineAndOnlyEquipmentKeepsItsUniqueMark) {
  ASSERT_TRUE(EnterGacha(1000));
  GachaMainUI& controller = *GachaMainUI::Singleton;
  const auto& lights = controller._GachaObj->GetComponent<qv::GachaEvent>()->_Light;
  ASSERT_EQ(lights.size(), 2u);
  // Both lights are tested, since exactly one should be on: index 1 is the bright one, index 0 the
  // normal one.
  const auto bright = [&] { return lights[1]->ActiveSelf() && !lights[0]->ActiveSelf(); };

  // The code's number after "_" leaving 3 by 4 is the top grade: 10102 is not, 10103 is.
  controller.StartGacha({qv::MyUtil::MakeNewItemData("Crystal_010102", 0.5f)});
  EXPECT_FALSE(bright());
  // The top crystal comes last, after two ordinary items, so the whole list has to be searched:
  // 10103 = 4 * 2525 + 3.
  controller.StartGacha({qv::MyUtil::MakeNewItemData("Item_000001", 0.5f),
                         qv::MyUtil::MakeNewItemData("Weapon_000001", 0.5f),
                         qv::MyUtil::MakeNewItemData("Crystal_010103", 0.5f)});
  EXPECT_TRUE(bright());
  Wait(9.5);
  EXPECT_FALSE(bright()) << "the show ends on the normal light";

  GachaResultUI* result = Result();
  ASSERT_NE(result, nullptr);
  // Counts the slots visited, because the loop would pass without checking anything if no slot
  // were found. The total must match the three items handed in.
  int checked = 0;
  for (qv::GachaSlot* slot : result->GetComponentsInChildren<qv::GachaSlot>()) {
    auto* icon = slot->_Pos->GetComponentInChildren<qv::ItemIcon>();
    ASSERT_NE(icon, nullptr);
    const std::string& code = slot->_ItemData->_ItemCode;
    SCOPED_TRACE(code);
    // The expected mark follows from the slot's own item type, so the check does not depend on the
    // order of the slots.
    EXPECT_EQ(icon->_UniqueLv->ActiveSelf(), qv::IsEquipment(slot->_ItemData->_ItemType));
    ++checked;
  }
  EXPECT_EQ(checked, 3);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
