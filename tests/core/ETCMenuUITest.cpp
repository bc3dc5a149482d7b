/*
 * Drives the lobby's settings menu by pressing its buttons and checks what changes in the
 * preferences, the sound, the language and the record. The cloud save cases send real requests to
 * a local server: a press brings up the loading screen, the reply takes it away and an alert tells
 * the result. The record's isCloudSaveDone limits this to one successful save a day. SetUp builds
 * the UI root, the managers and the signed-in player before a case opens the menu.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/AlertUI.h"
#include "core/ETCMenuUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyServerSaveMgr.h"
#include "core/MyUtil.h"
#include "core/SystemAlertUI.h"
#include "engine/audio/Audio.h"
#include "engine/codec/Json.h"
#include "engine/codec/Url.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/Localization.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/HttpTestServer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"
#include "tests/core/OwnerFixture.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using qv::ETCMenuUI;

// Gives the first value under the key. A missing field reads "(none)", so it can be told from one
// that was sent empty.
std::string Field(const engine::FormFields& form, const std::string& key) {
  for (const auto& [name, value] : form)
    if (name == key) return value;
  return "(none)";
}

// The lobby's pieces the menu works with: the record owner, a UI root as the lobby's, the alert
// and loading screens, the audio manager and the cloud copy manager over a local test server.
class ETCMenuUITest : public coretest::OwnerTest {
 protected:
  // Static because the function given to RegisterMainUI captures nothing and so can reach only
  // static data. It answers nullopt once the root is gone.
  static inline engine::Ref<GameObject> uiRoot;

  void SetUp() override {
    OwnerTest::SetUp();
    engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
    qv::MyAudioMgr::RegisterTemplates();
    qv::AlertUI::RegisterTemplates();
    qv::SystemAlertUI::RegisterTemplates();
    ETCMenuUI::RegisterTemplates();
    qv::MyUtil::RegisterMainUI(qv::MyUtil::MainUIOwner::LobbyMainUI, []() -> std::optional<GameObject*> {
      if (!uiRoot) return std::nullopt;
      return uiRoot.Get();
    });
    uiRoot = &engine::UiRoot::Create("UI Root").GetGameObject();
    engine::Instantiate(qv::MyAudioMgr::kTemplatePath);
    GameObject::Create("MyServerSaveMgr").AddComponent<qv::MyServerSaveMgr>();
    // Cases start signed in; the one about a signed-out player undoes this itself.
    engine::GameServices::SignIn();
    RunFrames(1);
  }
  void TearDown() override {
    // A static outlives the fixture object, so it is emptied here rather than carried into the
    // next test.
    uiRoot.Reset();
    OwnerTest::TearDown();
  }

  // The frame lets the new menu start before a case reads its icons. The returned reference is
  // good only as long as the menu object lives.
  ETCMenuUI& Open() {
    GameObject* menu = engine::Instantiate(ETCMenuUI::kPath, uiRoot.Get());
    RunFrames(1);
    return *menu->GetComponent<ETCMenuUI>();
  }
  // Which of the icon's two children shows.
  static std::string Shown(const GameObject& icon) {
    // Looks at "On" first, so an icon with both children active reads "On"; with neither active
    // the result is empty.
    for (const char* state : {"On", "Off"}) {
      if (icon.GetTransform().Find(state)->GetGameObject().ActiveSelf()) return state;
    }
    return "";
  }
  // The path is relative to the menu, as in "rankUI/attack_point". A failed ASSERT leaves only
  // this helper, not the calling test, so the checks after it still run.
  void Press(GameObject& menu, const std::string& path) {
    engine::Transform* button = menu.GetTransform().Find(path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(engine::Input::PressObject(button->GetGameObject())) << path;
    RunFrames(1);
  }
  std::vector<std::string> AlertTexts() {
    std::vector<std::string> texts;
    for (qv::AlertUI* alert : uiRoot->GetComponentsInChildren<qv::AlertUI>())
      texts.push_back(alert->_TextLabel->Text());
    return texts;
  }
  bool LoadingShown() { return uiRoot->GetTransform().Find("LoadingUI(Clone)") != nullptr; }
  // The count is the total since the test began, so a second save waits for 2. The server sees a
  // request before the game has handled its reply, which is why the loading screen must be gone
  // too.
  void AwaitReply(std::size_t requests) {
    ASSERT_TRUE(RunFramesUntil([&] { return server_.Requests().size() >= requests && !LoadingShown(); }));
  }

  engine::HttpTestServer server_;
};

TEST_F(ETCMenuUITest, MusicSwitchWritesStopsAndRestartsTheLobbyMusic) {
  ETCMenuUI& menu = Open();
  EXPECT_EQ(Shown(*menu._BGMIcon), "On");
  Press(menu.GetGameObject(), "BGMBtn");
  // The stored value is inverted: 0 means on and 1 means off. With nothing stored the icon shows
  // "On".
  EXPECT_EQ(Prefs::GetInt("BGM"), 1);
  EXPECT_EQ(Shown(*menu._BGMIcon), "Off");
  // Switching off leaves the word "Stop" as the current clip instead of an empty name, while the
  // engine itself plays nothing.
  EXPECT_EQ(qv::MyAudioMgr::instance->_CurrentMusicClip, "Stop");
  EXPECT_EQ(engine::Audio::CurrentMusic(), "");
  EXPECT_NE(uiRoot->GetTransform().Find("WhiteEffect_01(Clone)"), nullptr);
  Press(menu.GetGameObject(), "BGMBtn");
  EXPECT_EQ(Prefs::GetInt("BGM"), 0);
  EXPECT_EQ(Shown(*menu._BGMIcon), "On");
  EXPECT_EQ(engine::Audio::CurrentMusic(), "Town_01");
  RunSeconds(0.5);
  // The flash made by a press has to remove itself; half a second is enough for it.
  EXPECT_EQ(uiRoot->GetTransform().Find("WhiteEffect_01(Clone)"), nullptr);
}

TEST_F(ETCMenuUITest, EffectsSwitchedOnHearTheirOwnTouchAndTheChoiceOutlivesTheStore) {
  // Written before the menu opens, since the icon takes its first state from the store.
  Prefs::SetInt("SFX", 1);
  ETCMenuUI& menu = Open();
  EXPECT_EQ(Shown(*menu._SFXIcon), "Off");
  const int before = engine::Audio::StartCount("Touch_01");
  Press(menu.GetGameObject(), "SFXBtn");
  EXPECT_EQ(Prefs::GetInt("SFX"), 0);
  // The effects were off when the button was pressed, yet its touch is heard: the new choice must
  // be in force before the sound is asked for.
  EXPECT_EQ(engine::Audio::StartCount("Touch_01"), before + 1);
  Press(menu.GetGameObject(), "PostEffectBtn");
  EXPECT_EQ(Shown(*menu._PostEffectIcon), "Off");
  const std::filesystem::path file = Prefs::FilePath();
  // Closing the store and opening the same file again shows that the choices reached the disk and
  // were not just held in memory.
  Prefs::Close();
  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("SFX"), 0);
  EXPECT_EQ(Prefs::GetInt("PostEffect"), 1);
}

TEST_F(ETCMenuUITest, OnlyAButtonNamedEnPicksEnglish) {
  ETCMenuUI& menu = Open();
  Press(menu.GetGameObject(), "en");
  EXPECT_EQ(engine::Localization::Language(), engine::Localization::kEnglish);
  // TouchLang goes by the name of the object it is given, and case matters: "EN" is not "en" and
  // so picks Korean.
  GameObject& upper = GameObject::Create("EN");
  menu.TouchLang(&upper);
  EXPECT_EQ(engine::Localization::Language(), engine::Localization::kKorean);
  // Back to English first, so that the press on "ko" has something to change.
  Press(menu.GetGameObject(), "en");
  Press(menu.GetGameObject(), "ko");
  EXPECT_EQ(engine::Localization::Language(), engine::Localization::kKorean);
}

TEST_F(ETCMenuUITest, TheSignInButtonIsAlwaysShownDisabledAndTheIdShowsWhenSignedIn) {
  ETCMenuUI& menu = Open();
  EXPECT_FALSE(menu.googleLoginBtn->GetComponent<engine::Button>()->Enabled());
  // The button stays in place but is dimmed to 0.3, while the player's id is shown beside it.
  EXPECT_FLOAT_EQ(menu.googleLoginBtn->GetComponent<engine::Sprite>()->Alpha(), 0.3f);
  EXPECT_EQ(menu.uidLabel->Text(), engine::GameServices::LocalUserId());
  EXPECT_FALSE(menu.rankUI->ActiveSelf());
  Press(menu.GetGameObject(), "RankBtn");
  EXPECT_TRUE(menu.rankUI->ActiveSelf());
  Press(menu.GetGameObject(), "rankUI/attack_point");
  // A rank button hands on its own object name, which is then found in the log.
  EXPECT_TRUE(Logs().Contains("attack_point"));
}

TEST_F(ETCMenuUITest, TheDaysCloudSaveCarriesItsOwnFlagAndComesOnceADay) {
  server_.Reply("/SaveGameData.php", 200, "1");
  ETCMenuUI& menu = Open();
  Press(menu.GetGameObject(), "CloudSaveBtn");
  EXPECT_TRUE(LoadingShown());
  AwaitReply(1);
  const auto seen = server_.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/SaveGameData.php");
  EXPECT_EQ(Field(seen[0].form, "ID"), engine::GameServices::LocalUserId());
  EXPECT_EQ(Field(seen[0].form, "Table"), "QV_ZEN");
  std::optional<engine::OrderedJson> sent = engine::Json::Parse(Field(seen[0].form, "SaveData"));
  ASSERT_TRUE(sent.has_value());
  // The flag must already be true in the copy that is sent, not only in the local record after the
  // reply.
  EXPECT_EQ((*sent)["isCloudSaveDone"], true);
  EXPECT_TRUE(Saved().isCloudSaveDone);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{engine::Localization::Get("Save_Done_01")});

  // AlertTexts lists every alert still open, so the first one is removed to leave the second
  // press's text alone in the list.
  for (qv::AlertUI* alert : uiRoot->GetComponentsInChildren<qv::AlertUI>())
    engine::Destroy(&alert->GetGameObject());
  Press(menu.GetGameObject(), "CloudSaveBtn");
  RunFrames(5);
  // The total is still one: the second press is answered with an alert and sends nothing.
  EXPECT_EQ(server_.Requests().size(), 1u);
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{engine::Localization::Get("cloudsave_03")});
}

TEST_F(ETCMenuUITest, AFailedCloudSaveMayBeRetriedTheSameDay) {
  server_.Reply("/SaveGameData.php", 500, "down");
  ETCMenuUI& menu = Open();
  Press(menu.GetGameObject(), "CloudSaveBtn");
  AwaitReply(1);
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{engine::Localization::Get("No_Nick_02")});
  // The copy is sent with the flag set, so a failure must leave it false both in memory and in the
  // saved record; otherwise the player would lose the day's save.
  EXPECT_FALSE(Record().isCloudSaveDone);
  EXPECT_FALSE(Saved().isCloudSaveDone);
  server_.Reply("/SaveGameData.php", 200, "1");
  Press(menu.GetGameObject(), "CloudSaveBtn");
  AwaitReply(2);
  EXPECT_EQ(server_.Requests().size(), 2u);
  EXPECT_TRUE(Record().isCloudSaveDone);
}

TEST_F(ETCMenuUITest, SignedOutTheCloudSaveOnlySignsIn) {
  engine::GameServices::SignOut();
  // With sign-in refused the press cannot end up signed in, so a request would mean that the save
  // went ahead without an account.
  engine::GameServices::SetSignInAllowed(false);
  ETCMenuUI& menu = Open();
  Press(menu.GetGameObject(), "CloudSaveBtn");
  RunFrames(5);
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_FALSE(LoadingShown());
  EXPECT_FALSE(Record().isCloudSaveDone);
  // This is set through a static call and does not belong to the fixture, so the case puts it back
  // itself.
  engine::GameServices::SetSignInAllowed(true);
}

TEST_F(ETCMenuUITest, TheLoadingScreenGoesEvenWhenTheMenuClosedMeanwhile) {
  server_.Reply("/SaveGameData.php", 200, "1");
  ETCMenuUI& menu = Open();
  menu.StartSaveToServer();
  ASSERT_TRUE(LoadingShown());
  // The menu goes while the request is still under way. Handling the reply must not need it: the
  // loading screen still has to close and the result still has to be shown.
  engine::Destroy(&menu.GetGameObject());
  AwaitReply(1);
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{engine::Localization::Get("Save_Done_01")});
}

TEST_F(ETCMenuUITest, WithoutACloudCopyManagerThePressLogsAndChangesNothing) {
  // Removed before the menu opens, so StartSaveToServer finds no manager. It must notice this
  // before it sets the day's flag or shows a loading screen that no reply would close.
  engine::Destroy(&qv::MyServerSaveMgr::Instance.Get()->GetGameObject());
  ETCMenuUI& menu = Open();
  menu.StartSaveToServer();
  EXPECT_TRUE(Logs().Contains("there is no cloud copy manager"));
  EXPECT_FALSE(Record().isCloudSaveDone);
  EXPECT_FALSE(LoadingShown());
}

TEST_F(ETCMenuUITest, TheCloseButtonClosesTheMenu) {
  ETCMenuUI& menu = Open();
  // The press destroys the menu, so its end is checked through a Ref, which then reads null; the
  // plain reference would dangle.
  engine::Ref<GameObject> object = &menu.GetGameObject();
  RunSeconds(0.2);
  Press(*object, "CloseBtn");
  EXPECT_EQ(object.Get(), nullptr);
}

}  // namespace
