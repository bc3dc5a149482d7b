#include "battle/MainUIMgr.h"

#include <optional>

#include "battle/AI.h"
#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/FIFO.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/scene/StaticReset.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenAlpha.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "shops/CharData.h"
#include "stages/PauseUI.h"
#include "stages/StageData.h"

namespace qv {

engine::Ref<MainUIMgr> MainUIMgr::Singleton;

namespace {

const bool kResetRegistered = engine::StaticReset::Register([] { MainUIMgr::Singleton.Reset(); });

const char* LogColour(MyLogType type) {
  switch (type) {
    case MyLogType::GetItem: return "[09FF00]";
    case MyLogType::GetEquipment: return "[FFB400]";
    case MyLogType::System: break;
  }
  return "[FFFFFF]";
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* live = object.Get()) live->SetActive(shown);
}

void ShowChild(engine::Transform* parent, const char* name, bool shown) {
  if (!parent) return;
  if (engine::Transform* child = parent->Find(name)) child->GetGameObject().SetActive(shown);
}

void PlayTouch() {
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Touch_01");
}

bool InMode(StageMode mode) {
  return MainSceneMgr::_StageData && MainSceneMgr::_StageData->_StageMode == mode;
}

Player* OwnCharacter() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::Transform* own = director ? director->_MyChar.Get() : nullptr;
  return own ? own->GetGameObject().GetComponent<Player>() : nullptr;
}

}  // namespace

void MainUIMgr::Awake() {
  (void)kResetRegistered;
  ShowSpeedUpUI();
  Singleton = this;
  if (engine::Label* late = _LateTimeLabel.Get())
    _LateTimeTweenAlpha = late->GetComponentInParent<engine::TweenAlpha>(true);
}

void MainUIMgr::Start() { UserMgr::LoadTopInfo(); }

void MainUIMgr::OnDestroy() {
  if (Singleton.Get() == this) Singleton.Reset();
}

void MainUIMgr::ShowSpeedUpUI() {
  if (InMode(StageMode::League) || InMode(StageMode::Raid) || InMode(StageMode::MyFarm)) return;
  SetSpeedBtn();
  SetShown(_SpeedUpUI, true);
}

void MainUIMgr::SetAutoPlayMode(bool sender) {
  Player* player = OwnCharacter();
  AI* ai = player ? player->_AI.Get() : nullptr;
  if (!player || !ai) {
    // The league fighter and the raid party have no own character with an AI of this HUD.
    engine::Log::Info(std::string("Auto-play ") + (sender ? "on" : "off") +
                      " skipped: no own character with an AI");
    return;
  }
  ai->GetGameObject().SetActive(sender);
  player->_CustomMove = !sender;
  player->SetGo(sender);
  SetShown(_AutoPlayUI, sender);
  SetShown(_AutoPlayRunEffect, sender);
}

void MainUIMgr::TouchAutoPlayBtn() {
  const bool on = !MainSceneMgr::_OnAutoPlay;
  SetAutoPlayMode(on);
  MainSceneMgr::_OnAutoPlay = on;
  PlayTouch();
}

void MainUIMgr::ShowNoAutoPlayBtn() {
  engine::Transform* button = _AutoPlayBtn ? &_AutoPlayBtn->GetTransform() : nullptr;
  ShowChild(button, "On", false);
  ShowChild(button, "Off", true);
}

void MainUIMgr::TouchNoAutoPlayBtn() {
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "No_AutoPlay_01");
}

void MainUIMgr::SetGameSpeed(const std::string& sender) {
  if (sender == "1" || sender == "2") {
    const bool up = sender == "1";
    engine::Time::timeScale = up ? kSpeedUp : 1.0f;
    MainSceneMgr::_GameSpeed = engine::Time::timeScale;
    MainSceneMgr::_OnGameSpeedUp = up;
  }
  SetSpeedBtn();
}

void MainUIMgr::SetSpeedBtn() {
  engine::GameObject* speed = _SpeedUpUI.Get();
  if (!speed) return;
  SimpleScript::AllHideChildren(speed->GetTransform());
  ShowChild(&speed->GetTransform(), engine::Time::timeScale == 1.0f ? "1" : "2", true);
}

void MainUIMgr::TouchSpeedUpBtn() {
  const engine::Button* face = engine::Button::Current();
  SetGameSpeed(face ? face->GetGameObject().Name() : std::string());
  PlayTouch();
}

void MainUIMgr::TouchAttackBtn() {
  if (!_MyPlayer) _MyPlayer = OwnCharacter();
  _CheckAttackBtn = true;
  StartRoutine("RunAttackBtn", RunAttackBtn());
}

engine::Routine MainUIMgr::RunAttackBtn() {
  while (_CheckAttackBtn) {
    if (Player* player = _MyPlayer.Get()) player->StartAttack();
    co_await engine::NextFrame();
  }
}

void MainUIMgr::TouchUpAttackBtn() { _CheckAttackBtn = false; }

void MainUIMgr::SetPause() {
  // Any fade in play (next map, raid, death) keeps the game from pausing under it.
  for (const engine::Ref<engine::GameObject>& layer : {_EffectUI, _MainUI}) {
    if (!layer) continue;
    for (const FIFO* fade : layer->GetComponentsInChildren<FIFO>(false))
      if (fade && fade->IsActiveAndEnabled()) return;
  }
  if (!_MainUI) return;
  SimpleScript::MakeObjectWithParent(InMode(StageMode::Raid) ? PauseUI::kRaidPath : PauseUI::kPath,
                                     _MainUI.Get());
}

void MainUIMgr::TouchTalkBtn() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::GameObject* target = director ? director->_TalkTarget.Get() : nullptr;
  if (!target || target->Name() != "FarmNPC") return;
  SimpleScript::MakeObjectWithParent(kFarmMgrPath, MyUtil::GetMainUI());
}

void MainUIMgr::SetTalkUI() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  const bool target = director && director->_TalkTarget;
  engine::Transform* talk = GetTransform().Find("TalkUI");
  ShowChild(talk, "0", !target);
  ShowChild(talk, "1", target);
}

void MainUIMgr::SetMyFarmUI() {
  for (const auto& hidden : _HideUIInMyFarm) SetShown(hidden, false);
  if (engine::Transform* talk = GetTransform().Find("TalkUI")) talk->GetGameObject().SetActive(true);
  SetTalkUI();
}

void MainUIMgr::SetAttackBtnItemIcon() {
  engine::Transform* button = _AttackBtn.Get();
  if (!button) return;
  const Player* player = OwnCharacter();
  std::shared_ptr<ItemData> weapon;
  if (player && player->_CharData) {
    for (const auto& equipped : player->_CharData->_Equip_Item) {
      if (!equipped || equipped->_ItemType != MyItemType::Weapon) continue;
      weapon = MyUtil::GetItemDataWithUniqueID(equipped->_UniqueId);
      break;
    }
  }
  engine::Transform* iconObject = button->Find("ItemIcon");
  ItemIcon* icon = iconObject ? iconObject->GetGameObject().GetComponentInChildren<ItemIcon>(true) : nullptr;
  const bool shown = weapon && icon;
  ShowChild(button, "ItemIcon", shown);
  ShowChild(button, "None", !shown);
  if (!shown) return;
  icon->SetItemIconWithItemData(MyItemIconType::Sprite, weapon);
  icon->HideBuffSprite();
  icon->HideItemBackGround();
  icon->HideUnique();
  icon->HideEnchantCount();
  icon->HideAdditivePassiveIcon();
}

void MainUIMgr::HidePotionUI() { SetShown(_PotionUI, false); }

void MainUIMgr::SetMyPlayer(Player* MyPlayer) { _MyPlayer = MyPlayer; }

void MainUIMgr::ShowClearUI() {
  if (_MainUI) SimpleScript::MakeObjectWithParent(kStageClearPath, _MainUI.Get());
  StartRoutine("PlayerMoveStop", PlayerMoveStop());
}

engine::Routine MainUIMgr::PlayerMoveStop() {
  co_await engine::NextFrame();
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director) co_return;
  for (const engine::Ref<Player>& unit : director->_PlayerList) {
    if (!unit) continue;
    unit->SetGo(false);
    unit->_AtkStop = true;
  }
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

void MainUIMgr::ShowStageName(const std::string& stageCode) {
  if (!_StageNameLabel) return;
  if (InMode(StageMode::MyFarm)) {
    _StageNameLabel->SetText(MyUtil::GetLocalizeTextWithKey("MyFarm_01"));
    return;
  }
  if (stageCode.empty() || InMode(StageMode::Raid)) {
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
  SetShown(_LetterBoxUI, true);
  for (const auto& hidden : _HideInLatterBoxUI) SetShown(hidden, false);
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
