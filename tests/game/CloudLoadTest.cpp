/*
 * Loads a cloud save from the title and checks that it is the record played afterwards, while the
 * save it replaced is kept under a key of its own. The test first writes a local save, signs in
 * and posts a different record to the server, since all three must be there before the button is
 * pressed. The two records differ in nick and coins, which tells at the end which one the lobby
 * loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/QVUserData.h"
#include "core/RecordJson.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/platform/GameServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "tests/game/GameFixture.h"

namespace {

// A player signed in to the game services fetches the copy the server holds from the title.
class CloudLoadTest : public gametest::GameTest {};

TEST_F(CloudLoadTest, TheCloudCopyIsPlayedAfterStartAndTheReplacedSaveIsKept) {
  qv::QVUserData local;
  local._Nick = "on this phone";
  local._Coin = 10;
  ASSERT_TRUE(qv::UserDataStore::Save(local));
  // Read as raw text before the load replaces it, so the kept copy can later be compared character
  // for character.
  const std::string localSave = engine::Prefs::GetString(qv::UserDataStore::kKey);
  engine::GameServices::SignIn();
  qv::QVUserData cloud;
  cloud._Nick = "from the cloud";
  cloud._UniqueId = "device-1";
  cloud._Coin = 4242;
  cloud._CurrentInventorySlotCount = 50;
  // The copy is stored under the signed-in user's id, so SignIn has to come first.
  const auto stored = Server().Post("/SaveGameData.php", {{"ID", engine::GameServices::LocalUserId()},
                                                          {"Table", "QV_ZEN"},
                                                          {"SaveData", qv::RecordJson::Dump(cloud)}});
  ASSERT_EQ(stored.status, 200);

  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(Press("Load from cloud"));
  ASSERT_TRUE(WaitUntil([this] { return OnScreen("The cloud save was loaded"); })) << Screen();
  EXPECT_FALSE(OnScreen("Please wait")) << "the wait mark is gone";
  EXPECT_EQ(engine::Prefs::GetString(qv::UserDataStore::kBeforeCloudKey), localSave);
  ASSERT_TRUE(Press("OK"));

  // No restart: the start leads into the lobby, whose record owner loads the copy.
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(WaitUntil([] { return engine::SceneManager::GetActiveScene().Name() == "LobbyScene"; }));
  // The record's owner loads the save in the lobby's first frame, so its fields are read only
  // after that.
  RunFrames(1);
  ASSERT_TRUE(qv::UserMgr::Singleton);
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._Nick, "from the cloud");
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._Coin, 4242);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
