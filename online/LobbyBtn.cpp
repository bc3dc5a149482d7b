/*
 * Answers presses on the town's buildings, either by switching scene or by creating a screen under
 * a parent object. Presses that load a scene or create a screen ask ScreenCheck first and stop
 * there when it says no. The one piece of state kept here is the master's detail button:
 * ShowMasterDetailBoard remembers and toggles it, and opening the delivery board or the world map
 * puts it away.
 */
#include "online/LobbyBtn.h"

#include <memory>
#include <string>

#include "battle/MainSceneMgr.h"
#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "online/LobbyMainUI.h"
#include "stages/NextMapMgr.h"
#include "stages/StageData.h"
#include "stages/StageMode.h"

namespace qv {

namespace {
constexpr std::string_view kWho = "LobbyBtn";

engine::GameObject* LobbyRoot() {
  LobbyMainUI* lobby = LobbyMainUI::Singleton.Get();
  return lobby != nullptr ? lobby->_MainUI.Get() : nullptr;
}
}  // namespace

void LobbyBtn::HideMasterDetail() {
  if (engine::GameObject* detail = _MasterDetailBtn.Get()) detail->SetActive(false);
}

void LobbyBtn::GotoFarm() {
  // Checked before the statics below are touched, so a refused press leaves the pending stage
  // request and the loading flag as they were.
  if (!ScreenCheck::SceneReady(NextMapMgr::kSceneName, kWho)) return;
  auto request = std::make_shared<StageData>();
  request->_StageMode = StageMode::MyFarm;
  MainSceneMgr::_StageData = request;
  // The farm is entered at once, without the transit's loading picture.
  NextMapMgr::_LoadingOn = false;
  // Load last: the request and the flag are in place before the scene change is asked for.
  // LobbyMainUI::Start turns the flag back on at the next lobby visit.
  engine::SceneManager::LoadScene(NextMapMgr::kSceneName);
}

void LobbyBtn::ShowQuestBoard() {
  // Hidden before the check, so the detail button closes even when the board cannot be shown.
  HideMasterDetail();
  if (!ScreenCheck::TemplateReady(kDeliveryBoardPath, kWho)) return;
  SimpleScript::MakeObjectWithParent(kDeliveryBoardPath, LobbyRoot());
}

void LobbyBtn::ShowMasterDetailBoard(engine::GameObject* building) {
  engine::Transform* detail = building != nullptr ? building->GetTransform().Find("DetailBtn") : nullptr;
  if (detail == nullptr) {
    engine::Log::Warning(std::string(kWho) + ": the building " +
                         (building ? building->Name() : std::string("(none)")) + " has no DetailBtn");
    return;
  }
  _MasterDetailBtn = &detail->GetGameObject();
  // The scene builds this button inactive, so the first press on the building shows it and a
  // second press hides it.
  _MasterDetailBtn->SetActive(!_MasterDetailBtn->ActiveSelf());
}

void LobbyBtn::GotoSecretShop() {
  if (!ScreenCheck::SceneReady(kSecretShopScene, kWho)) return;
  MyUtil::LoadSceneWithLoading(kSecretShopScene);
}

void LobbyBtn::ShowPotalUI() {
  if (!ScreenCheck::TemplateReady(kPotalPath, kWho)) return;
  SimpleScript::MakeObjectWithParent(kPotalPath, MyUtil::GetMainUI());
}

void LobbyBtn::ShowWorldMapUI() {
  HideMasterDetail();
  if (!ScreenCheck::TemplateReady(kEquipPotionPath, kWho)) return;
  SimpleScript::MakeObjectWithParent(kEquipPotionPath, LobbyRoot());
}

void LobbyBtn::ShowNoticeUI() { MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "test"); }

}  // namespace qv
