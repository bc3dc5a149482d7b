/*
 * Runs the save manager against a local HTTP server and checks what it posts and which of two
 * callbacks it then calls. The fixture puts the server's address into the settings and creates the
 * manager. A test starts a request, steps frames until the journal holds the expected number of
 * entries, and compares the journal, the requests seen by the server and the static LoadData.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/MyServerSaveMgr.h"
#include "engine/codec/Url.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/HttpTestServer.h"

namespace {

using namespace std::chrono_literals;
using engine::FormFields;
using qv::MyServerSaveMgr;

class MyServerSaveMgrTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
    engine::GameObject::Create("MyServerSaveMgr").AddComponent<MyServerSaveMgr>();
    ASSERT_TRUE(MyServerSaveMgr::Instance);
  }

  static MyServerSaveMgr& Mgr() { return *MyServerSaveMgr::Instance; }

  // When the frames run out first, the assert leaves only this helper. The test is marked as
  // failed but goes on with its next line.
  void RunUntil(const std::function<bool()>& done) { ASSERT_TRUE(RunFramesUntil(done)); }

  // The text is copied into the callback, but the journal is reached through this, so the callback
  // must not run after the fixture is gone.
  std::function<void()> Note(const std::string& what) {
    return [this, what] { journal_.push_back(what); };
  }

  engine::HttpTestServer server_;
  std::vector<std::string> journal_;
};

TEST_F(MyServerSaveMgrTest, SavePostsExactlyTheThreeFieldsAtTheServerRoot) {
  server_.Reply("/SaveGameData.php", 200, "whatever the server says");
  // The space and the ampersand have a meaning of their own in a form body. Finding the same text
  // in the SaveData field shows that they were escaped on the way.
  const std::string json = R"({"_Nick":"Hero & co","_Coin":12})";
  Mgr().StartSave("player-1", json, Note("ok"), Note("no"));
  RunUntil([&] { return !journal_.empty(); });
  EXPECT_EQ(journal_, std::vector<std::string>{"ok"});

  auto seen = server_.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/SaveGameData.php");
  EXPECT_EQ(seen[0].form, (FormFields{{"ID", "player-1"}, {"Table", "QV_ZEN"}, {"SaveData", json}}));
}

TEST_F(MyServerSaveMgrTest, LoadRepliesDecideBetweenTheCallbacks) {
  struct Case {
    std::string reply;
    std::string outcome;
    std::string loadData;
  };
  // The reply is trimmed before it is judged, so " 0 \n" counts as "0" and " \r\n" as empty, and
  // both lead to the second callback. LoadData receives the trimmed text in either outcome, also
  // when the load is refused.
  const std::vector<Case> cases = {
      {"0", "no", "0"},
      {" 0 \n", "no", "0"},
      {"", "no", ""},
      {" \r\n", "no", ""},
      {"\t{\"_Nick\":\"Hero\"}\r\n", "ok", "{\"_Nick\":\"Hero\"}"},
      {"garbage", "ok", "garbage"},  // the caller judges the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    server_.Reply("/LoadGameData.php", 200, c.reply);
    // Without this the wait below would end at once on the entry left by the previous row.
    journal_.clear();
    Mgr().StartLoad("player-1", Note("ok"), Note("no"));
    RunUntil([&] { return !journal_.empty(); });
    EXPECT_EQ(journal_, std::vector<std::string>{c.outcome});
    EXPECT_EQ(MyServerSaveMgr::LoadData, c.loadData);
  }
  auto seen = server_.Requests();
  // One request per row, so a refused load is not tried again.
  ASSERT_EQ(seen.size(), cases.size());
  EXPECT_EQ(seen[0].path, "/LoadGameData.php");
  EXPECT_EQ(seen[0].form, (FormFields{{"ID", "player-1"}, {"Table", "QV_ZEN"}}));
}

TEST_F(MyServerSaveMgrTest, TransportErrorsGoToNoActAndKeepTheLastLoad) {
  server_.Reply("/LoadGameData.php", 200, "first copy");
  Mgr().StartLoad("player-1", Note("ok"), Note("no"));
  // Each request is waited for before the server's reply is changed or the next one starts, which
  // fixes the order of the journal.
  RunUntil([&] { return journal_.size() == 1; });

  // A server error status counts as a failed request too.
  server_.Reply("/LoadGameData.php", 500, "second copy");
  Mgr().StartLoad("player-1", Note("ok"), Note("no"));
  RunUntil([&] { return journal_.size() == 2; });

  // From here on there is no server to answer, so the calls fail to connect instead of receiving
  // an error status.
  server_.Stop();
  Mgr().StartLoad("player-1", Note("ok"), Note("no"));
  RunUntil([&] { return journal_.size() == 3; });
  Mgr().StartSave("player-1", "{}", Note("ok"), Note("no"));
  RunUntil([&] { return journal_.size() == 4; });
  // Absent callbacks are fine.
  Mgr().StartSave("player-1", "{}", nullptr, nullptr);
  Mgr().StartLoad("player-1", nullptr, nullptr);
  // Nothing is journalled without callbacks, so there is no entry to wait for and a fixed number
  // of frames is run instead.
  RunFrames(5);

  EXPECT_EQ(journal_, (std::vector<std::string>{"ok", "no", "no", "no"}));
  EXPECT_EQ(MyServerSaveMgr::LoadData, "first copy");
}

TEST_F(MyServerSaveMgrTest, OverlappingRequestsReportToTheirOwnCallers) {
  engine::TestReply slow;
  slow.body = "ok";
  // The save starts first but its reply is held back, so the load finishes before it. An order of
  // "load no", "save ok" shows that neither request waits for the other or takes over its
  // callbacks.
  slow.delay = 200ms;
  server_.Reply("/SaveGameData.php", slow);
  server_.Reply("/LoadGameData.php", 200, "0");
  Mgr().StartSave("player-1", "{}", Note("save ok"), Note("save no"));
  Mgr().StartLoad("player-1", Note("load ok"), Note("load no"));
  RunUntil([&] { return journal_.size() == 2; });
  // Gives a callback that fires twice the time to show up as a third entry.
  RunFrames(5);
  EXPECT_EQ(journal_, (std::vector<std::string>{"load no", "save ok"}));
}

}  // namespace

namespace {

// Like the record owner: the first manager outlives every scene, a later scene's copy goes.
TEST_F(MyServerSaveMgrTest, TheFirstManagerOutlivesScenesAndACopyRemovesItself) {
  MyServerSaveMgr* first = &Mgr();
  engine::SceneManager::Register("Next", [](engine::Scene&) {
    engine::GameObject::Create("MyServerSaveMgr").AddComponent<MyServerSaveMgr>();
  });
  // The second round loads the scene that is already active, so the manager has to survive that as
  // well.
  for (int load = 0; load < 2; ++load) {
    LoadSceneNow("Next");
    RunFrames(1);
    ASSERT_TRUE(MyServerSaveMgr::Instance);
    EXPECT_EQ(MyServerSaveMgr::Instance.Get(), first);
    // Zero roots shows two things at once: the scene's copy has gone, and the survivor does not
    // belong to the loaded scene.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().RootCount(), 0);
  }
}

}  // namespace
