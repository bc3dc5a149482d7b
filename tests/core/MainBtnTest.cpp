/*
 * Tests how the menu bar opens screens and how the wallet bar keeps its labels current. The first
 * fixture plays the lobby: it lends a screen root through a registered provider and a mailbox slot
 * through the bar's hooks, and tests take the lobby away by resetting the root or the live flag.
 * The bar opens screens as children of that root, so results are read from the root's child names
 * and the log. The wallet tests work on the owner's record and the static ReloadTopInfo event.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/MainBtn.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "core/TopInfoScript.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "tests/core/OwnerFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using qv::MainBtn;

// A lobby stand-in: its screen root registered as the lobby manager's, its open-screen slots
// lent to the menu bar; and a menu bar that has taken the root.
class MainBtnTest : public engine::EngineTest {
 protected:
  // These are static because the lambdas given to the provider and the hook capture nothing and
  // read them directly; TearDown therefore has to reset them for the next test.
  static inline Ref<GameObject> lobbyRoot;
  static inline Ref<GameObject> messageSlot;
  static inline bool lobbyLive = false;

  void SetUp() override {
    EngineTest::SetUp();
    // GetHooks hands out a shared object that outlives the test, so its old content is kept for
    // TearDown to restore.
    savedHooks_ = MainBtn::GetHooks();
    qv::MyUtil::RegisterMainUI(qv::MyUtil::MainUIOwner::LobbyMainUI, []() -> std::optional<GameObject*> {
      if (!lobbyRoot) return std::nullopt;
      return lobbyRoot.Get();
    });
    // Gives the address of the slot, so the bar can store the mailbox it makes there; null means
    // there is no lobby.
    MainBtn::GetHooks().lobbyMessageUI = []() -> Ref<GameObject>* {
      return lobbyLive ? &messageSlot : nullptr;
    };
    for (const char* path :
         {"UI/Lobby/Shop/ShopUI", "UI/Lobby/Shop/PackageShopUI", "UI/Lobby/MessageUI/MessageUI"}) {
      const std::string name = std::string(path).substr(std::string(path).rfind('/') + 1);
      engine::Resources::Register(path, [name] { return &GameObject::Create(name); });
    }
    GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
    // Root and flag are set before the bar is built, so the bar finds a live lobby when it looks.
    lobbyRoot = &GameObject::Create("MainUI", &ui);
    lobbyLive = true;
    bar_ = &qv::TemplateParts::MenuBar(ui, {});
    RunFrames(1);
  }
  void TearDown() override {
    MainBtn::GetHooks() = savedHooks_;
    lobbyRoot.Reset();
    messageSlot.Reset();
    lobbyLive = false;
    EngineTest::TearDown();
  }
  std::vector<std::string> Screens() const {
    std::vector<std::string> names;
    for (engine::Transform* child : lobbyRoot->GetTransform().Children())
      names.push_back(child->GetGameObject().Name());
    return names;
  }

  MainBtn::Hooks savedHooks_;
  MainBtn* bar_ = nullptr;
};

TEST_F(MainBtnTest, TheBarTakesTheLiveManagersRoot) {
  EXPECT_EQ(bar_->_MainUI.Get(), lobbyRoot.Get());
  lobbyRoot.Reset();  // no manager live
  auto& lone = GameObject::Create("Bar").AddComponent<MainBtn>();
  RunFrames(1);
  EXPECT_EQ(lone._MainUI.Get(), nullptr);
  lone.MakeUI("UI/Lobby/Shop/ShopUI");
  EXPECT_TRUE(Logs().Contains("MainBtn: no screen root"));
}

// The first child decides: the shop is first, so the second call clears Other as well, and the
// third opens the shop on the empty root.
TEST_F(MainBtnTest, MakeUIClosesEverythingWhenItsOwnScreenIsFirstAndOpensOtherwise) {
  const std::string shop = "UI/Lobby/Shop/ShopUI";
  bar_->MakeUI(shop);
  GameObject::Create("Other", lobbyRoot.Get());
  ASSERT_EQ(Screens(), (std::vector<std::string>{"ShopUI(Clone)", "Other"}));
  bar_->MakeUI(shop);
  EXPECT_TRUE(Screens().empty());
  bar_->MakeUI(shop);
  EXPECT_EQ(Screens(), std::vector<std::string>{"ShopUI(Clone)"});
}

// "PackageShopUI(Clone)" contains "ShopUI", so a substring match would close it instead of opening
// the shop.
TEST_F(MainBtnTest, AScreenWhoseNameOnlyContainsTheTemplatesStaysAndTheNewOneGoesBeside) {
  bar_->MakeUI("UI/Lobby/Shop/PackageShopUI");
  bar_->MakeUI("UI/Lobby/Shop/ShopUI");
  EXPECT_EQ(Screens(), (std::vector<std::string>{"PackageShopUI(Clone)", "ShopUI(Clone)"}));
}

TEST_F(MainBtnTest, AMissingTemplateWarnsAndOpensNothing) {
  bar_->MakeUI("UI/Lobby/Smith/NotBuiltUI");
  EXPECT_TRUE(Screens().empty());
  EXPECT_TRUE(Logs().Contains("the screen \"UI/Lobby/Smith/NotBuiltUI\" is not in this build yet"));
  EXPECT_TRUE(Logs().Texts(engine::LogLevel::Error).empty());
}

TEST_F(MainBtnTest, TheMailboxIsShownWithItsStateWhenHiddenAndMadeAnewWhenDestroyed) {
  bar_->ShowMyMessageUI();
  ASSERT_NE(messageSlot.Get(), nullptr);
  GameObject* first = messageSlot.Get();
  GameObject::Create("ReadMark", first);
  first->SetActive(false);
  bar_->ShowMyMessageUI();
  EXPECT_EQ(messageSlot.Get(), first);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_NE(first->GetTransform().Find("ReadMark"), nullptr);
  // No frame runs before the next call, so the slot must already read as empty for a new mailbox
  // to be made.
  engine::Destroy(first);
  bar_->ShowMyMessageUI();
  ASSERT_NE(messageSlot.Get(), nullptr);
  EXPECT_EQ(messageSlot->GetTransform().Find("ReadMark"), nullptr);
  EXPECT_EQ(Screens().size(), 1u);
}

TEST_F(MainBtnTest, LobbyOnlyButtonsOutsideTheLobbyOnlyLog) {
  // The root is still there, so a screen opened by mistake would show up in Screens.
  lobbyLive = false;
  bar_->ShowMyMessageUI();
  bar_->ShowMyInventory();
  EXPECT_TRUE(Logs().Contains("MainBtn: the mailbox opens only in the lobby"));
  EXPECT_TRUE(Logs().Contains("MainBtn: the inventory opens only in the lobby"));
  EXPECT_TRUE(Screens().empty());
}

TEST_F(MainBtnTest, ScenesNotInTheBuildWarnAndStay) {
  bar_->TouchBlackSmithBtn();
  RunFrames(3);
  EXPECT_TRUE(Logs().Contains("MainBtn: the scene \"BlackSmithScene\" is not in this build yet"));
  EXPECT_TRUE(Logs().Texts(engine::LogLevel::Error).empty());
}

class TopInfoTest : public coretest::OwnerTest {
 protected:
  qv::TopInfoScript& Bar() {
    GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
    return qv::TemplateParts::WalletBar(ui, {}, 5);
  }
};

TEST_F(TopInfoTest, LabelsShowTheWalletGroupedAndFollowEveryChange) {
  // Set before the bar is made, so the first labels come from the record; AddCoin then updates
  // them without a further frame.
  Record()._Coin = 0;
  Record()._Cash = 12345;
  qv::TopInfoScript& bar = Bar();
  RunFrames(1);
  EXPECT_EQ(bar._CoinLabel->Text(), "0");
  EXPECT_EQ(bar._CashLabel->Text(), "12,345");
  Owner().AddCoin(1500);
  EXPECT_EQ(bar._CoinLabel->Text(), "1,500");
}

TEST_F(TopInfoTest, ADestroyedBarLeavesNoHandlerAndABarWithoutLabelsIsHarmless) {
  const int before = qv::UserMgr::ReloadTopInfo.Count();
  qv::TopInfoScript& bar = Bar();
  auto& bare = GameObject::Create("Bare").AddComponent<qv::TopInfoScript>();
  RunFrames(1);
  // Both bars subscribe, the bare one too, so LoadTopInfo reaches a bar that has no labels to
  // write to.
  EXPECT_EQ(qv::UserMgr::ReloadTopInfo.Count(), before + 2);
  qv::UserMgr::LoadTopInfo();
  engine::Destroy(&bar.GetGameObject());
  engine::Destroy(&bare.GetGameObject());
  RunFrames(1);
  EXPECT_EQ(qv::UserMgr::ReloadTopInfo.Count(), before);
}

}  // namespace
