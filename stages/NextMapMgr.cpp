/*
 * Shows a loading picture with a progress bar and then loads the battle scene. Start launches
 * IE_Loading, which picks a picture, starts the shownSeconds_ clock and waits; meanwhile Update
 * turns that clock into the bar's value. The static _LoadingOn allows the picture until one wait
 * has finished, after which later visits go straight on to the battle. RegisterScene has to run
 * before this scene can be loaded by name.
 */
#include "stages/NextMapMgr.h"

#include <string>

#include "battle/MainSceneMgr.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"

namespace qv {

// Static, so it outlives the scene and its manager object.
bool NextMapMgr::_LoadingOn = true;

namespace {

// Arms the loading picture again on a static reset; otherwise the false left by an earlier run
// would carry over.
const bool kResetRegistered = engine::StaticReset::Register([] { NextMapMgr::_LoadingOn = true; });

constexpr int kPictureCount = 3;
constexpr float kScreen = 4096.0f;  // virtual pixels: more than any screen

void BuildNextMapScene(engine::Scene&) {
  engine::GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
  engine::GameObject& mgrObject = engine::GameObject::Create("NextMapMgr");
  NextMapMgr& mgr = mgrObject.AddComponent<NextMapMgr>();

  engine::GameObject& black =
      TemplateParts::Picture(ui, "BlackPanel", "Black", 0, {kScreen, kScreen}, engine::Color::Black())
          .GetGameObject();
  black.SetActive(false);
  mgr._BlackPanel = &black;

  engine::GameObject& loading = engine::GameObject::Create("LoadingUI", &ui);
  // Pictures start hidden and must be the only children of LoadingUI, because IE_Loading picks
  // among all its children. The leading zero in the name fits single-digit numbers only.
  for (int i = 1; i <= kPictureCount; ++i) {
    const std::string number = "0" + std::to_string(i);
    engine::GameObject& picture =
        TemplateParts::Picture(loading, "Loading_" + number, "Loading_" + number, 1, {1280, 720})
            .GetGameObject();
    TemplateParts::Text(picture, "Caption", MyUtil::GetLocalizeTextWithKey("Loading_Tip_" + number), 2,
                        {0, -240}, {1000, 80});
    picture.SetActive(false);
  }
  mgr._LoadingUI = &loading;

  engine::GameObject& bar = engine::GameObject::Create("ProgressBar", &ui);
  bar.GetTransform().SetLocalPosition(engine::Vector2{0, -320});
  engine::ProgressBar& progress = bar.AddComponent<engine::ProgressBar>();
  TemplateParts::Picture(bar, "Back", "Progress_Back", 3, {600, 24}, engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
  progress.foreground = &TemplateParts::Picture(bar, "Fill", "Progress_Fill", 4, {600, 24});
  progress.SetValue(0.0f);
  mgr._ProgressBar = &bar;
}

}  // namespace

void NextMapMgr::Start() {
  (void)kResetRegistered;
  StartRoutine("IE_Loading", IE_Loading());
}

void NextMapMgr::Update() {
  // A negative value means the wait has not begun, so the bar stays untouched.
  if (shownSeconds_ < 0.0f) return;
  shownSeconds_ += engine::Time::deltaTime;
  if (engine::GameObject* bar = _ProgressBar.Get())
    if (auto* progress = bar->GetComponent<engine::ProgressBar>())
      progress->SetValue(shownSeconds_ / kLoadingSeconds);
}

engine::Routine NextMapMgr::IE_Loading() {
  if (_ProgressBar) _ProgressBar->SetActive(false);
  // Auto-clear mode skips the picture and the wait but leaves _LoadingOn alone, so a later normal
  // visit can still show them.
  if (!CustomData::_AutoStageClearMode && _LoadingOn) {
    if (_BlackPanel) _BlackPanel->SetActive(true);
    if (engine::GameObject* pictures = _LoadingUI.Get()) {
      const int count = pictures->GetTransform().ChildCount();
      // A scene without pictures shows the bar alone.
      if (count > 0)
        pictures->GetTransform().GetChild(engine::Random::Range(0, count))->GetGameObject().SetActive(true);
    }
    if (_ProgressBar) _ProgressBar->SetActive(true);
    // Starts the clock that Update advances, in step with the wait below.
    shownSeconds_ = 0.0f;
    co_await engine::WaitSeconds(kLoadingSeconds);
    // Cleared only once the wait is over, so the picture counts as shown only after its full time.
    _LoadingOn = false;
  }
  // Reached on both paths, with or without the picture.
  engine::SceneManager::LoadScene(MainSceneMgr::kSceneName);
}

void NextMapMgr::RegisterScene() { engine::SceneManager::Register(kSceneName, BuildNextMapScene); }

}  // namespace qv
