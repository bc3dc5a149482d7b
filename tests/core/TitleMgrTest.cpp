/*
 * Runs the title scene against a local HTTP server and checks its timed sequence, the way into the
 * lobby and the loading of a cloud save. A test prepares stored preferences, server replies and
 * sign-in state, starts the scene, lets the sequence pass and then presses what a player would
 * press. Results are read from the scene objects, the log, the stored preferences and the requests
 * the server received. The cloud tests share one rule: only a complete player record may replace
 * the local save, and the replaced text is kept under a second key.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/AlertUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyEncrypt.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/RecordJson.h"
#include "core/TitleMgr.h"
#include "core/UserDataStore.h"
#include "engine/codec/Url.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/Localization.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/HttpTestServer.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

namespace {

using engine::GameObject;
using qv::TitleMgr;

class TitleMgrTest : public engine::EngineTest {
 protected:
  // Templates, language, scene and server address are in place before any test loads the title.
  // The address makes the cloud requests of the title arrive at server_, where replies can be set
  // and requests counted.
  void SetUp() override {
    EngineTest::SetUp();
    qv::MyAudioMgr::RegisterTemplates();
    qv::AlertUI::RegisterTemplates();
    engine::Localization::SetLanguage(engine::Localization::kKorean);
    TitleMgr::RegisterScene();
    engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
  }
  // The device language is set before the scene loads because the title chooses its language
  // elements as it starts. Calling this again loads a new title, which is how one test can compare
  // two languages.
  void StartTitle(engine::SystemLanguage language = engine::SystemLanguage::Korean) {
    engine::Device::SetLanguage(language);
    LoadSceneNow(std::string(TitleMgr::kSceneName));
    ASSERT_TRUE(TitleMgr::Instance);
  }
  void AddLobby() {
    engine::SceneManager::Register("LobbyScene", [](engine::Scene&) { GameObject::Create("LobbyMarker"); });
  }
  // Valid only while the title scene is loaded. Instance is empty once the lobby has replaced it,
  // so tests that reach the lobby look at Instance itself.
  static TitleMgr& Title() { return *TitleMgr::Instance; }
  static bool InLobby() { return GameObject::Find("LobbyMarker") != nullptr; }
  // Plays the whole title sequence.
  void PassSequence() { RunSeconds(9.0); }

  void RunUntil(const std::function<bool()>& done) { ASSERT_TRUE(RunFramesUntil(done)); }
  static std::vector<qv::AlertUI*> Alerts() {
    return TitleMgr::Instance->_mainUI->GetComponentsInChildren<qv::AlertUI>();
  }
  // Signs in, passes the sequence and presses the cloud button until its alert shows.
  void LoadFromCloud() {
    // Signing in comes first because a press without a sign-in only signs in and sends no request.
    // The wait for an alert below would then never be met.
    engine::GameServices::SignIn();
    StartTitle();
    PassSequence();
    Title().TouchLoadGameData();
    EXPECT_TRUE(Title()._Wait->ActiveSelf());
    RunUntil([] { return !Alerts().empty(); });
    EXPECT_FALSE(Title()._Wait->ActiveSelf());
  }
  static std::string AlertText() { return Alerts().empty() ? "" : Alerts()[0]->_TextLabel->Text(); }
  // Returns the stored text as it lies in the preferences, not the record. Tests compare it with
  // the later entry, so even a rewrite of the same record with different text would show.
  static std::string LocalSave() {
    qv::QVUserData local;
    local._Nick = "Local";
    local._Coin = 7;
    EXPECT_TRUE(qv::UserDataStore::Save(local));
    return engine::Prefs::GetString("UserData_TypeB");
  }

  engine::HttpTestServer server_;
};

TEST_F(TitleMgrTest, LogoTitleAndStartButtonFollowTheirTimes) {
  StartTitle();
  TitleMgr& title = Title();
  // The checks stand just before and after each change: the logo comes between 0.4 and 0.6 s, the
  // title replaces it between 3.4 and 3.6 s, and the start button comes between 8.4 and 8.6 s. The
  // 9 s of PassSequence lie behind all of them.
  RunSeconds(0.4);
  EXPECT_EQ(title.verLabel->Text(), engine::Device::AppVersion());
  // The platform services came up on the way; the stand-in analytics resolve.
  EXPECT_TRUE(engine::Ads::IsInitialized());
  EXPECT_TRUE(engine::Analytics::IsInitialized());
  EXPECT_FALSE(Logs().Contains("analytics dependencies"));
  EXPECT_FALSE(title._Logo->ActiveSelf());
  EXPECT_FALSE(title._Title->ActiveSelf());
  EXPECT_FALSE(title._GotoLobbyBtn->ActiveSelf());
  RunSeconds(0.2);  // 0.6 s
  EXPECT_TRUE(title._Logo->ActiveSelf());
  EXPECT_FALSE(title._Title->ActiveSelf());
  RunSeconds(2.8);  // 3.4 s
  EXPECT_TRUE(title._Logo->ActiveSelf());
  RunSeconds(0.2);  // 3.6 s
  EXPECT_TRUE(title._Title->ActiveSelf());
  EXPECT_FALSE(title._Logo->ActiveSelf());
  RunSeconds(4.8);  // 8.4 s
  EXPECT_FALSE(title._GotoLobbyBtn->ActiveSelf());
  RunSeconds(0.2);  // 8.6 s
  EXPECT_TRUE(title._GotoLobbyBtn->ActiveSelf());
  // Nobody signed in to the game services, so there is no cloud button.
  EXPECT_FALSE(title.cloudUI->ActiveSelf());
}

TEST_F(TitleMgrTest, CloudButtonShowsWhenSignedInAtTheEndOfTheSequence) {
  StartTitle();
  RunSeconds(8.0);
  // The sign-in arrives 8 s into the sequence. The button can show only if the title asks for the
  // sign-in state near the end and not once at the start.
  engine::GameServices::SignIn();
  RunSeconds(1.0);
  EXPECT_TRUE(Title().cloudUI->ActiveSelf());
}

TEST_F(TitleMgrTest, TitleElementsFollowTheSystemLanguage) {
  StartTitle(engine::SystemLanguage::Korean);
  RunFrames(1);
  EXPECT_TRUE(Title().titleObj[0]->ActiveSelf());
  EXPECT_TRUE(Title().titleObj[1]->ActiveSelf());

  StartTitle(engine::SystemLanguage::English);
  RunFrames(1);
  EXPECT_FALSE(Title().titleObj[0]->ActiveSelf());  // as the scene made it
  EXPECT_FALSE(Title().titleObj[1]->ActiveSelf());
}

TEST_F(TitleMgrTest, FirstStartShowsTheConsentScreenAndItsOkLoadsTheLobby) {
  AddLobby();
  StartTitle();
  GameObject& consent = GameObject::Create("GDPR_UI", Title()._mainUI.Get());
  consent.SetActive(false);
  // The registered scene brings no consent screen, so the test hands one over, hidden, to see
  // whether GuestLogin opens it.
  Title().gdprUI = &consent;
  PassSequence();

  Title().GuestLogin();
  EXPECT_EQ(engine::Prefs::GetString("LoginType"), "Guest");
  EXPECT_TRUE(consent.ActiveSelf());
  // A full second without a lobby shows that the login alone does not start the load while the
  // consent screen is open. LoadScene, called below in place of the OK button, does.
  RunSeconds(1.0);
  EXPECT_FALSE(InLobby());

  TitleMgr::Instance->LoadScene();
  ASSERT_TRUE(RunFramesUntil([] { return InLobby(); }));
  EXPECT_FALSE(TitleMgr::Instance);
  EXPECT_EQ(qv::MyUtil::GetMainUI(), nullptr);
}

TEST_F(TitleMgrTest, SavedRecordGoesStraightToTheLobbyBehindTheBar) {
  AddLobby();
  // This text is not a readable save, yet the consent screen is skipped and the text is unchanged
  // at the end. For this choice the title needs an entry to be there, not a valid record.
  engine::Prefs::SetString("UserData_TypeB", "stored record");
  StartTitle();
  GameObject& consent = GameObject::Create("GDPR_UI", Title()._mainUI.Get());
  consent.SetActive(false);
  Title().gdprUI = &consent;
  PassSequence();

  Title().GuestLogin();
  EXPECT_FALSE(consent.ActiveSelf());
  RunFrames(1);
  EXPECT_TRUE(Title()._Wait->ActiveSelf());
  // A second press must not show a finished bar over the running load.
  Title().GuestLogin();
  EXPECT_TRUE(Logs().Contains("loading already"));
  float last = 0.0f;
  // The loop ends when the lobby replaces the title and Instance becomes empty. Until then the bar
  // may stand still or rise, and a fall from one frame to the next fails the test.
  while (TitleMgr::Instance) {
    const float now = Title()._Progress->Value();
    EXPECT_GE(now, last);
    last = now;
    RunFrames(1);
  }
  EXPECT_TRUE(InLobby());
  EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB"), "stored record");
}

TEST_F(TitleMgrTest, WithoutConsentScreenOrLobbyTheTitleLogsAndStays) {
  StartTitle();
  PassSequence();
  // With neither a consent screen nor a registered lobby, the login logs the missing screen and
  // goes on to the load, which fails with the scene name in the log. The title has to survive
  // both.
  Title().GuestLogin();
  RunSeconds(1.0);
  EXPECT_TRUE(Logs().Contains("no consent screen"));
  EXPECT_TRUE(Logs().Contains("LobbyScene"));
  ASSERT_TRUE(TitleMgr::Instance);
  EXPECT_FLOAT_EQ(Title()._Progress->Value(), 1.0f);
}

TEST_F(TitleMgrTest, CloudLoadSignsInFirstThenReportsNoCopy) {
  StartTitle();
  PassSequence();
  engine::GameObject* root = Title()._mainUI.Get();
  // The first press only signs in. The single request counted at the end confirms that it sent
  // nothing to the server.
  Title().TouchLoadGameData();
  EXPECT_TRUE(engine::GameServices::IsInitialized());
  EXPECT_TRUE(root->GetComponentsInChildren<qv::AlertUI>().empty());

  // A reply of 0 means there is no cloud copy. The spaces around it check that the reply is
  // trimmed before it is compared, since " 0 " would otherwise be taken for a damaged record.
  server_.Reply("/LoadGameData.php", 200, " 0 ");
  Title().TouchLoadGameData();
  RunUntil([&] { return !root->GetComponentsInChildren<qv::AlertUI>().empty(); });
  auto alerts = root->GetComponentsInChildren<qv::AlertUI>();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->_TextLabel->Text(), qv::MyUtil::GetLocalizeTextWithKey("NoCode_01"));
  EXPECT_NE(qv::MyUtil::GetLocalizeTextWithKey("NoCode_01").find("저장된"), std::string::npos);
  EXPECT_FALSE(Title()._Wait->ActiveSelf());
  EXPECT_TRUE(engine::Prefs::GetString("UserData_TypeB").empty());
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(server_.Requests()[0].path, "/LoadGameData.php");
  EXPECT_EQ(server_.Requests()[0].form,
            (engine::FormFields{{"ID", engine::GameServices::LocalUserId()}, {"Table", "QV_ZEN"}}));
  EXPECT_FALSE(engine::Device::RestartRequested());
}

TEST_F(TitleMgrTest, CloudCopyReplacesTheLocalSaveAndKeepsTheOneItReplaced) {
  const std::string before = LocalSave();
  qv::QVUserData cloud;
  cloud._Nick = "Cloud Hero";
  cloud._Coin = 9000;
  cloud.isCloudSaveDone = true;
  const std::string json = qv::RecordJson::Dump(cloud);
  // The added line break must not spoil the record: the loaded save is compared below with the
  // JSON without it.
  server_.Reply("/LoadGameData.php", 200, json + "\n");
  LoadFromCloud();

  // The player sees the success, the wait mark is gone and the title stays for the start.
  EXPECT_EQ(AlertText(), qv::MyUtil::GetLocalizeTextWithKey("클라우드 게임 서비스"));
  EXPECT_FALSE(AlertText().empty());
  EXPECT_FALSE(engine::Device::RestartRequested());
  const std::string after = engine::Prefs::GetString("UserData_TypeB");
  EXPECT_NE(after, before);
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(after.rfind(qv::MyEncrypt::UniqueKey, 0), 0u);  // enciphered like every local save
  auto loaded = qv::UserDataStore::Load();
  ASSERT_EQ(loaded.state, qv::UserDataStore::LoadState::Loaded);
  EXPECT_EQ(qv::RecordJson::Dump(loaded.record), json);
  // One press with an older copy cannot lose the local progress for good.
  EXPECT_EQ(engine::Prefs::GetString(qv::UserDataStore::kBeforeCloudKey), before);

  // The next cloud load keeps the save it replaces instead.
  engine::Destroy(&Alerts()[0]->GetGameObject());
  RunFrames(1);
  Title().TouchLoadGameData();
  RunUntil([] { return !Alerts().empty(); });
  // Only one replaced save is kept. The first load stored "before" under this key, and the second
  // overwrites it with "after", the save it replaced itself.
  EXPECT_EQ(engine::Prefs::GetString(qv::UserDataStore::kBeforeCloudKey), after);
}

// The replies cover an error page, cut-off JSON, JSON that is not an object, wrong field types, a
// number too large for its field and a record without a nickname. All must end in the same alert
// with the local save untouched.
TEST_F(TitleMgrTest, GarbledCloudRepliesKeepTheLocalSave) {
  const std::vector<std::string> replies = {
      "<html>502 Bad Gateway</html>",
      R"({"_Nick":"Hero","_Coin":)",
      R"(["_Nick","Hero"])",
      R"({"_Nick":12})",
      R"({"_Nick":"Hero","_Coin":"lots"})",
      R"({"_Nick":"Hero","_Coin":1e300})",
      R"({"_Coin":5})",  // no nickname: not a player's record
      "\"just a text\"",
  };
  for (const std::string& reply : replies) {
    SCOPED_TRACE(reply);
    const std::string before = LocalSave();
    server_.Reply("/LoadGameData.php", 200, reply);
    // Each pass loads a new title scene, so the alert found afterwards belongs to this reply and
    // not to the one before.
    LoadFromCloud();
    EXPECT_EQ(AlertText(), qv::MyUtil::GetLocalizeTextWithKey(TitleMgr::kCloudBadKey));
    EXPECT_FALSE(AlertText().empty());
    EXPECT_TRUE(Logs().Contains("the local save stays"));
    EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB"), before);
    EXPECT_FALSE(engine::Device::RestartRequested());
  }
}

TEST_F(TitleMgrTest, CloudLoadTransportErrorKeepsTheLocalSave) {
  const std::string before = LocalSave();
  // With the server stopped no reply arrives at all. The player gets the same text as for a
  // missing copy, not the one for a damaged reply.
  server_.Stop();
  LoadFromCloud();
  EXPECT_EQ(AlertText(), qv::MyUtil::GetLocalizeTextWithKey("NoCode_01"));
  EXPECT_EQ(engine::Prefs::GetString("UserData_TypeB"), before);
  EXPECT_FALSE(engine::Device::RestartRequested());
}

}  // namespace
