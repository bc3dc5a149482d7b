/*
 * Checks the owner of the player record: how it starts, loads, repairs and saves that record, and
 * how it counts time. A test stores a record first and then starts the lobby scene, whose UserMgr
 * loads and corrects it during its first frame. The game tables must be loaded before that, since
 * level limits, the inventory limit and the item lists are taken from them. The first UserMgr
 * outlives scene changes and stays the one reached through Singleton, while later copies are
 * removed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MyEncrypt.h"
#include "core/MyUtil.h"
#include "core/RecordJson.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/EngineTest.h"
#include "engine/time/Time.h"
#include "meta/MyAchievementData.h"
#include "shops/CharData.h"
#include "tables/Achievement_Db.h"
#include "tables/Config_Db.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace {

using engine::GameObject;
using qv::UserMgr;

class UserMgrTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The tables are read from the directory named by this environment variable, and no test of
    // this class can run without it. They are loaded and woken before a scene can create a
    // UserMgr.
    const char* dataDir = std::getenv("QV_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    ASSERT_TRUE(qv::TableStore::Load(dataDir));
    qv::TableRegistry::Wake(qv::TableStore::Tables());
    engine::SceneManager::Register(
        "LobbyScene", [](engine::Scene&) { GameObject::Create("UserMgr").AddComponent<UserMgr>(); });
  }
  static void StoreRecord(const qv::QVUserData& record) { ASSERT_TRUE(qv::UserDataStore::Save(record)); }
  // Owner made and its first frame run.
  UserMgr& StartOwner() {
    LoadSceneNow("LobbyScene");
    // The record is loaded and the start-up work done only when the first frame runs, so a test
    // that looked before it would see an unprepared owner.
    RunFrames(1);
    EXPECT_TRUE(UserMgr::Singleton);
    return *UserMgr::Singleton;
  }
};

TEST_F(UserMgrTest, ReturningToTheLobbyKeepsTheFirstOwnerWithItsCounters) {
  UserMgr& first = StartOwner();
  RunSeconds(5);
  // Loading the lobby again creates a second UserMgr. It has to disappear without taking over
  // Singleton or starting its own counters.
  LoadSceneNow("LobbyScene");
  RunFrames(1);
  EXPECT_EQ(UserMgr::Singleton.Get(), &first);
  EXPECT_EQ(GameObject::Find("UserMgr"), &first.GetGameObject());
  int owners = 0;
  // Both scenes are searched: the surviving owner has left the active scene for the persistent
  // one, while a copy that was not removed would still be in the active one.
  for (GameObject* root : engine::SceneManager::GetActiveScene().RootObjects()) {
    if (root->GetComponent<UserMgr>()) ++owners;
  }
  for (GameObject* root : engine::SceneManager::PersistentScene().RootObjects()) {
    if (root->GetComponent<UserMgr>()) ++owners;
  }
  EXPECT_EQ(owners, 1);
  EXPECT_EQ(Logs().Count("Type_B 저장된 데이터가 없습니다."), 1) << "the copy never started";
  int before = first._UnityAdsTime[0];
  RunSeconds(2);
  // Two seconds add exactly 2. A second owner that counted as well, or a restarted counter, would
  // give another number.
  EXPECT_EQ(first._UnityAdsTime[0], before + 2);
}

TEST_F(UserMgrTest, NoSavedRecordKeepsTheFreshOneAndSaysSo) {
  UserMgr& owner = StartOwner();
  ASSERT_FALSE(UserMgr::_AllWeaponList.empty());
  EXPECT_EQ(UserMgr::_AllWeaponList[0], "Weapon_000001");
  EXPECT_EQ(UserMgr::_AllShieldList.at(0), "Shield_000001");
  EXPECT_EQ(UserMgr::_AllAccessoriList.at(0), "Accessori_000001");
  EXPECT_TRUE(Logs().Contains("Type_B 저장된 데이터가 없습니다."));
  EXPECT_EQ(owner._QVUserData._Nick, "");
  EXPECT_EQ(owner._QVUserData._PlayTime, "0");
  // Even a fresh record gets this code at start-up. It marks the clean-up of old package codes as
  // done, so that clean-up will not run on this record later.
  EXPECT_EQ(owner._QVUserData._EventCodeList, std::vector<std::string>{"ResetPackage_01"});
}

TEST_F(UserMgrTest, SavedRecordIsLoadedAndSavedBackUnchanged) {
  qv::QVUserData saved;
  saved._Nick = "한국어 닉네임";
  saved._Coin = 500;
  saved._PlayTime = "42";
  // With this code present the package clean-up is skipped. Together with the full achievement
  // list below, it leaves start-up nothing to add, so any difference in the record comes from
  // loading.
  saved._EventCodeList = {"ResetPackage_01"};
  // Every achievement of the table already there, so start-up adds none.
  for (std::size_t k = 1; k <= qv::TableRegistry::_Achievement_DB->Rows.size(); ++k) {
    auto achievement = std::make_shared<qv::MyAchievementData>();
    // Codes have two digits: 9 gives Achievement_09 and 10 gives Achievement_10.
    achievement->_AchievementCode = (k < 10 ? "Achievement_0" : "Achievement_") + std::to_string(k);
    saved._AchievementList.push_back(achievement);
  }
  StoreRecord(saved);

  UserMgr& owner = StartOwner();
  EXPECT_EQ(qv::RecordJson::Dump(owner._QVUserData), qv::RecordJson::Dump(saved));
  owner._QVUserData._Coin = 600;
  owner.SaveUserData();
  engine::Prefs::Close();
  auto reloaded = qv::UserDataStore::Load();
  ASSERT_EQ(reloaded.state, qv::UserDataStore::LoadState::Loaded);
  EXPECT_EQ(reloaded.record._Coin, 600);
}

TEST_F(UserMgrTest, UnreadableSaveIsKeptLoggedAndNeverThrows) {
  engine::Prefs::SetString("UserData_TypeB", "41tRwK73hQz59@@not a save@@");
  engine::Prefs::Save();
  UserMgr& owner = StartOwner();
  EXPECT_EQ(owner._QVUserData._Nick, "") << "the new game will start";
  EXPECT_TRUE(Logs().Contains("UserData_TypeB_Damaged"));
  EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB"), "41tRwK73hQz59@@not a save@@");

  owner._QVUserData._Nick = "new";
  // This save overwrites the unreadable entry. By then the text lies in the side entry, which is
  // checked last.
  owner.SaveUserData();
  EXPECT_TRUE(Logs().Contains("replaced by the new one"));
  EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB_Damaged"), "41tRwK73hQz59@@not a save@@");
}

TEST_F(UserMgrTest, DamagedCharactersAreRepairedOnLoad) {
  struct Case {
    std::vector<std::string> skins;
    int skinIndex;
    std::vector<std::string> skinsAfter;
  };
  // An empty skin list gets the character's first skin, and its index 3 becomes 0. Index 2 with
  // two skins is one past the end and also becomes 0, as does -1. Index 1 is valid and has to
  // stay.
  const std::vector<Case> cases = {
      {{}, 3, {"Char_02_0"}},
      {{"Char_02_0", "Char_02_1"}, 2, {"Char_02_0", "Char_02_1"}},
      {{"Char_02_0", "Char_02_1"}, -1, {"Char_02_0", "Char_02_1"}},
      {{"Char_02_0", "Char_02_1"}, 1, {"Char_02_0", "Char_02_1"}},
  };
  qv::QVUserData saved;
  saved._Nick = "damaged";
  for (const Case& c : cases) {
    auto character = std::make_shared<qv::CharData>();
    character->_CharBaseCode = "Char_02";
    character->_Skin = c.skins;
    character->_CurrentSkinIndex = c.skinIndex;
    saved._CharList.push_back(character);
  }
  // Levels are held between 1 and the highest level in the table: the largest int falls to the
  // table's maximum, 5 stays, and the smallest int rises to 1.
  saved._CharList[1]->_Level = 2147483647;
  saved._CharList[2]->_Level = 5;
  // Written as a subtraction because 2147483648 does not fit into an int, so negating it would not
  // give an int constant.
  saved._CharList[3]->_Level = -2147483647 - 1;
  // Only four characters are stored, so 7 points past the list and is set back to 0.
  saved._CurrentCharIndex = 7;
  StoreRecord(saved);

  UserMgr& owner = StartOwner();
  const auto& list = owner._QVUserData._CharList;
  ASSERT_EQ(list.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(list[i]->_Skin, cases[i].skinsAfter) << i;
    EXPECT_EQ(list[i]->_CurrentSkinIndex, i == 3 ? 1 : 0) << i;
  }
  EXPECT_EQ(list[1]->_Level, qv::MyUtil::GetCharTableMaxLevel("Char_02"));
  EXPECT_EQ(list[2]->_Level, 5);
  EXPECT_EQ(list[3]->_Level, 1);
  EXPECT_EQ(owner._QVUserData._CurrentCharIndex, 0);
  EXPECT_TRUE(Logs().Contains("had no skin"));
  EXPECT_TRUE(Logs().Contains("outside the list"));
}

TEST_F(UserMgrTest, AnInventorySizeOutsideWhatCanBeBoughtIsHeldToIt) {
  const int most = qv::MyUtil::GetConfigDB()->_MaxInventoryCount;
  qv::QVUserData saved;
  saved._Nick = "damaged";
  saved._CurrentInventorySlotCount = 2147483647;
  StoreRecord(saved);
  UserMgr& owner = StartOwner();
  EXPECT_EQ(owner._QVUserData._CurrentInventorySlotCount, most);
  EXPECT_TRUE(Logs().Contains("inventory slots is outside"));

  // A cloud copy is held the same way.
  const std::pair<int, int> cases[] = {{-5, 0}, {most, most}, {40, 40}, {most + 1, most}};
  for (const auto& [stored, kept] : cases) {
    saved._CurrentInventorySlotCount = stored;
    ASSERT_TRUE(owner.SetUserDataFromString(qv::RecordJson::Dump(saved)));
    EXPECT_EQ(owner._QVUserData._CurrentInventorySlotCount, kept) << stored;
  }
}

TEST_F(UserMgrTest, PackageCodesOfTheOldShopAreRemovedOnce) {
  qv::QVUserData saved;
  saved._Nick = "p";
  // Three of the five codes go: package_2, package_12 and open_package_3. The other two keep their
  // order, and the marker ResetPackage_01 is added behind them.
  saved._EventCodeList = {"package_2", "tutorial_01", "package_5", "package_12", "open_package_3"};
  StoreRecord(saved);
  UserMgr& owner = StartOwner();
  EXPECT_EQ(owner._QVUserData._EventCodeList,
            (std::vector<std::string>{"tutorial_01", "package_5", "ResetPackage_01"}));

  owner._QVUserData._EventCodeList.push_back("package_2");
  // The marker is already in the list, so this call changes nothing, and even a code that was
  // removed before now stays.
  owner.ResetPackageCode();
  EXPECT_EQ(owner._QVUserData._EventCodeList,
            (std::vector<std::string>{"tutorial_01", "package_5", "ResetPackage_01", "package_2"}));
}

TEST_F(UserMgrTest, PlayTimeCountsRealMinutesWhateverTheTimeScale) {
  UserMgr& owner = StartOwner();
  EXPECT_EQ(owner._QVUserData._PlayTime, "0");
  // At half speed, 60.5 real seconds are only about 30 seconds of game time. The counter reaching
  // "1" therefore shows that it follows real time.
  engine::Time::timeScale = 0.5f;
  RunSeconds(59.5);
  EXPECT_EQ(owner._QVUserData._PlayTime, "0");
  RunSeconds(1);
  EXPECT_EQ(owner._QVUserData._PlayTime, "1");
  // A stopped game adds no game time at all. Another 60 seconds bring the real total to about
  // 120.5, which makes exactly one more minute.
  engine::Time::timeScale = 0.0f;
  RunSeconds(60);
  EXPECT_EQ(owner._QVUserData._PlayTime, "2") << "a stopped game does not race the counter";
}

TEST_F(UserMgrTest, PlayTimeThatIsNotANumberCountsAsZero) {
  qv::QVUserData saved;
  saved._Nick = "p";
  // The text starts with a number, but it is not read as 12. It counts as 0, so the first full
  // minute gives "1" and not "13".
  saved._PlayTime = "12 minutes";
  StoreRecord(saved);
  UserMgr& owner = StartOwner();
  RunSeconds(60.5);
  EXPECT_EQ(owner._QVUserData._PlayTime, "1");
  EXPECT_EQ(Logs().Count("_PlayTime \"12 minutes\" is not a number; counted as 0"), 1);
}

TEST_F(UserMgrTest, GiftBoxCountersStopAtTheirCaps) {
  UserMgr& owner = StartOwner();
  // The configuration's caps are 600 and 1800 seconds.
  // Each counts 1 at once, then 1 a second.
  RunSeconds(299.5);
  // One at once and 299 more in 299.5 seconds make 300. After 699.5 seconds the second counter
  // stands at 1 + 699 = 700, while the first stopped at its cap of 600.
  EXPECT_EQ(owner._UnityAdsTime[0], 300);
  RunSeconds(400);
  EXPECT_EQ(owner._UnityAdsTime[0], 600);
  EXPECT_EQ(owner._UnityAdsTime[1], 700);
  // Setting the counter to 0 is enough to make it run again, and it needs no restart. The
  // immediate first count happens only at start-up, so one second gives 1.
  owner._UnityAdsTime[0] = 0;  // the box was taken
  RunSeconds(1);
  EXPECT_EQ(owner._UnityAdsTime[0], 1);
}

TEST_F(UserMgrTest, TopInfoIsRaisedAtStartAndByLoadTopInfo) {
  int raised = 0;
  // The handler is added before the owner exists, because the first raise happens during start-up
  // and would otherwise be missed.
  UserMgr::ReloadTopInfo.Add([&] { ++raised; });
  StartOwner();
  EXPECT_EQ(raised, 1);
  UserMgr::LoadTopInfo();
  EXPECT_EQ(raised, 2);
}

TEST_F(UserMgrTest, NoticeOpensOnlyWhenFlagged) {
  engine::Resources::Register("UI/Lobby/NoticeUI", [] { return &GameObject::Create("NoticeUI"); });
  UserMgr& owner = StartOwner();
  owner.ShowNoticeUI();
  EXPECT_EQ(GameObject::Find("NoticeUI(Clone)"), nullptr);
  engine::Prefs::SetInt("NewNotice", 1);
  owner.ShowNoticeUI();
  EXPECT_NE(GameObject::Find("NoticeUI(Clone)"), nullptr);
}

TEST_F(UserMgrTest, HoldingTheBackKeyOpensOneQuitDialogUnderTheUIRoot) {
  engine::Resources::Register("UI/GameOffUI", [] { return &GameObject::Create("GameOffUI"); });
  // Registers the lobby again under the same name, now with a UI root for the dialog to be placed
  // under. This has to happen before StartOwner loads the scene.
  engine::SceneManager::Register("LobbyScene", [](engine::Scene&) {
    GameObject::Create("UI Root");
    GameObject::Create("UserMgr").AddComponent<UserMgr>();
  });
  // Stands in for the lobby manager, whose UI root is "UI Root".
  qv::MyUtil::RegisterMainUI(qv::MyUtil::MainUIOwner::LobbyMainUI, []() -> std::optional<GameObject*> {
    GameObject* root = GameObject::Find("UI Root");
    if (!root) return std::nullopt;
    return root;
  });
  StartOwner();
  auto dialogs = [] {
    GameObject* root = GameObject::Find("UI Root");
    int count = 0;
    for (engine::Transform* child : root->GetTransform().Children()) {
      if (child->GetGameObject().Name() == "GameOffUI(Clone)") ++count;
    }
    return count;
  };
  engine::Input::HoldKey(engine::KeyCode::Escape);
  // The key counts as held in all ten frames, yet one dialog is expected: a new one opens only
  // when none is there.
  RunFrames(10);
  EXPECT_EQ(dialogs(), 1);
  engine::Destroy(GameObject::Find("GameOffUI(Clone)"));
  RunFrames(2);
  EXPECT_EQ(dialogs(), 1) << "closed while the key is still held: a new one opens";
  // The key is released before the dialog is destroyed. In the other order the next frame would
  // open another one, as the check above has just shown.
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  engine::Destroy(GameObject::Find("GameOffUI(Clone)"));
  RunFrames(5);
  EXPECT_EQ(dialogs(), 0);
}

TEST_F(UserMgrTest, RecordFromTextNeedsANick) {
  UserMgr& owner = StartOwner();
  owner._QVUserData._Coin = 9;
  // The nickname is checked before anything is taken over. The coin count is still 9 after both
  // refusals, so a rejected text leaves no part of itself in the record.
  EXPECT_FALSE(owner.SetUserDataFromString(R"({"_Nick":"","_Coin":1})"));
  EXPECT_FALSE(owner.SetUserDataFromString("{broken"));
  EXPECT_TRUE(Logs().Contains("SetUserDataFromString: not a record"));
  EXPECT_EQ(owner._QVUserData._Coin, 9);
  EXPECT_TRUE(owner.SetUserDataFromString(R"({"_Nick":"n","_Coin":1})"));
  EXPECT_EQ(owner._QVUserData._Coin, 1);
  EXPECT_EQ(owner._QVUserData._MyRankData.lastFloor, 0);
  // The new record exists only in memory until SaveUserData is called, so a caller that wants to
  // keep it has to save it.
  EXPECT_FALSE(engine::Prefs::HasKey("UserData_TypeB")) << "does not save";
}

}  // namespace
