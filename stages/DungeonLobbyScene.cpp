/*
 * Builds the tower lobby's objects in code and registers the scene that uses them. The camera and
 * the UI root come first, then empty holders for figures, buttons and screens, and last the
 * controller, which is given those holders and has the buttons bound to its methods. The figures
 * and the opened screens are made later by the controller.
 */
#include "stages/DungeonLobbyScene.h"

#include <string>

#include "combat/ShakeCamera.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "meta/CurrentKeyUI.h"
#include "stages/DungeonFloorUI.h"
#include "stages/DungeonUI.h"

namespace qv {

namespace {
constexpr int kScreensDepth = 100;
}  // namespace

void DungeonLobbyScene::Build(engine::Scene&) {
  engine::GameObject& camera = TemplateParts::MainCamera();
  camera.AddComponent<ShakeCamera>();

  engine::GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
  TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("DungeonLobby_Title_01"), 2, {0, 300},
                      {600, 50});
  CurrentKeyUI::Place(ui, {460, 300});
  engine::GameObject& players = engine::GameObject::Create("PlayerGrid", &ui);
  players.GetTransform().SetLocalPosition({-400, 60, 0});
  auto& grid = players.AddComponent<engine::Grid>();
  grid.cellWidth = 160;
  grid.cellHeight = 200;
  grid.maxPerLine = 6;
  engine::GameObject& buttons = engine::GameObject::Create("MainBtn", &ui);
  engine::GameObject& screens = engine::GameObject::Create("MainUI", &ui);
  // Screens opened from the lobby are parented here. The lobby's own title and buttons use depths
  // 2 and 3, far below this panel's 100.
  screens.AddComponent<engine::Panel>().SetDepth(kScreensDepth);

  // The holders have to be assigned before the controller's Start runs, because its figure routine
  // ends at once without a player grid.
  DungeonUI& lobby = engine::GameObject::Create("DungeonUI").AddComponent<DungeonUI>();
  lobby._MainUI = &screens;
  lobby._PlayerGrid = &players;
  lobby._MainBtn = &buttons;
  TemplateParts::CaptionButton(buttons, "EquipPotionBtn", "DungeonLobby_Equip_01", 3, {-360, -300})
      .onClick.Add(&lobby, &DungeonUI::ShowEquipPotionUI);
  TemplateParts::CaptionButton(buttons, "FloorBtn", "DungeonLobby_Floor_01", 3, {-120, -300})
      .onClick.Add(&lobby, &DungeonUI::ShowDungeonFloorUI);
  TemplateParts::CaptionButton(buttons, "InventoryBtn", "DungeonLobby_Inven_01", 3, {120, -300})
      .onClick.Add(&lobby, &DungeonUI::ShowMyInventory);
  TemplateParts::CaptionButton(buttons, "LobbyBtn", "DungeonLobby_Lobby_01", 3, {360, -300})
      .onClick.Add(&lobby, &DungeonUI::GoToLobby);
}

void DungeonLobbyScene::RegisterScene() {
  // This also registers the spawn effect that the figure routine needs, so it belongs to the
  // scene's setup.
  DungeonUI::Register();
  DungeonFloorUI::RegisterTemplates();
  engine::SceneManager::Register(std::string(DungeonUI::kSceneName), Build);
}

}  // namespace qv
