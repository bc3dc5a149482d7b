#include <gtest/gtest.h>

#include <string>

#include "core/AlertUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/TitleMgr.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/Localization.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

namespace {

using engine::GameObject;
using qv::TitleMgr;

class TitleMgrTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    qv::MyAudioMgr::RegisterTemplates();
    qv::AlertUI::RegisterTemplates();
    engine::Localization::SetLanguage(engine::Localization::kKorean);
    TitleMgr::RegisterScene();
  }
  void StartTitle(engine::SystemLanguage language = engine::SystemLanguage::Korean) {
    engine::Device::SetLanguage(language);
    LoadSceneNow(std::string(TitleMgr::kSceneName));
    ASSERT_TRUE(TitleMgr::Instance);
  }
  void AddLobby() {
    engine::SceneManager::Register("LobbyScene", [](engine::Scene&) { GameObject::Create("LobbyMarker"); });
  }
  static TitleMgr& Title() { return *TitleMgr::Instance; }
  static bool InLobby() { return GameObject::Find("LobbyMarker") != nullptr; }
  // Plays the whole title sequence.
  void PassSequence() { RunSeconds(9.0); }
};

TEST_F(TitleMgrTest, LogoTitleAndStartButtonFollowTheirTimes) {
  StartTitle();
  TitleMgr& title = Title();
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
  Title().gdprUI = &consent;
  PassSequence();

  Title().GuestLogin();
  EXPECT_EQ(engine::Prefs::GetString("LoginType"), "Guest");
  EXPECT_TRUE(consent.ActiveSelf());
  RunSeconds(1.0);
  EXPECT_FALSE(InLobby());

  TitleMgr::Instance->LoadScene();
  ASSERT_TRUE(RunFramesUntil([] { return InLobby(); }));
  EXPECT_FALSE(TitleMgr::Instance);
  EXPECT_EQ(qv::MyUtil::GetMainUI(), nullptr);
}

TEST_F(TitleMgrTest, SavedRecordGoesStraightToTheLobbyBehindTheBar) {
  AddLobby();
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
  Title().TouchLoadGameData();
  EXPECT_TRUE(engine::GameServices::IsInitialized());
  EXPECT_TRUE(root->GetComponentsInChildren<qv::AlertUI>().empty());

  Title().TouchLoadGameData();
  auto alerts = root->GetComponentsInChildren<qv::AlertUI>();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->_TextLabel->Text(), qv::MyUtil::GetLocalizeTextWithKey("NoCode_01"));
  EXPECT_NE(qv::MyUtil::GetLocalizeTextWithKey("NoCode_01").find("저장된"), std::string::npos);
  EXPECT_FALSE(Title()._Wait->ActiveSelf());
  EXPECT_TRUE(engine::Prefs::GetString("UserData_TypeB").empty());
}

}  // namespace
