/*
 * Runs UserMgr's block check against a local HTTP server and looks at the request it posts and at
 * the replies that bring up the block screen. SetUp points the game server setting at the local
 * server, loads the tables and registers a lobby whose only object is the UserMgr. A case saves a
 * record, if it wants one, before StartOwner, because starting the owner loads the record and
 * begins the check. RunUntilCheckEnds then waits for the routine called "CheckBlock", after which
 * the scene and the log can be read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/BlockUI.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/HttpTestServer.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace {

using namespace std::chrono_literals;
using engine::GameObject;
using qv::UserMgr;

class CheckBlockTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The server's address is known only at run time, and it has to be in the settings before an
    // owner starts its check.
    engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
    const char* dataDir = std::getenv("QV_DATA_DIR");
    // A failed ASSERT here makes gtest skip the test body, so no case runs without tables.
    ASSERT_NE(dataDir, nullptr);
    ASSERT_TRUE(qv::TableStore::Load(dataDir));
    qv::TableRegistry::Wake(qv::TableStore::Tables());
    engine::SceneManager::Register(
        "LobbyScene", [](engine::Scene&) { GameObject::Create("UserMgr").AddComponent<UserMgr>(); });
  }

  void RegisterBlockUI() { qv::BlockUI::RegisterTemplates(); }

  void SaveRecord() {
    qv::QVUserData record;
    record._Nick = "blocked?";
    // The & and = are there on purpose: unless the id is escaped in the posted form, "x=1" would
    // arrive as a field of its own.
    record._UniqueId = "device-7F&x=1";
    record._CountryCode = qv::CountryCode::jpy;
    ASSERT_TRUE(qv::UserDataStore::Save(record));
  }

  UserMgr& StartOwner() {
    LoadSceneNow("LobbyScene");
    RunFrames(1);
    return *UserMgr::Singleton;
  }

  // Waits by routine name, so a check started by hand must be started under the same name to be
  // waited for.
  void RunUntilCheckEnds(UserMgr& owner) {
    EXPECT_TRUE(RunFramesUntil([&] { return !owner.IsRoutineRunning("CheckBlock"); }));
  }

  static bool BlockScreenShown() {
    GameObject* screen = GameObject::Find("BlockUI(Clone)");
    return screen && screen->GetComponent<qv::BlockUI>();
  }

  // gtest builds a new fixture for each test, so the list of requests starts empty every time.
  engine::HttpTestServer server_;
};

TEST_F(CheckBlockTest, PostsTheRecordsIdAndCountryAfterALoad) {
  RegisterBlockUI();
  server_.Reply("/QV/Check_Block_01.php", 200, "0");
  SaveRecord();
  UserMgr& owner = StartOwner();
  RunUntilCheckEnds(owner);
  auto requests = server_.Requests();
  // Exactly one request: the start must not send the check twice.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/QV/Check_Block_01.php");
  EXPECT_EQ(requests[0].form, (engine::FormFields{{"uniqueID", "device-7F&x=1"}, {"countryCode", "jpy"}}));
  EXPECT_FALSE(BlockScreenShown());
}

TEST_F(CheckBlockTest, OnlyATrimmedOneBlocks) {
  RegisterBlockUI();
  SaveRecord();
  UserMgr& owner = StartOwner();
  // The check made at the start has to be over before the loop, or its reply could be taken for
  // that of the first case.
  RunUntilCheckEnds(owner);

  struct Case {
    int status;
    std::string body;
    bool blocked;
  };
  // White space around the body is cut, so "\r\n1\r\n" blocks, but "1 1" keeps its inner blank and
  // does not. The status counts as well: a "1" sent with 500 or 404 blocks nobody.
  const Case cases[] = {
      {200, "1", true},  {200, "  1  ", true}, {200, "1\n", true}, {200, "\r\n1\r\n", true},
      {200, "0", false}, {200, "", false},     {200, "11", false}, {200, "1 1", false},
      {500, "1", false}, {404, "1", false},
  };
  for (const Case& c : cases) {
    // A screen left by the previous case would make a case that expects none fail.
    engine::Destroy(GameObject::Find("BlockUI(Clone)"));
    RunFrames(1);
    server_.Reply("/QV/Check_Block_01.php", c.status, c.body);
    owner.StartRoutine("CheckBlock", owner.CheckBlock());
    RunUntilCheckEnds(owner);
    EXPECT_EQ(BlockScreenShown(), c.blocked) << c.status << " \"" << c.body << "\"";
  }
}

// The block screen's template is deliberately not registered here, so the log is the one place
// where the block shows.
TEST_F(CheckBlockTest, BlockedWithoutABlockScreenIsLogged) {
  server_.Reply("/QV/Check_Block_01.php", 200, "1");
  SaveRecord();
  UserMgr& owner = StartOwner();
  RunUntilCheckEnds(owner);
  EXPECT_TRUE(Logs().Contains("this player is blocked"));
  EXPECT_EQ(owner._QVUserData._Nick, "blocked?") << "the record stays";
}

TEST_F(CheckBlockTest, TransportFailureIsIgnored) {
  RegisterBlockUI();
  SaveRecord();
  // Stopped after SetUp has stored the address, so the request goes to a server that no longer
  // answers. The routine must still end, or the wait below fails.
  server_.Stop();
  UserMgr& owner = StartOwner();
  RunUntilCheckEnds(owner);
  EXPECT_FALSE(BlockScreenShown());
}

TEST_F(CheckBlockTest, NoSavedTextSendsNoRequest) {
  RegisterBlockUI();
  // The reply would block, so a request sent by mistake would also bring up the screen.
  server_.Reply("/QV/Check_Block_01.php", 200, "1");
  UserMgr& owner = StartOwner();
  RunFrames(30);
  // A request would reach the server within this wait.
  EXPECT_FALSE(RunFramesUntil([&] { return !server_.Requests().empty(); }, 50ms));
  EXPECT_FALSE(owner.IsRoutineRunning("CheckBlock"));
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_FALSE(BlockScreenShown());
}

}  // namespace
