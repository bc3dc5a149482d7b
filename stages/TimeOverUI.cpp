/*
 * Runs the screen shown when time is up, with one way out per mode. Start shows either the lobby
 * button or the raid button. The lobby path starts a fade, waits for it, resets the battle data
 * and loads the lobby scene; the raid path kills the party's living members and removes the
 * screen, with no scene load here.
 */
#include "stages/TimeOverUI.h"

#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Player.h"
#include "core/FIFO.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "online/LobbyMainUI.h"
#include "stages/StageData.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 45;

// Without stage data this is false, so the lobby button is the one offered.
bool InRaid() { return MainSceneMgr::_StageData && MainSceneMgr::_StageData->_StageMode == StageMode::Raid; }

}  // namespace

void TimeOverUI::Start() {
  engine::Transform& self = _transform();
  // Both buttons are built at the same position, so exactly one of them may be active.
  if (engine::Transform* lobby = self.Find("LobbyBtn")) lobby->GetGameObject().SetActive(!InRaid());
  if (engine::Transform* raid = self.Find("RaidBtn")) raid->GetGameObject().SetActive(InRaid());
}

void TimeOverUI::GotoLobby() {
  MainUIMgr* hud = MainUIMgr::Singleton.Get();
  engine::GameObject* fade =
      SimpleScript::MakeObjectWithParent(FIFO::kPath, hud ? hud->_EffectUI.Get() : MyUtil::GetMainUI());
  if (FIFO* fifo = fade ? fade->GetComponent<FIFO>() : nullptr) fifo->_Type = FIFOType::FadeOut;
  // Out of sight at once, so a second press cannot come; alive, since its routine carries on.
  _transform().SetLocalScale(engine::Vector3{});
  StartRoutine("FadeOut", FadeOut());
}

engine::Routine TimeOverUI::FadeOut() {
  co_await engine::WaitSeconds(kFadeSeconds);
  GotoLobbyScene();
}

void TimeOverUI::GotoLobbyScene() {
  MyUtil::ResetMainSceneData();
  // Set before the load, and static, so the value is still there once this scene and its objects
  // are gone.
  LobbyMainUI::_FadeIn = true;
  engine::SceneManager::LoadScene("LobbyScene");
}

void TimeOverUI::GotoRaidLobby() {
  if (MainSceneMgr* director = MainSceneMgr::Singleton()) {
    // A copy: a death may change the list.
    const std::vector<engine::Ref<Player>> party = director->_PlayerList;
    for (const engine::Ref<Player>& unit : party)
      if (unit && !unit->_IsDie) unit->Die();
  }
  engine::Destroy(&_gameObject());
}

void TimeOverUI::RegisterTemplates() {
  const auto build = [] {
    engine::GameObject& root = TemplateParts::Screen("TimeOverUI", kPanelDepth);
    TemplateParts::Backdrop(root, 0);
    TimeOverUI& screen = root.AddComponent<TimeOverUI>();
    TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("TimeOver_Title_01"), 2, {0, 120},
                        {460, 60});
    TemplateParts::Text(root, "Info", MyUtil::GetLocalizeTextWithKey("TimeOver_Info_01"), 2, {0, 40},
                        {460, 60});
    TemplateParts::CaptionButton(root, "LobbyBtn", "TimeOver_Lobby_01", 3, {0, -80})
        .onClick.Add(&screen, &TimeOverUI::GotoLobby);
    TemplateParts::CaptionButton(root, "RaidBtn", "TimeOver_Raid_01", 3, {0, -80})
        .onClick.Add(&screen, &TimeOverUI::GotoRaidLobby);
    return &root;
  };
  // Both paths share one builder; which button shows depends on the stage mode read in Start, not
  // on the path used.
  engine::Resources::Register(std::string(kPath), build);
  engine::Resources::Register(std::string(kRaidPath), build);
}

}  // namespace qv
