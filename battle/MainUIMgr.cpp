#include "battle/MainUIMgr.h"

#include <optional>

#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/MyUtil.h"
#include "engine/scene/StaticReset.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenAlpha.h"
#include "stages/StageData.h"

namespace qv {

engine::Ref<MainUIMgr> MainUIMgr::Singleton;

namespace {

const bool kResetRegistered = engine::StaticReset::Register([] { MainUIMgr::Singleton.Reset(); });

constexpr float kSpeedUp = 1.8f;

const char* LogColour(MyLogType type) {
  switch (type) {
    case MyLogType::GetItem: return "[09FF00]";
    case MyLogType::GetEquipment: return "[FFB400]";
    case MyLogType::System: break;
  }
  return "[FFFFFF]";
}

}  // namespace

void MainUIMgr::Awake() {
  (void)kResetRegistered;
  Singleton = this;
}

void MainUIMgr::OnDestroy() {
  if (Singleton.Get() == this) Singleton.Reset();
}

void MainUIMgr::ShowZipjoonUI() {
  engine::GameObject* banner = _ZipzoogUI.Get();
  if (!banner) return;
  banner->SetActive(false);
  banner->SetActive(true);
}

void MainUIMgr::ShowDamageScreenEffect() {
  engine::GameObject* flash = _DamageUI.Get();
  if (!flash) return;
  flash->SetActive(false);
  flash->SetActive(true);
}

void MainUIMgr::HidePotionUI() {
  if (_PotionUI) _PotionUI->SetActive(false);
}

void MainUIMgr::SetAutoPlayMode(bool on) {
  Player* player = _MyPlayer.Get();
  if (!player) return;
  player->_CustomMove = !on;
  if (engine::Transform* ai = player->GetTransform().Find("AI")) ai->GetGameObject().SetActive(on);
  // Steered by hand, the character waits for the keys.
  if (!on) player->SetGo(false);
}

void MainUIMgr::TouchAutoPlayBtn() {
  MainSceneMgr::_OnAutoPlay = !MainSceneMgr::_OnAutoPlay;
  SetAutoPlayMode(MainSceneMgr::_OnAutoPlay);
}

void MainUIMgr::SetGameSpeed(const std::string& speed) {
  const bool up = speed == "1";
  MainSceneMgr::_OnGameSpeedUp = up;
  engine::Time::timeScale = up ? kSpeedUp : 1.0f;
  MainSceneMgr::_GameSpeed = engine::Time::timeScale;
}

void MainUIMgr::ShowStageName(const std::string& stageCode) {
  if (!_StageNameLabel) return;
  const auto& request = MainSceneMgr::_StageData;
  if (stageCode.empty() || (request && request->_StageMode == StageMode::Raid)) {
    _StageNameLabel->SetText("");
    return;
  }
  _StageNameLabel->SetText(MyUtil::GetStageName(stageCode));
}

void MainUIMgr::ShowDungeonFloor(int floor) {
  if (_StageNameLabel)
    _StageNameLabel->SetText(MyUtil::GetLocalizeTextWithKey("Floor_01", std::to_string(floor)));
}

void MainUIMgr::ReloadMonsterCount() {
  const MainSceneMgr* director = MainSceneMgr::Singleton();
  if (_MonsterCountLabel && director)
    _MonsterCountLabel->SetText(std::to_string(director->_MonsterList.size()));
}

engine::Routine MainUIMgr::ShowNextWaveUI() { return ShowBanner(_NexeWaveUI); }
engine::Routine MainUIMgr::ShowWarningUI() { return ShowBanner(_WarningUI); }

engine::Routine MainUIMgr::ShowBanner(engine::Ref<engine::GameObject> banner) {
  co_await engine::NextFrame();
  if (!banner) co_return;
  banner->SetActive(true);
  co_await engine::WaitSeconds(3.0f);
  if (!banner) co_return;
  if (auto* fade = banner->GetComponent<engine::TweenAlpha>()) {
    fade->ResetToBeginning();
    fade->SetEnabled(true);
    fade->PlayForward();
  } else {
    banner->SetActive(false);
  }
}

void MainUIMgr::ShowLetterBox() {
  if (_LetterBox) _LetterBox->SetActive(true);
}

void MainUIMgr::ShowLog(MyLogType type, const std::string& text) {
  log_.push_back(std::string(LogColour(type)) + text + "[-]");
  while (log_.size() > kLogLines) log_.pop_front();
  if (!_LogLabel) return;
  std::string joined;
  for (const std::string& line : log_) joined += (joined.empty() ? "" : "\n") + line;
  _LogLabel->SetText(joined);
}

void MainUIMgr::RegisterMainUI() {
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::MainUIMgr, []() -> std::optional<engine::GameObject*> {
    if (!Singleton) return std::nullopt;
    return Singleton->_MainUI.Get();
  });
}

}  // namespace qv
