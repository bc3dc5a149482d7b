/*
 * Builds the battle's pause screen in a normal and a raid variant and ties the global game speed
 * to the screen's life. Awake claims the shared _Open slot, Start saves and lowers the time scale,
 * and OnDestroy gives both back, so the buttons that close the screen need not restore the speed
 * themselves. The way to the lobby is longer: the screen hides itself but must stay alive until
 * its fade routine has loaded the scene.
 */
#include "stages/PauseUI.h"

#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Player.h"
#include "core/FIFO.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/render/Animator.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"
#include "stages/StageData.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 40;
constexpr float kOpenSeconds = 0.3f;

// Without stage data the mode counts as Adventure, so EquipItemBuffDown still has a case to run.
StageMode CurrentMode() {
  return MainSceneMgr::_StageData ? MainSceneMgr::_StageData->_StageMode : StageMode::Adventure;
}

engine::GameObject* Build(const char* name, bool raid) {
  engine::GameObject& root = TemplateParts::Screen(name, kPanelDepth);
  TemplateParts::Backdrop(root, 0);
  engine::Animator& animator = root.AddComponent<engine::Animator>();
  animator.AddState("Open", kOpenSeconds);
  PauseUI& pause = root.AddComponent<PauseUI>();
  pause._UI_Ani = &animator;
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("Pause_Title_01"), 2, {0, 140},
                      {400, 60});
  TemplateParts::CaptionButton(root, "ResumeBtn", "Pause_Resume_01", 3, {0, 40})
      .onClick.Add(&pause, &PauseUI::DestroyUI);
  TemplateParts::CaptionButton(root, "LobbyBtn", "Pause_Lobby_01", 3, {0, -50})
      .onClick.Add(&pause, &PauseUI::GotoLobby);
  if (raid)
    TemplateParts::CaptionButton(root, "GiveUpBtn", "Pause_GiveUpRaid_01", 3, {0, -140})
        .onClick.Add(&pause, &PauseUI::GiveUpRaid);
  return &root;
}

}  // namespace

void PauseUI::Awake() {
  // One pause at a time: a second would keep the first one's crawl as the speed to restore.
  if (_Open && _Open.Get() != this) {
    // Should Start still run on the rejected screen, its _Open test returns before the time scale
    // is touched; started_ stays false, so OnDestroy restores nothing.
    engine::Destroy(&_gameObject());
    return;
  }
  _Open = this;
}

void PauseUI::Start() {
  if (_Open.Get() != this) return;
  started_ = true;
  // The speed must be read before it is overwritten: a battle running at 2 saves 2 here and gets
  // it back in OnDestroy.
  _SaveGameSpeed = engine::Time::timeScale;
  // The animator is sped up by the inverse factor: speed 1 becomes 1 / 0.0001 = 10000, which the
  // time scale brings back to 1.
  engine::Time::timeScale = kPausedScale;
  // The screen's own animation keeps its pace.
  if (engine::Animator* animator = _UI_Ani.Get()) animator->SetSpeed(animator->Speed() / kPausedScale);
}

void PauseUI::OnDestroy() {
  if (_Open.Get() == this) _Open.Reset();
  // A screen that did not get through Start holds just the default 1.0, and writing that would
  // change the speed of a running battle.
  if (started_) engine::Time::timeScale = _SaveGameSpeed;
}

void PauseUI::DestroyUI() {
  if (engine::Input::TouchCount() > 1) return;
  engine::Destroy(&_gameObject());
}

void PauseUI::GotoLobby() {
  // A press with two fingers changes nothing: the party is not stopped either.
  if (engine::Input::TouchCount() > 1) return;
  if (MainSceneMgr* director = MainSceneMgr::Singleton()) {
    for (const engine::Ref<Player>& unit : director->_PlayerList) {
      if (!unit) continue;
      // The fade below runs with battle time back at 1, so the party's movement and attacks are
      // switched off first.
      unit->SetGo(false);
      unit->_AtkStop = true;
      unit->SetSafeMode(true);
    }
  }
  engine::Time::timeScale = 1.0f;
  // OnDestroy writes this value back when the screen goes, so a saved battle speed of 2 would
  // otherwise reach the lobby.
  _SaveGameSpeed = 1.0f;
  EquipItemBuffDown();
  StartRoutine("FadeOut", FadeOut());
  // Out of sight, alive: its routine carries the return.
  _transform().SetLocalScale(engine::Vector3{});
}

void PauseUI::GiveUpRaid() {
  EquipItemBuffDown();
  if (MainSceneMgr* director = MainSceneMgr::Singleton()) {
    // Works on a copy, so the loop stays valid even if a death changes the director's own list.
    const std::vector<engine::Ref<Player>> party = director->_PlayerList;
    for (const engine::Ref<Player>& unit : party)
      if (unit && !unit->_IsDie) unit->Die();
  }
  if (engine::GameObject* button = engine::GameObject::Find("UI Root/InfoUI/Pause")) button->SetActive(false);
  // The battle goes on at its saved speed through OnDestroy; GotoLobby, in contrast, forces it to
  // 1.
  engine::Destroy(&_gameObject());
}

void PauseUI::EquipItemBuffDown() {
  switch (CurrentMode()) {
    case StageMode::Adventure:
    case StageMode::Delivery:
    case StageMode::League: MyUtil::EquipItemBuffDown(false); break;
    case StageMode::Dungeon: MyUtil::EquipItemBuffDown(true); break;
    case StageMode::Raid:
      for (int index = 0; index < 3; ++index) MyUtil::EquipItemBuffDown(index);
      break;
    case StageMode::Infinity:
    case StageMode::MyFarm: break;
  }
}

// The save follows the two MyUtil calls, so whatever they change in the user record is written
// too, and it precedes the scene change.
void PauseUI::GotoLobbyScene() {
  MyUtil::MinusFreePetValue();
  MyUtil::ResetMainSceneData();
  if (UserMgr::Singleton) UserMgr::Singleton->SaveUserData();
  engine::SceneManager::LoadScene("LobbyScene");
}

engine::Routine PauseUI::FadeOut() {
  MainUIMgr* hud = MainUIMgr::Singleton.Get();
  engine::GameObject* fade =
      SimpleScript::MakeObjectWithParent(FIFO::kPath, hud ? hud->_EffectUI.Get() : MyUtil::GetMainUI());
  FIFO* fifo = fade ? fade->GetComponent<FIFO>() : nullptr;
  // With no fade to wait for, the return happens at once instead of leaving the player in a hidden
  // pause.
  if (!fifo) {
    GotoLobbyScene();
    co_return;
  }
  fifo->_Type = FIFOType::FadeOut;
  engine::Ref<engine::Sprite> sheet = fifo->_FO ? fifo->_FO->GetComponent<engine::Sprite>() : nullptr;
  if (fifo->_FO)
    if (auto* tween = fifo->_FO->GetComponent<engine::TweenAlpha>()) tween->ignoreTimeScale = true;
  // Looks once per frame whether the sheet is opaque. A sheet that is missing or has vanished
  // counts as finished, so the wait cannot hang on it.
  for (;;) {
    if (!sheet || sheet->Alpha() >= 1.0f) {
      GotoLobbyScene();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void PauseUI::RegisterTemplates() {
  engine::Resources::Register(kPath, [] { return Build("PauseUI", false); });
  engine::Resources::Register(kRaidPath, [] { return Build("RaidPauseUI", true); });
}

}  // namespace qv
