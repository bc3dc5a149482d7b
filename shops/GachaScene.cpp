/*
 * Puts the gacha scene together in code: camera, user interface, machine, character stands and the
 * controller that drives them. Build reads GachaSceneData first, because the machine's animation
 * takes its length and events from it, and makes the controller last, because it is handed
 * references to the parts built before it. RegisterScene ties Build to the scene's name and
 * registers the templates the draw screens are made from, so it must run before the scene is
 * loaded.
 */
#include "shops/GachaScene.h"

#include <string>

#include "combat/ShakeCamera.h"
#include "core/MainBtn.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UiRoot.h"
#include "shops/CharList.h"
#include "shops/GachaEvent.h"
#include "shops/GachaMainUI.h"
#include "shops/GachaMenuUI.h"
#include "shops/GachaPointUI.h"
#include "shops/GachaResultUI.h"
#include "shops/GachaSceneData.h"

namespace qv {

namespace {

// Greater than kMenuDepth, which ranks screens opened in "MainUI" above the menu bar.
constexpr int kScreensDepth = 100;
constexpr int kMenuDepth = 50;
constexpr float kNoneSeconds = 1.0f;
constexpr float kOutletSeconds = 1.0f;

engine::GameObject& Layer(engine::GameObject& parent, std::string name, int depth) {
  engine::GameObject& layer = engine::GameObject::Create(std::move(name), &parent);
  layer.AddComponent<engine::Panel>().SetDepth(depth);
  return layer;
}

// The machine: "None" at rest, "Start" for the show with its events; two lights.
engine::GameObject& Machine(const GachaSceneData& data, ShakeCamera& shaker) {
  engine::GameObject& machine = engine::GameObject::Create("GachaObj");
  auto& animator = machine.AddComponent<engine::Animator>();
  animator.AddState("None", kNoneSeconds, true);
  // Length and events both come from the data file; if that did not read, "Start" has zero length
  // and no events, and the machine still rests in "None".
  engine::AnimatorState& start = animator.AddState("Start", data.startSeconds);
  for (const engine::AnimationEvent& event : data.events) start.AddEvent(event);
  animator.SetDefaultState("None");
  auto& events = machine.AddComponent<GachaEvent>();
  events._ShakeCAM = &shaker;
  engine::GameObject& normal = engine::GameObject::Create("Light_Normal", &machine);
  engine::GameObject& bright = engine::GameObject::Create("Light_Bright", &machine);
  bright.SetActive(false);
  // The order matters to code that picks a light by index: normal first, bright second. Normal
  // starts lit and bright starts off.
  events._Light = {&normal, &bright};
  return machine;
}

// Makes the row of empty stands, hidden until something activates them. Names count from 1 while
// positions count from 0: "Stand_1" is at x = -4, "Stand_3" at 0 and "Stand_5" at 4, so the row is
// centred. A different kStands would need a new starting x to stay centred.
engine::GameObject& Stands() {
  engine::GameObject& holder = engine::GameObject::Create("CharList");
  for (int i = 0; i < GachaScene::kStands; ++i) {
    engine::GameObject& stand = engine::GameObject::Create("Stand_" + std::to_string(i + 1), &holder);
    stand.GetTransform().SetPosition({-4.0f + 2.0f * static_cast<float>(i), -1.5f, 0.0f});
    engine::GameObject::Create("Shadow", &stand).SetActive(false);
    engine::GameObject::Create("Pos", &stand);
    stand.SetActive(false);
  }
  holder.AddComponent<CharList>();
  return holder;
}

}  // namespace

void GachaScene::Build(engine::Scene&) {
  // A file that does not read gives empty data rather than stopping here, so the rest of the scene
  // is built either way.
  const GachaSceneData data = GachaSceneData::FromData();
  engine::GameObject& camera = TemplateParts::MainCamera();
  ShakeCamera& shaker = camera.AddComponent<ShakeCamera>();

  engine::GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
  TemplateParts::WalletBar(ui, {0, 330}, 2);
  engine::GameObject& menuLayer = Layer(ui, "MenuUI", kMenuDepth);
  MainBtn& bar = TemplateParts::MenuBar(menuLayer, {-375, -320});
  TemplateParts::MenuButton(bar, "GachaMenuBtn", "Gacha_MenuBtn_01", &MainBtn::ShowEquipmentGachaUI);
  TemplateParts::MenuButton(bar, "LobbyBtn", "Gacha_LobbyBtn_01", &MainBtn::GoToLobby);
  // No mailbox or inventory here: those screens belong to the lobby, which keeps them open.
  engine::GameObject& screens = Layer(ui, "MainUI", kScreensDepth);

  engine::GameObject& outlet = engine::GameObject::Create("ItemGridInHole", &ui);
  auto& grid = outlet.AddComponent<engine::Grid>();
  grid.cellWidth = 90.0f;
  grid.cellHeight = 90.0f;
  grid.maxPerLine = 5;
  auto& slide = outlet.AddComponent<engine::TweenPosition>();
  slide.from = {-180, -20, 0};
  slide.to = {-180, -160, 0};
  slide.duration = kOutletSeconds;
  // Placed at the tween's own starting point, so the outlet does not jump when the slide begins.
  // The slide takes it from y = -20 to y = -160, 140 units down in one second.
  outlet.GetTransform().SetLocalPosition(slide.from);

  engine::GameObject& points = engine::GameObject::Create("GachaPointUI", &ui);
  points.GetTransform().SetLocalPosition({0, 270, 0});
  auto& pointBar = points.AddComponent<GachaPointUI>();
  pointBar._Progress = &engine::GameObject::Create("Progress", &points).AddComponent<engine::ProgressBar>();
  pointBar._ValueLabel = &TemplateParts::Text(points, "Value", "", 2, {}, {200, 36});

  engine::GameObject& machine = Machine(data, shaker);
  engine::GameObject& stands = Stands();

  // The controller receives its parts by reference here, so a part added to the scene must be
  // assigned below before the controller can use it.
  GachaMainUI& controller = engine::GameObject::Create("GachaMainUI").AddComponent<GachaMainUI>();
  controller._MainUI = &screens;
  controller._MainBtn = &bar.GetGameObject();
  controller._GachaObj = &machine;
  controller._ItemGridInHole = &outlet;
  controller._CharList = &stands;
  controller._GachaPointUI = &points;
}

// GachaSlot is not named here because GachaResultUI registers it along with its own screen.
void GachaScene::RegisterScene() {
  GachaMainUI::Register();
  GachaMenuUI::RegisterTemplates();
  GachaResultUI::RegisterTemplates();
  engine::SceneManager::Register(std::string(kName), Build);
}

}  // namespace qv
