/*
 * Runs tutorial steps from a scene's step file to their recorded end. PlaceSteps reads the file
 * and has Place make an object for each step; Start then ends the step at once, shows its hint or
 * waits for its start code. A shown step normally ends through DestroyUI, called by the button or
 * by a polling routine, which records the code with SetDone and shuts the step down with
 * EndTutorial. Place fills the fields only after the object exists, so Awake must not depend on
 * them. The static _On is shared by all steps.
 */
#include "meta/TutorialScript.h"

#include <algorithm>
#include <vector>

#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "meta/TutorialStepData.h"

namespace qv {

namespace {

// _On is static and outlives the step objects, so its reset is registered here. Awake names the
// constant so that it counts as used.
const bool kResetRegistered = engine::StaticReset::Register([] { TutorialScript::_On = false; });

// Above the scene's screens and effects, below the alerts.
constexpr int kPanelDepth = 600;
constexpr std::string_view kTextColour = "[000000]";

// Awake looks up "UI" and "UI/Here/DestroyBtn" by the object names given here, so a rename must be
// made in both places. The label is wired directly instead.
engine::GameObject* BuildStep() {
  engine::GameObject& root = TemplateParts::Screen("TutorialStep", kPanelDepth);
  auto& step = root.AddComponent<TutorialScript>();
  engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Tutorial_BG", 1, {460, 90}).GetGameObject();
  ui.GetTransform().SetLocalPosition({0, -200, 0});
  step._TextLabel = &TemplateParts::Text(ui, "Text", "", 2, {0, 10}, {440, 60});
  engine::GameObject& here = TemplateParts::Picture(ui, "Here", "Tutorial_Here", 2, {40, 40}).GetGameObject();
  here.GetTransform().SetLocalPosition({180, -30, 0});
  TemplateParts::CaptionButton(here, "DestroyBtn", "Tutorial_Ok_01", 3, {0, 0})
      .onClick.Add(&step, &TutorialScript::DestroyUI);
  return &root;
}

// Records the code into the stored record when the scene's record owner is already gone (a
// step destroyed with its scene); a record that does not read is left as it is.
void RecordInStore(const std::string& code) {
  UserDataStore::LoadResult stored = UserDataStore::Load();
  if (stored.state != UserDataStore::LoadState::Loaded) {
    engine::Log::Warning("TutorialScript: no readable saved record to record " + code + " in");
    return;
  }
  std::vector<std::string>& codes = stored.record._EventCodeList;
  if (std::find(codes.begin(), codes.end(), code) != codes.end()) return;
  codes.push_back(code);
  UserDataStore::Save(stored.record);
}

}  // namespace

void TutorialScript::Awake() {
  (void)kResetRegistered;
  engine::Transform& self = GetTransform();
  if (engine::Transform* ui = self.Find("UI")) _UI = &ui->GetGameObject();
  if (engine::Transform* button = self.Find("UI/Here/DestroyBtn")) _DestroyBtn = &button->GetGameObject();
  if (engine::GameObject* ui = _UI.Get()) ui->SetActive(false);
}

void TutorialScript::Start() {
  // Fields are set after the object is made, so the button follows the kind here.
  if (engine::GameObject* button = _DestroyBtn.Get())
    button->SetActive(_EndConditionType == TutorialEndCondition::TouchUI);
  // The switch is tested first: a step that showed before ending would leave _On set.
  if (CustomData::_HideTutorialMode) {
    // Nothing is recorded on this path, so a step skipped by the switch is not marked as done.
    EndTutorial();
    return;
  }
  StartRoutine("AllowFinish", AllowFinish());
  if (CheckTutorialCode()) {
    EndTutorial();
  } else if (_StartConditionTutorialCode.empty()) {
    ShowUI();
  } else {
    StartRoutine("WatchStart", WatchStart());
  }
}

// A CheckUI step destroyed with its hint up counts as done, even if no poll saw the screen.
// EndTutorial clears showing_, so a step that already ended is not recorded a second time.
void TutorialScript::OnDestroy() {
  // The hint's object already reads as gone here, so the step keeps its own flag.
  if (_EndConditionType == TutorialEndCondition::CheckUI && showing_) SetDone();
  _On = false;
}

bool TutorialScript::CheckTutorialCode() const { return MyUtil::CheckEventCode(_TutorialCode); }

// Lets DestroyUI take effect. A button step may finish at once; the watched kinds wait 0.5 s,
// counted from Start and not from the hint. If the end is already met when the hint shows, the
// tries every 0.1 s do nothing until then, and the next one ends the step.
engine::Routine TutorialScript::AllowFinish() {
  if (_EndConditionType != TutorialEndCondition::TouchUI) co_await engine::WaitSeconds(kFinishDelaySeconds);
  _DestroyOK = true;
}

engine::Routine TutorialScript::WatchStart() {
  while (true) {
    co_await engine::NextFrame();
    if (MyUtil::CheckEventCode(_StartConditionTutorialCode)) break;
  }
  ShowUI();
}

void TutorialScript::ShowUI() {
  _On = true;
  showing_ = true;
  if (engine::Label* label = _TextLabel.Get())
    label->SetText(std::string(kTextColour) +
                   MyUtil::GetLocalizeTextWithKey("TutorialEvent/" + _TutorialCode));
  if (engine::GameObject* ui = _UI.Get()) ui->SetActive(true);
  // A button step needs no watch, because its button calls DestroyUI itself.
  switch (_EndConditionType) {
    case TutorialEndCondition::TouchUI: break;
    case TutorialEndCondition::CheckUI: StartRoutine("WatchEnd", WatchScreen()); break;
    case TutorialEndCondition::EventCode: StartRoutine("WatchEnd", WatchEventCode()); break;
  }
}

engine::Routine TutorialScript::WatchScreen() {
  co_await engine::WaitUntil([] { return MyUtil::GetMainUI() != nullptr; });
  while (true) {
    if (engine::GameObject* root = MyUtil::GetMainUI()) {
      const engine::Transform& screens = root->GetTransform();
      for (int i = 0; i < screens.ChildCount(); ++i) {
        // Part of a name is enough: the code "Shop" matches a direct child called "ShopUI". An
        // empty code would match any child, and ReadStep refuses one for this kind.
        if (screens.GetChild(i)->GetGameObject().Name().find(_EndConditionCode) == std::string::npos)
          continue;
        DestroyUI();
        break;
      }
    }
    // DestroyUI refuses while _DestroyOK is false; the step then stays enabled and the loop tries
    // again.
    if (!Enabled()) co_return;
    co_await engine::WaitSeconds(kEndWatchSeconds);
  }
}

engine::Routine TutorialScript::WatchEventCode() {
  while (true) {
    co_await engine::WaitSeconds(kEndWatchSeconds);
    if (MyUtil::CheckEventCode(_EndConditionEventCode)) DestroyUI();
    if (!Enabled()) co_return;
  }
}

void TutorialScript::DestroyUI() {
  // A disabled step has ended, so a late call cannot record the code again.
  if (!_DestroyOK || !Enabled()) return;
  SetDone();
  EndTutorial();
}

void TutorialScript::SetDone() {
  if (UserMgr* owner = UserMgr::Singleton.Get()) {
    MyUtil::AddEventCode(_TutorialCode);
    owner->SaveUserData();
    return;
  }
  RecordInStore(_TutorialCode);
}

// Shared by finished, already recorded and switched-off steps, so it records nothing itself. The
// object stays in the scene, disabled.
void TutorialScript::EndTutorial() {
  StopAllRoutines();
  showing_ = false;
  if (engine::GameObject* ui = _UI.Get()) ui->SetActive(false);
  SetEnabled(false);
}

TutorialScript* TutorialScript::Place(engine::GameObject& parent, const TutorialStepData& step) {
  engine::GameObject* root = engine::Instantiate(kPath, &parent);
  if (root == nullptr) return nullptr;
  root->SetName("Tutorial_" + step._TutorialCode);
  TutorialScript* script = root->GetComponent<TutorialScript>();
  if (script == nullptr) return nullptr;
  script->_TutorialCode = step._TutorialCode;
  script->_StartConditionTutorialCode = step._StartConditionTutorialCode;
  script->_EndConditionType = step._EndConditionType;
  // The file has a single end code; it goes to the field that the matching watch reads, and a
  // TouchUI step fills neither.
  if (step._EndConditionType == TutorialEndCondition::CheckUI)
    script->_EndConditionCode = step._EndConditionCode;
  if (step._EndConditionType == TutorialEndCondition::EventCode)
    script->_EndConditionEventCode = step._EndConditionCode;
  return script;
}

void TutorialScript::PlaceSteps(engine::GameObject& parent, std::string_view scene) {
  const std::filesystem::path file = TutorialStepData::FilePath(engine::Settings::DataDir(), scene);
  std::string error;
  const std::vector<TutorialStepData> steps = TutorialStepData::ReadFile(file, error);
  if (!error.empty()) {
    engine::Log::Error("TutorialScript: the steps in " + file.string() + " do not read (" + error +
                       "); the scene has no tutorial");
    return;
  }
  for (const TutorialStepData& step : steps) Place(parent, step);
}

void TutorialScript::RegisterTemplates() { engine::Resources::Register(std::string(kPath), BuildStep); }

}  // namespace qv
