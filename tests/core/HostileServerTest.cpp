#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/AlertUI.h"
#include "core/BlockUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/RecordJson.h"
#include "core/TitleMgr.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/net/Http.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/Localization.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/RawHttpServer.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace {

using namespace std::chrono_literals;
using engine::GameObject;
using engine::RawStep;
using Clock = std::chrono::steady_clock;

// Short enough for a test, long enough that only the whole-exchange deadline can end a trickle:
// every trickled byte comes well within the silence limit.
constexpr engine::HttpTimeouts kTimeouts{1000ms, 1000ms, 1500ms};
// The deadline plus room for a loaded machine.
constexpr auto kWithinDeadline = 4000ms;

std::string CloudRecord() {
  qv::QVUserData cloud;
  cloud._Nick = "Cloud Hero";
  cloud._Coin = 9000;
  return qv::RecordJson::Dump(cloud);
}

std::string Fixed(const std::string& statusLine, const std::string& body) {
  return statusLine + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

struct Hostile {
  const char* name;
  std::vector<RawStep> steps;
  // What the plain request ends with: a failure naming this, or (empty) a success whose text
  // is directText, byte for byte.
  std::string directError;
  std::string directText = {};
};

std::vector<Hostile> HostileReplies() {
  const std::string record = CloudRecord();
  return {
      {"header trickle", {{"HTTP/1.1 200 OK\r\n"}, {"X", 100000, 200ms, true}}, "longer than 1500 ms"},
      {"body trickle",
       {{"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n"}, {"1", 100000, 200ms, true}},
       "longer than 1500 ms"},
      {"2 M header lines",
       {{"HTTP/1.1 200 OK\r\n"}, {"X-Filler: 0123456789abcdef\r\n", 2000000}, {"\r\n1"}},
       "more than 100 header lines"},
      {"1 MB header line",
       {{"HTTP/1.1 200 OK\r\nX-Long: "}, {"a", 1u << 20}, {"\r\n\r\n1"}},
       "headers longer than"},
      {"302 \"1\"", {{Fixed("HTTP/1.1 302 Found\r\nLocation: /QV/x.php", "1")}}, "status 302"},
      {"302 with a record", {{Fixed("HTTP/1.1 302 Found\r\nLocation: /x", record)}}, "status 302"},
      {"204", {{"HTTP/1.1 204 No Content\r\n\r\n"}}, ""},
      {"301 empty", {{Fixed("HTTP/1.1 301 Moved Permanently", "")}}, "status 301"},
      {"bad Content-Length",
       {{"HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\n1"}},
       "malformed Content-Length"},
      {"record + NUL + garbage",
       {{Fixed("HTTP/1.1 200 OK", record + std::string(1, '\0') + "garbage")}},
       "",
       record + std::string(1, '\0') + "garbage"},
  };
}

// The three ways the game meets the server, each set up in a fresh engine against the hostile
// server, with a local save in place.
enum class Path { Direct, CloudLoad, BlockCheck };
constexpr Path kPaths[] = {Path::Direct, Path::CloudLoad, Path::BlockCheck};

const char* Name(Path path) {
  switch (path) {
    case Path::Direct: return "direct request";
    case Path::CloudLoad: return "cloud load";
    case Path::BlockCheck: return "block check";
  }
  return "";
}

class Client {
 public:
  Client(Path path, const std::string& baseUrl, const engine::HttpTimeouts& timeouts = kTimeouts)
      : path_(path) {
    engine::Settings::Set(engine::Settings::kGameServerUrl, baseUrl);
    engine::Http::SetTimeouts(timeouts);
    qv::QVUserData local;
    local._Nick = "Local";
    local._Coin = 7;
    local._UniqueId = "device-1";
    EXPECT_TRUE(qv::UserDataStore::Save(local));
    localSave_ = engine::Prefs::GetString("UserData_TypeB");
  }

  // Starts the request the way the game does.
  void Start(engine::TestEngine& t) {
    switch (path_) {
      case Path::Direct: request_ = engine::Http::PostForm("/QV/Get_Coupon_01.php", {{"code", "X"}}); break;
      case Path::CloudLoad:
        qv::MyAudioMgr::RegisterTemplates();
        qv::AlertUI::RegisterTemplates();
        engine::Localization::SetLanguage(engine::Localization::kKorean);
        qv::TitleMgr::RegisterScene();
        engine::GameServices::SignIn();
        t.LoadSceneNow(std::string(qv::TitleMgr::kSceneName));
        ASSERT_TRUE(qv::TitleMgr::Instance);
        t.RunSeconds(9.0);  // the title sequence, up to the cloud button
        qv::TitleMgr::Instance->TouchLoadGameData();
        ASSERT_TRUE(qv::TitleMgr::Instance->_Wait->ActiveSelf());
        break;
      case Path::BlockCheck: {
        const char* dataDir = std::getenv("QV_DATA_DIR");
        ASSERT_NE(dataDir, nullptr);
        ASSERT_TRUE(qv::TableStore::Load(dataDir));
        qv::TableRegistry::Wake(qv::TableStore::Tables());
        qv::BlockUI::RegisterTemplates();
        qv::MyServerTime::RegisterTemplates();
        engine::SceneManager::Register(
            "LobbyScene", [](engine::Scene&) { GameObject::Create("UserMgr").AddComponent<qv::UserMgr>(); });
        t.LoadSceneNow("LobbyScene");
        // The owner's start loads the saved record and starts the check (a fast reply may end
        // it within the same frame).
        t.RunFrames(1);
        ASSERT_TRUE(qv::UserMgr::Singleton);
        break;
      }
    }
  }

  bool Finished() const {
    switch (path_) {
      case Path::Direct: return request_.IsDone();
      case Path::CloudLoad: return !Alerts().empty();
      case Path::BlockCheck: return !qv::UserMgr::Singleton->IsRoutineRunning("CheckBlock");
    }
    return true;
  }

  // The failure branch of each path, and the local save as it was.
  void ExpectFailed(const Hostile& hostile) const {
    switch (path_) {
      case Path::Direct:
        if (hostile.directError.empty()) {
          // A success at the transport; the text is the whole body, to be judged by its reader.
          EXPECT_FALSE(request_.isError()) << request_.Result().error;
          EXPECT_EQ(request_.text(), hostile.directText);
        } else {
          EXPECT_TRUE(request_.isError());
          EXPECT_NE(request_.Result().error.find(hostile.directError), std::string::npos)
              << request_.Result().error;
        }
        break;
      case Path::CloudLoad: {
        // The record after a NUL reads as a bad copy; everything else as no copy at all.
        const bool readAsRecord = std::string(hostile.name) == "record + NUL + garbage";
        const std::string expected =
            qv::MyUtil::GetLocalizeTextWithKey(readAsRecord ? qv::TitleMgr::kCloudBadKey : "NoCode_01");
        ASSERT_EQ(Alerts().size(), 1u);
        EXPECT_EQ(Alerts()[0]->_TextLabel->Text(), expected);
        EXPECT_FALSE(qv::TitleMgr::Instance->_Wait->ActiveSelf());
        EXPECT_FALSE(engine::Device::RestartRequested());
        break;
      }
      case Path::BlockCheck:
        EXPECT_EQ(GameObject::Find("BlockUI(Clone)"), nullptr);
        EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._Nick, "Local");
        break;
    }
    EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB"), localSave_);
  }

 private:
  static std::vector<qv::AlertUI*> Alerts() {
    return qv::TitleMgr::Instance->_mainUI->GetComponentsInChildren<qv::AlertUI>();
  }

  Path path_;
  std::string localSave_;
  engine::HttpRequest request_;
};

TEST(HostileServer, EveryHostileReplyEndsInTheFailureBranchWithinTheDeadline) {
  for (const Hostile& hostile : HostileReplies()) {
    for (Path path : kPaths) {
      SCOPED_TRACE(std::string(hostile.name) + " / " + Name(path));
      engine::RawHttpServer server;
      server.Script(hostile.steps);
      engine::TestEngine t;
      Client client(path, server.BaseUrl());
      const auto start = Clock::now();
      client.Start(t);
      ASSERT_TRUE(t.RunFramesUntil([&] { return client.Finished(); }, kWithinDeadline));
      EXPECT_LT(Clock::now() - start, kWithinDeadline);
      client.ExpectFailed(hostile);
      EXPECT_EQ(server.RequestLines().size(), 1u) << "no retry";
    }
  }
}

TEST(HostileServer, QuittingDuringAnyHostileReplyReturnsAtOnce) {
  for (const Hostile& hostile : HostileReplies()) {
    for (Path path : kPaths) {
      SCOPED_TRACE(std::string(hostile.name) + " / " + Name(path));
      engine::RawHttpServer server;
      server.Script(hostile.steps);
      std::optional<engine::TestEngine> t;
      t.emplace();
      // The game's own timeouts: only cancelling can end the exchange this soon.
      Client client(path, server.BaseUrl(), engine::HttpTimeouts{});
      client.Start(*t);
      ASSERT_TRUE(server.WaitForRequests(1, 3000ms));
      t->RunFrames(1);
      const auto quit = Clock::now();
      t.reset();
      // Quitting takes well under a second (bench/HttpBench); left waiting, it would take the
      // game's 15 s of silence or 30 s in all. The bound leaves room for a loaded machine.
      EXPECT_LT(Clock::now() - quit, 3000ms);
    }
  }
}

}  // namespace
