/*
 * Builds the title scene in code and takes the player from the opening sequence to the lobby.
 * BuildTitleScene creates the objects and fills the manager's references; IE_Title then reveals
 * logo, title and buttons in turn. The start button stores the login type and, depending on
 * whether a local save exists, shows the consent screen or loads the lobby. The cloud button signs
 * in or downloads a copy, which must pass two checks before it replaces the local save.
 */
#include "core/TitleMgr.h"

#include <cctype>
#include <optional>
#include <string>

#include "core/MyAudioMgr.h"
#include "core/MyServerSaveMgr.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/RecordJson.h"
#include "core/TemplateParts.h"
#include "core/UserDataStore.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameServices.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace qv {

namespace {

const bool kResetRegistered = engine::StaticReset::Register([] { TitleMgr::Instance.Reset(); });

// A missing object is skipped, so the sequence still runs in a scene that lacks some of the parts.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

bool IsAvailable(const std::string& status) {
  std::string lower;
  // Case is ignored, so "Available" and "AVAILABLE" both match. The cast to unsigned char is
  // needed because tolower is undefined for negative char values.
  for (char c : status) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "available";
}

// The title scene as the game ships it: a UI root with the art, the buttons and the bar, and
// the manager that holds them.
void BuildTitleScene(engine::Scene&) {
  engine::UiRoot& uiRoot = engine::UiRoot::Create("UI Root");
  engine::GameObject& ui = uiRoot.GetGameObject();
  engine::GameObject& mgrObject = engine::GameObject::Create("TitleMgr");
  // The manager exists before its references are filled in below. Awake uses none of them, and
  // IE_Title tests each one before use.
  TitleMgr& mgr = mgrObject.AddComponent<TitleMgr>();
  mgr._mainUI = &ui;

  mgr._Logo = &TemplateParts::Picture(ui, "Logo", "Title_Logo", 1, {400, 200}).GetGameObject();
  mgr._Title = &TemplateParts::Picture(ui, "Title", "Title_Main", 1, {800, 360}).GetGameObject();
  // 0: the title text, shown for Korean only; 1: the Korean-edition line, hidden for other languages.
  engine::GameObject& titleKo =
      TemplateParts::Text(*mgr._Title, "TitleText_Ko", engine::Settings::Get(engine::Settings::kGameTitle), 2,
                          {0, 40})
          .GetGameObject();
  titleKo.SetActive(false);
  engine::GameObject& subtitle =
      TemplateParts::Text(*mgr._Title, "TitleText_Sub", MyUtil::GetLocalizeTextWithKey("Title_Sub_01"), 2,
                          {0, -60})
          .GetGameObject();
  mgr.titleObj = {&titleKo, &subtitle};

  engine::Button& start = TemplateParts::CaptionButton(ui, "GotoLobbyBtn", "Title_Guest_01", 3, {0, -220});
  start.onClick.Add(&mgr, &TitleMgr::GuestLogin);
  mgr._GotoLobbyBtn = &start.GetGameObject();
  engine::Button& cloud = TemplateParts::CaptionButton(ui, "CloudBtn", "Title_Cloud_01", 3, {0, -310});
  cloud.onClick.Add(&mgr, &TitleMgr::TouchLoadGameData);
  mgr.cloudUI = &cloud.GetGameObject();
  // Hidden until the end of IE_Title, which shows it only if game services are ready by then.
  cloud.GetGameObject().SetActive(false);

  engine::GameObject& wait = engine::GameObject::Create("Wait", &ui);
  TemplateParts::Text(wait, "Text", MyUtil::GetLocalizeTextWithKey("Title_Wait_01"), 10, {0, -140});
  wait.SetActive(false);
  mgr._Wait = &wait;

  engine::GameObject& bar = engine::GameObject::Create("Progress", &ui);
  bar.GetTransform().SetLocalPosition(engine::Vector2{0, -330});
  engine::ProgressBar& progress = bar.AddComponent<engine::ProgressBar>();
  TemplateParts::Picture(bar, "Back", "Progress_Back", 8, {600, 24}, engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
  engine::Sprite& fill = TemplateParts::Picture(bar, "Fill", "Progress_Fill", 9, {600, 24});
  progress.foreground = &fill;
  progress.SetValue(0.0f);
  mgr._Progress = &progress;

  // Both live on across scenes; a later title scene's copies remove themselves.
  engine::GameObject::Create("MyServerSaveMgr").AddComponent<MyServerSaveMgr>();
  engine::Instantiate(MyAudioMgr::kTemplatePath);

  mgr.verLabel = &TemplateParts::Text(ui, "VerLabel", "", 5, {520, -330}, {200, 40});
  // The consent screen comes from the community screens' template, when the game has them.
  if (engine::Resources::Exists(TitleMgr::kConsentPath)) {
    // The object is used straight away, so the path is tested first. Without a template gdprUI
    // stays empty, and GotoLobby handles that case.
    engine::GameObject* consent = engine::Instantiate(TitleMgr::kConsentPath, &ui);
    consent->SetActive(false);
    mgr.gdprUI = consent;
  }
}

}  // namespace

void TitleMgr::Awake() {
  (void)kResetRegistered;
  Instance = this;
  // The title scene can be entered more than once in a run, so ads are started only if they are
  // not running yet.
  if (!engine::Ads::IsInitialized()) engine::Ads::Initialize();
  // The callback captures nothing from the manager, so it stays valid if the status arrives after
  // this scene has gone.
  engine::Analytics::CheckDependencies([](const std::string& status) {
    if (IsAvailable(status)) {
      engine::Analytics::Initialize();
    } else {
      engine::Log::Error("Could not resolve all analytics dependencies: " + status);
    }
  });
}

void TitleMgr::Start() {
  // The audio manager (order -90) has taken its place by now.
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlayMusic(kTitleMusic);
  StartRoutine("IE_Title", IE_Title());
}

void TitleMgr::OnDestroy() {
  // If a newer title manager has already taken the slot, the removal of this one must not empty
  // it.
  if (Instance.Get() == this) Instance.Reset();
}

// Counted from the start of the routine, the logo appears at 0.5 s, the title replaces it at 3.5 s
// and the buttons follow at 8.5 s.
engine::Routine TitleMgr::IE_Title() {
  if (verLabel) verLabel->SetText(engine::Device::AppVersion());
  SetShown(_Logo, false);
  SetShown(_Title, false);
  SetShown(_GotoLobbyBtn, false);
  // Each branch changes one entry and relies on how the scene was built. For Korean, entry 0 turns
  // on and entry 1 stays on; for other languages entry 0 stays off and entry 1 turns off. Swapping
  // the order in titleObj would break both.
  if (engine::Device::Language() == engine::SystemLanguage::Korean) {
    if (!titleObj.empty()) SetShown(titleObj[0], true);
  } else if (titleObj.size() > 1) {
    SetShown(titleObj[1], false);
  }
  co_await engine::WaitSeconds(0.5f);
  SetShown(_Logo, true);
  co_await engine::WaitSeconds(3.0f);
  SetShown(_Title, true);
  SetShown(_Logo, false);
  co_await engine::WaitSeconds(5.0f);
  SetShown(_GotoLobbyBtn, true);
  SetShown(cloudUI, engine::GameServices::IsInitialized());
}

void TitleMgr::GuestLogin() {
  // Saved before GotoLobby, so the choice is kept even when the consent screen stops the start
  // there.
  engine::Prefs::SetString(kLoginTypeKey, "Guest");
  engine::Prefs::Save();
  GotoLobby();
}

void TitleMgr::GotoLobby() {
  // An empty save text means a first start. Showing the consent screen ends this call without
  // loading, and further presses end here too for as long as the save is empty.
  if (engine::Prefs::GetString(UserDataStore::kKey).empty()) {
    if (gdprUI) {
      gdprUI->SetActive(true);
      return;
    }
    // Without a consent screen in this build a first start goes on to the lobby.
    engine::Log::Warning("TitleMgr: there is no consent screen to show before the first start");
  }
  LoadScene();
}

void TitleMgr::LoadScene() {
  if (loading_) {
    engine::Log::Warning("TitleMgr: the lobby is loading already");
    return;
  }
  // Set before the routine starts, so a second press during the load can't begin another one.
  loading_ = true;
  StartRoutine("IE_LoadLobby", IE_LoadLobby());
}

engine::Routine TitleMgr::IE_LoadLobby() {
  SetShown(_Wait, true);
  // Gives the wait text a frame to appear before the load begins.
  co_await engine::NextFrame();
  engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(std::string(kLobbyScene));
  while (true) {
    // Completion is tested before progress is read, so the bar ends at exactly 1 whatever the last
    // reported progress was.
    if (load.IsDone()) {
      if (_Progress) _Progress->SetValue(1.0f);
      co_return;
    }
    if (_Progress) _Progress->SetValue(load.Progress());
    co_await engine::NextFrame();
  }
}

void TitleMgr::TouchLoadGameData() {
  // Checked again because the button's visibility reflects an earlier moment. A press that starts
  // a sign-in downloads nothing; the player has to press again afterwards.
  if (!engine::GameServices::IsInitialized()) {
    engine::GameServices::SignIn();
    return;
  }
  if (!MyServerSaveMgr::Instance) {
    engine::Log::Error("TitleMgr: there is no cloud copy manager \"MyServerSaveMgr\"; nothing downloaded");
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "NoCode_01");
    return;
  }
  SetShown(_Wait, true);
  // The reply may come after the title scene has gone, so both callbacks hold a reference they can
  // test instead of a bare this. A late success is then dropped, while a late failure still shows
  // its alert.
  engine::Ref<TitleMgr> self = this;
  MyServerSaveMgr::Instance->StartLoad(
      engine::GameServices::LocalUserId(),
      [self] {
        if (self) self->OnCloudCopyLoaded();
      },
      [self] {
        MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "NoCode_01");
        if (self) SetShown(self->_Wait, false);
      });
}

void TitleMgr::OnCloudCopyLoaded() {
  SetShown(_Wait, false);
  // The reply replaces the local save only when it reads as a record: a garbled or hostile
  // text would otherwise destroy the player's progress.
  QVUserData record;
  // Parsing fills a local record, so an exception leaves the stored save as it was.
  try {
    record = RecordJson::Parse<QVUserData>(MyServerSaveMgr::LoadData);
  } catch (const RecordJsonError& e) {
    engine::Log::Error(std::string("TitleMgr: the cloud copy is not a record (") + e.what() +
                       "); the local save stays");
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, kCloudBadKey);
    return;
  }
  // A text can parse and still describe no player; an empty nickname is the sign of that, and such
  // a record is refused before the backup and the save.
  if (record._Nick.empty()) {
    engine::Log::Error("TitleMgr: the cloud copy is a record without a nickname; the local save stays");
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, kCloudBadKey);
    return;
  }
  // An older cloud copy must not cost the progress it replaces for good.
  UserDataStore::KeepBeforeCloud();
  // The success log and alert come only after this returns true; a failed save shows the same
  // alert as a bad copy.
  if (!UserDataStore::Save(record)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, kCloudBadKey);
    return;
  }
  // The lobby's record owner loads the copy when the player starts.
  engine::Log::Info("TitleMgr: the cloud copy replaced the local save");
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "클라우드 게임 서비스");
}

void TitleMgr::RegisterScene() {
  // Instance is read at each call, so one registration serves every later title scene. An empty
  // optional means that no title manager exists, while a null pointer inside it means that the
  // manager is there without its UI.
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::TitleMgr, []() -> std::optional<engine::GameObject*> {
    if (!Instance) return std::nullopt;
    return Instance->_mainUI.Get();
  });
  engine::SceneManager::Register(std::string(kSceneName), BuildTitleScene);
}

}  // namespace qv
