/*
 * Handles the button presses of the league scene: screens open under the root that
 * MyUtil::GetMainUI returns, while GotoLobby leaves the scene instead.
 */
#include "online/LeagueMainBtn.h"

#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "items/MyInventoryUI.h"
#include "online/LeagueInfoUI.h"
#include "online/LeagueRankUI.h"
#include "online/LobbyMainUI.h"
#include "online/LobbyScene.h"
#include "stages/EquipPotionUI.h"
#include "stages/StageMode.h"

namespace qv {

void LeagueMainBtn::ShowLeagueInfoUI() {
  SimpleScript::MakeObjectWithParent(LeagueInfoUI::kPath, MyUtil::GetMainUI());
}

void LeagueMainBtn::GotoLobby() {
  // The flag is static, so the value set here outlives the scene change that follows.
  LobbyMainUI::_FadeIn = true;
  engine::SceneManager::LoadScene(std::string(LobbyScene::kName));
}

void LeagueMainBtn::ShowLeagueBattleUI() {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(EquipPotionUI::kPath, MyUtil::GetMainUI());
  // Making the template may yield null, or an object without this component; the league mode is
  // then simply not set.
  if (auto* loadout = made ? made->GetComponent<EquipPotionUI>() : nullptr)
    loadout->SetStageMode(StageMode::League);
}

void LeagueMainBtn::ShowMyInventory() { MyInventoryUI::Toggle(_MyInventory, MyUtil::GetMainUI()); }

void LeagueMainBtn::ShowAllRankUI() {
  SimpleScript::MakeObjectWithParent(LeagueRankUI::kPath, MyUtil::GetMainUI());
}

}  // namespace qv
