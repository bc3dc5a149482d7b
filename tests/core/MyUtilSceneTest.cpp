#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/ConfigScript.h"
#include "core/CountryCode.h"
#include "core/MyClass.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"

namespace {

using engine::GameObject;
using qv::MyUtil;
using Owner = qv::MyUtil::MainUIOwner;

// Stands in for a scene manager that owns a UI root, as the real managers register themselves.
template <Owner kOwner>
class StandInMgr : public engine::Component {
 public:
  static inline engine::Ref<StandInMgr> Singleton;
  engine::Ref<GameObject> _MainUI;
  void Awake() override { Singleton = this; }

  static void Register() {
    MyUtil::RegisterMainUI(kOwner, []() -> std::optional<GameObject*> {
      // The result has three forms. An empty optional means that no manager is live, and the
      // search goes on to the other owners. A pointer is the root. A null pointer inside the
      // optional is still an answer: it ends the search with no root.
      if (!Singleton) return std::nullopt;
      return Singleton->_MainUI.Get();
    });
  }
  // A manager object with its root, as a scene builder makes them.
  static StandInMgr& Make(const std::string& rootName) {
    // Root and manager are two separate objects, so a test can clear the root or destroy the
    // manager without touching the other.
    GameObject& root = GameObject::Create(rootName);
    StandInMgr& mgr = GameObject::Create(rootName + "Mgr").AddComponent<StandInMgr>();
    mgr._MainUI = &root;
    return mgr;
  }
};
using Title = StandInMgr<Owner::TitleMgr>;
using Lobby = StandInMgr<Owner::LobbyMainUI>;
using Smith = StandInMgr<Owner::BlackSmithUI>;
using Battle = StandInMgr<Owner::MainUIMgr>;
using Gacha = StandInMgr<Owner::GachaMainUI>;
using Raid = StandInMgr<Owner::RaidLobbyMgr>;
using Shop = StandInMgr<Owner::SecretShopMgr>;

class MyUtilSceneTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The callbacks read their Singleton at the time of the question, so they can be registered
    // before a manager exists.
    Title::Register();
    Lobby::Register();
    Smith::Register();
    Battle::Register();
    Gacha::Register();
    Raid::Register();
    Shop::Register();
    engine::SceneManager::Register("LobbyScene", [](engine::Scene&) { Lobby::Make("LobbyUI"); });
    engine::SceneManager::Register("BlackSmithScene", [](engine::Scene&) { Smith::Make("SmithUI"); });
    engine::SceneManager::Register("GachaScene", [](engine::Scene&) { Gacha::Make("GachaUI"); });
    // This scene makes no manager, so nobody offers a root after it is loaded.
    engine::SceneManager::Register("NextMap", [](engine::Scene&) { GameObject::Create("Transit"); });
  }
};

TEST_F(MyUtilSceneTest, TheLiveManagerLatestInTheOrderGivesTheRoot) {
  EXPECT_EQ(MyUtil::GetMainUI(), nullptr);
  Title& title = Title::Make("TitleUI");
  EXPECT_EQ(MyUtil::GetMainUI(), title._MainUI.Get());
  Raid& raid = Raid::Make("RaidUI");
  Battle& battle = Battle::Make("BattleUI");
  // The raid manager was made before the battle manager and still wins, so the order of owners
  // decides and not the order of creation.
  EXPECT_EQ(MyUtil::GetMainUI(), raid._MainUI.Get());
  // A live manager wins even with an empty root.
  raid._MainUI = nullptr;
  EXPECT_EQ(MyUtil::GetMainUI(), nullptr);
  engine::Destroy(&raid.GetGameObject());
  // The destroyed manager drops out of the search at once, with no frame run in between.
  EXPECT_EQ(MyUtil::GetMainUI(), battle._MainUI.Get());
  // The secret shop comes first whatever else is live.
  Shop& shop = Shop::Make("ShopUI");
  EXPECT_EQ(MyUtil::GetMainUI(), shop._MainUI.Get());
  engine::Destroy(&shop.GetGameObject());
  engine::Destroy(&battle.GetGameObject());
  // The title manager has been live since the start of the test and is reached again only now that
  // the three others are gone.
  EXPECT_EQ(MyUtil::GetMainUI(), title._MainUI.Get());
}

TEST_F(MyUtilSceneTest, TheRootFollowsTheLoadedScene) {
  LoadSceneNow("LobbyScene");
  ASSERT_NE(MyUtil::GetMainUI(), nullptr);
  EXPECT_EQ(MyUtil::GetMainUI()->Name(), "LobbyUI");
  LoadSceneNow("BlackSmithScene");
  ASSERT_NE(MyUtil::GetMainUI(), nullptr);
  EXPECT_EQ(MyUtil::GetMainUI()->Name(), "SmithUI");
  LoadSceneNow("NextMap");
  EXPECT_EQ(MyUtil::GetMainUI(), nullptr);
}

TEST_F(MyUtilSceneTest, LoadingScreenShowsUnderTheRootUntilTheNewSceneReplacesIt) {
  LoadSceneNow("LobbyScene");
  RunFrames(1);
  GameObject* lobbyRoot = MyUtil::GetMainUI();
  ASSERT_NE(lobbyRoot, nullptr);

  MyUtil::LoadSceneWithLoading("GachaScene");
  // The loading screen is there as soon as the call returns, before a frame has run, while the
  // active scene is still the lobby.
  engine::Transform* loading = lobbyRoot->GetTransform().Find("LoadingUI(Clone)");
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(loading->GetGameObject().GetComponent<engine::Panel>(), nullptr);
  engine::Transform* cover = loading->Find("Bg");
  ASSERT_NE(cover, nullptr);
  ASSERT_NE(cover->GetGameObject().GetComponent<engine::Sprite>(), nullptr);
  EXPECT_EQ(cover->GetGameObject().GetComponent<engine::Sprite>()->GetColor(), engine::Color::Black());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "LobbyScene");

  // A second request while the first loads is dropped: one loading screen, one load.
  MyUtil::LoadSceneWithLoading("BlackSmithScene");
  // The dropped request leaves a log line, and the single child below shows that it added no
  // second loading screen.
  EXPECT_EQ(Logs().Count("LoadSceneWithLoading BlackSmithScene ignored"), 1);
  EXPECT_EQ(lobbyRoot->GetTransform().ChildCount(), 1);

  RunFrames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "LobbyScene");
  EXPECT_NE(GameObject::Find("LoadingUI(Clone)"), nullptr);
  // One frame was not enough for the switch, so the old scene and its loading screen were still
  // up. Ten more leave room for it to finish, and the loading screen goes with the scene whose
  // root held it.
  RunFrames(10);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "GachaScene");
  EXPECT_EQ(GameObject::Find("LoadingUI(Clone)"), nullptr);
  ASSERT_NE(MyUtil::GetMainUI(), nullptr);
  EXPECT_EQ(MyUtil::GetMainUI()->Name(), "GachaUI");
}

TEST_F(MyUtilSceneTest, LoadingAnUnknownSceneShowsNothing) {
  LoadSceneNow("LobbyScene");
  MyUtil::LoadSceneWithLoading("NoSuchScene");
  EXPECT_EQ(Logs().Count("LoadSceneWithLoading: no scene named NoSuchScene"), 1);
  EXPECT_EQ(GameObject::Find("LoadingUI(Clone)"), nullptr);
  // A refused name must leave no switch pending, since a request made while another scene loads is
  // dropped.
  EXPECT_FALSE(engine::SceneManager::IsSwitchPending());
}

TEST_F(MyUtilSceneTest, CountryComesFromTheLanguageUntilTheRecordOwnerExists) {
  using engine::SystemLanguage;
  struct Case {
    SystemLanguage language;
    qv::CountryCode country;
    const char* text;
    const char* currency;
  };
  // English and Other share one result, so usd is also the fallback. The currency text is not
  // simply the code in capitals: krw gives "KRW", but usd gives "$".
  const Case cases[] = {{SystemLanguage::Korean, qv::CountryCode::krw, "krw", "KRW"},
                        {SystemLanguage::Japanese, qv::CountryCode::jpy, "jpy", "JPY"},
                        {SystemLanguage::English, qv::CountryCode::usd, "usd", "$"},
                        {SystemLanguage::Other, qv::CountryCode::usd, "usd", "$"}};
  for (const Case& c : cases) {
    // The language changes on each row and the answers follow at once, so none of the three calls
    // keeps an earlier result.
    engine::Device::SetLanguage(c.language);
    EXPECT_EQ(MyUtil::GetFirstCountCode(), c.country);
    EXPECT_EQ(MyUtil::GetCountryCode(), c.text);
    EXPECT_EQ(MyUtil::GetPriceCurrencyCode(), c.currency);
  }

  // Once the owner exists its record wins over the device language.
  engine::Device::SetLanguage(SystemLanguage::Korean);
  GameObject& owner = GameObject::Create("UserMgr");
  owner.AddComponent<qv::UserMgr>();
  ASSERT_TRUE(qv::UserMgr::Singleton);
  // The device says Korean and the record says usd, so the answer shows its source: usd while the
  // owner is live, and krw again as soon as it is destroyed.
  qv::UserMgr::Singleton->_QVUserData._CountryCode = qv::CountryCode::usd;
  EXPECT_EQ(MyUtil::GetCountryCode(), "usd");
  engine::Destroy(&owner);
  EXPECT_EQ(MyUtil::GetCountryCode(), "krw");
}

// ---- ConfigScript ----

TEST_F(MyUtilSceneTest, ConfigScriptSetsTheScreenUpOnItsFirstFrame) {
  struct Case {
    int width, height, renderHeight;
  };
  // The width is fixed at 520 and the height keeps the proportions of the screen, with the
  // fraction cut off and not rounded: 520 * 2960 / 1440 is 1068.9 and gives 1068. A square screen
  // stays square.
  const Case cases[] = {{1080, 1920, 924}, {1440, 2960, 1068}, {720, 1280, 924}, {1000, 1000, 520}};
  for (const Case& c : cases) {
    engine::Input::SetScreenSize(c.width, c.height);
    qv::ConfigScript::SetScreenSize();
    EXPECT_EQ(engine::Screen::ResolutionWidth(), 520) << c.width << "x" << c.height;
    EXPECT_EQ(engine::Screen::ResolutionHeight(), c.renderHeight) << c.width << "x" << c.height;
    EXPECT_TRUE(engine::Screen::FullScreen());
  }

  // Clears what the direct calls in the loop left behind, so the checks below can pass only
  // through the component.
  engine::Screen::Reset();
  engine::Input::SetScreenSize(1080, 1920);
  GameObject::Create("Config").AddComponent<qv::ConfigScript>();
  EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::kSystemSetting);  // not inside the creating call
  RunFrames(1);
  EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::kNeverSleep);
  EXPECT_EQ(engine::Screen::ResolutionHeight(), 924);
  EXPECT_FLOAT_EQ(qv::ConfigScript::_MagicNumber, 660.0f);
  EXPECT_EQ(qv::ConfigScript::_LastFreeBoardNum, "LastFreeBoardNum");
}

// ---- MyClass ----

class Cached : public qv::MyClass {};

TEST_F(MyUtilSceneTest, MyClassKeepsItsOwnHandles) {
  GameObject& object = GameObject::Create("Unit");
  Cached& unit = object.AddComponent<Cached>();
  // Both handles are asked for twice to show that the answer is stable, and before the copy is
  // made. A copy that took over handles already held by the original would therefore be caught
  // further down.
  engine::Transform& first = unit._transform();
  EXPECT_EQ(&first, &object.GetTransform());
  EXPECT_EQ(&unit._transform(), &first);
  EXPECT_EQ(&unit._gameObject(), &object);
  EXPECT_EQ(&unit._gameObject(), &object);

  // A copy answers with its own object, not the original's.
  GameObject* copy = engine::Instantiate(object);
  ASSERT_NE(copy, nullptr);
  Cached* copied = copy->GetComponent<Cached>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(&copied->_transform(), &copy->GetTransform());
  EXPECT_EQ(&copied->_gameObject(), copy);

  // Destroyed, the object still answers to the end of its frame.
  engine::Destroy(&object);
  // No frame may run between Destroy and these two checks, because both the component and its
  // object are still used here.
  EXPECT_EQ(&unit._transform(), &object.GetTransform());
  EXPECT_EQ(&unit._gameObject(), &object);
}

}  // namespace
