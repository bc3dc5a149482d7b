/*
 * Decides whether a lobby feature is open, hides or keeps its cover, and explains a touch on a
 * closed one. Awake finds the child objects, then Start tests the save record once and keeps the
 * answer in open_, which TouchLock and IsOpen read. A feature found open for the first time is
 * announced, and its id is stored as an event code.
 */
#include "stages/LockBtn.h"

#include <charconv>
#include <string>

#include "core/AlertType.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Sprite.h"
#include "stages/StageSlot.h"

namespace qv {

namespace {

// The whole text has to be a number: "12" passes, while "12a", an empty text and a value too large
// for int fail.
bool ToInt(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

}  // namespace

void LockBtn::Awake() {
  if (engine::Transform* ui = _transform().Find("UI")) _UI = &ui->GetGameObject();
  if (engine::Transform* effect = _transform().Find("Effect")) _Effect = &effect->GetGameObject();
  SetActive(_Effect, false);
}

bool LockBtn::CheckUnlock() const {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return false;
  if (_LockType == LockType::BlackSmithLv) {
    int level = 0;
    if (!ToInt(_UnlockCode, level)) {
      engine::Log::Warning("LockBtn " + _UniqueLockID + ": the blacksmith level \"" + _UnlockCode +
                           "\" is no number; the lock stays closed");
      return false;
    }
    // The exact level is enough: code "5" opens at blacksmith level 5.
    return owner->_QVUserData._MyBlackSmith._Level >= level;
  }
  return SimpleScript::FindList(owner->_QVUserData._OpenStageList, _UnlockCode);
}

// The only place that sets open_, so progress made later does not open this lock until a new one
// starts.
void LockBtn::Start() {
  open_ = CheckUnlock();
  if (open_) {
    SetActive(_UI, false);
    // The stored event code is what limits the announcement to one time, and saving at once
    // carries that over to the next session.
    if (!MyUtil::CheckEventCode(_UniqueLockID)) {
      MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, std::string(kAnnouncementPrefix) + _UniqueLockID);
      SetActive(_Effect, true);
      MyUtil::AddEventCode(_UniqueLockID);
      if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
    }
  }
  // Hides the cover in this mode but leaves open_ as the record decided it.
  if (CustomData::_UnLockMode) {
    SetActive(_UI, false);
    SetActive(_Effect, false);
  }
}

std::string LockBtn::NeededStageText(std::string_view unlockCode) {
  int theme = StageSlot::ThemeOf(unlockCode);
  int stage = StageSlot::StageOf(unlockCode);
  // The stage before a theme's first is the tenth of the previous theme, so 11 stands in and the
  // later minus one gives 10. Theme 3 stage 1 yields "2-10", theme 3 stage 4 yields "3-3", and
  // theme 1 stage 1 drops to theme 0 and yields nothing.
  if (stage == 1) {
    theme -= 1;
    stage = 11;
  }
  // The very first stage has nothing before it.
  if (theme <= 0 || stage <= 1) return {};
  return std::to_string(theme) + "-" + std::to_string(stage - 1);
}

void LockBtn::TouchLock() {
  if (open_) return;
  if (_LockType == LockType::BlackSmithLv) {
    int level = 0;
    if (!ToInt(_UnlockCode, level)) return;
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_17", engine::Format::N0(level));
    return;
  }
  const std::string needed = NeededStageText(_UnlockCode);
  if (needed.empty()) {
    engine::Log::Warning("LockBtn " + _UniqueLockID + ": the stage " + _UnlockCode +
                         " has no stage before it");
    return;
  }
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_11", needed);
}

LockBtn& LockBtn::AddTo(engine::GameObject& button, std::string id, LockType type, std::string unlockCode) {
  engine::GameObject& overlay =
      TemplateParts::Picture(button, "UI", "Lock_Cover", 20, {210, 80}, engine::Color(0, 0, 0, 0.6f))
          .GetGameObject();
  TemplateParts::Text(overlay, "Label", MyUtil::GetLocalizeTextWithKey("Lock_01"), 21, {}, {200, 60});
  TemplateParts::Picture(button, "Effect", "Unlock_Effect", 22, {230, 100});
  // Added after both children exist, because Awake looks them up by name. The fields set next are
  // first needed in Start.
  auto& lock = button.AddComponent<LockBtn>();
  lock._UniqueLockID = std::move(id);
  lock._LockType = type;
  lock._UnlockCode = std::move(unlockCode);
  overlay.AddComponent<engine::Button>().onClick.Add(&lock, &LockBtn::TouchLock);
  return lock;
}

}  // namespace qv
