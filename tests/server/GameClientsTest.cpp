/*
 * Runs the game's own network calls against a local server that the fixture owns: the block check
 * made when the record's owner starts, and the cloud save and load. Replies are handled while
 * frames run, so the tests start a request and then step frames through RunUntil until its effect
 * shows. What the server should know is put straight into its store, or sent there by a save
 * first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/AlertUI.h"
#include "core/BlockUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyServerSaveMgr.h"
#include "core/QVUserData.h"
#include "core/RecordJson.h"
#include "core/TitleMgr.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/Localization.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "server/testing/LocalGameServer.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace {

using engine::GameObject;

// The game's own requests, sent the way the game sends them, to a real server.
class GameClientsTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The server is a member and so exists before SetUp runs. Its address must be in the settings
    // before a test sends its first request.
    engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
  }

  // Steps frames until the condition holds, for at most five seconds of real time, with a short
  // sleep so that the server's side gets to run. The condition is called again after the loop, so
  // it must not change anything. A failure ends only this helper, and the caller goes on to its
  // next line.
  void RunUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done());
  }

  // The record owner loads the saved record and asks whether its player is blocked.
  bool BlockScreenAfterStart(const std::string& uniqueId) {
    const char* dataDir = std::getenv("QV_DATA_DIR");
    EXPECT_NE(dataDir, nullptr);
    EXPECT_TRUE(dataDir && qv::TableStore::Load(dataDir));
    qv::TableRegistry::Wake(qv::TableStore::Tables());
    qv::BlockUI::RegisterTemplates();
    // This lobby holds only the record's owner, which keeps the block check apart from everything
    // else a full lobby does.
    engine::SceneManager::Register(
        "LobbyScene", [](engine::Scene&) { GameObject::Create("UserMgr").AddComponent<qv::UserMgr>(); });
    qv::QVUserData record;
    record._Nick = "Player";
    record._UniqueId = uniqueId;
    record._CountryCode = qv::CountryCode::usd;
    // Saved before the scene loads, because the owner reads the stored record as it starts and
    // asks about the id found there.
    EXPECT_TRUE(qv::UserDataStore::Save(record));
    LoadSceneNow("LobbyScene");
    RunFrames(1);
    qv::UserMgr& owner = *qv::UserMgr::Singleton;
    // Waits for the routine and not for the screen. Once it has ended the answer is in, so a
    // missing screen means that the player is not blocked.
    RunUntil([&] { return !owner.IsRoutineRunning("CheckBlock"); });
    GameObject* screen = GameObject::Find("BlockUI(Clone)");
    return screen && screen->GetComponent<qv::BlockUI>();
  }

  // GoogleTest builds a new fixture for each test, so each one has its own server object.
  qv::server::LocalGameServer server_;
};

TEST_F(GameClientsTest, ABlockedPlayerSeesTheBlockScreen) {
  ASSERT_TRUE(server_.Store().SetBlocked("device-blocked", true));
  EXPECT_TRUE(BlockScreenAfterStart("device-blocked"));
}

TEST_F(GameClientsTest, AnyOtherPlayerPlaysOn) {
  ASSERT_TRUE(server_.Store().SetBlocked("device-blocked", true));
  EXPECT_FALSE(BlockScreenAfterStart("device-fine"));
  // A failed request would also leave the block screen away. The empty log shows that the answer
  // really came from the server.
  EXPECT_FALSE(Logs().Contains("Http:"));
}

TEST_F(GameClientsTest, ACloudSaveComesBackThroughTheTitle) {
  engine::GameServices::SignIn();
  engine::GameObject::Create("MyServerSaveMgr").AddComponent<qv::MyServerSaveMgr>();
  qv::QVUserData cloud;
  cloud._Nick = "클라우드 용사";
  cloud._Coin = 9000;
  cloud.isCloudSaveDone = true;
  // This exact text is sent now and compared with the loaded record at the end.
  const std::string json = qv::RecordJson::Dump(cloud);
  std::vector<std::string> journal;
  qv::MyServerSaveMgr::Instance->StartSave(
      engine::GameServices::LocalUserId(), json, [&] { journal.push_back("saved"); },
      [&] { journal.push_back("not saved"); });
  // Waits for either callback, so a failed save shows up in the journal instead of as a timeout.
  // Comparing the whole list also catches a second call.
  RunUntil([&] { return !journal.empty(); });
  ASSERT_EQ(journal, std::vector<std::string>{"saved"});

  // A fresh start on another device: the title's cloud button loads the copy.
  qv::QVUserData local;
  local._Nick = "Local";
  ASSERT_TRUE(qv::UserDataStore::Save(local));
  // The stored text of the local record serves as the signal: once it differs, the cloud copy has
  // been written over it.
  const std::string before = engine::Prefs::GetString(std::string(qv::UserDataStore::kKey));
  qv::MyAudioMgr::RegisterTemplates();
  qv::AlertUI::RegisterTemplates();
  engine::Localization::SetLanguage(engine::Localization::kKorean);
  qv::TitleMgr::RegisterScene();
  LoadSceneNow(std::string(qv::TitleMgr::kSceneName));
  RunSeconds(9.0);
  qv::TitleMgr::Instance->TouchLoadGameData();
  RunUntil([&] { return engine::Prefs::GetString(std::string(qv::UserDataStore::kKey)) != before; });

  auto loaded = qv::UserDataStore::Load();
  ASSERT_EQ(loaded.state, qv::UserDataStore::LoadState::Loaded);
  // Comparing the full text covers every field the record writes, not just the name and coins set
  // above.
  EXPECT_EQ(qv::RecordJson::Dump(loaded.record), json);
}

TEST_F(GameClientsTest, ALoadWithoutACopyLeavesTheLocalSave) {
  engine::GameObject::Create("MyServerSaveMgr").AddComponent<qv::MyServerSaveMgr>();
  std::vector<std::string> journal;
  // Nothing was saved under this id, so the second callback must run, and the first must not.
  qv::MyServerSaveMgr::Instance->StartLoad(
      "nobody-saved-here", [&] { journal.push_back("copy"); }, [&] { journal.push_back("no copy"); });
  RunUntil([&] { return !journal.empty(); });
  EXPECT_EQ(journal, std::vector<std::string>{"no copy"});
}

}  // namespace
