#include "items/BlackSmithScene.h"

#include <string>

#include "core/MainBtn.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UiRoot.h"
#include "items/BlackSmithUI.h"
#include "items/ChangeEvolItemUI.h"
#include "items/EnchantUI.h"
#include "items/EvolutionDetailUI.h"
#include "items/MakeItemUI.h"
#include "items/ReforgetSelectItemUI.h"
#include "items/RevalueDetailUI.h"
#include "items/SynthesisUI.h"
#include "stages/TalkUI.h"

namespace qv {

namespace {

constexpr int kScreensDepth = 100;
constexpr int kEffectsDepth = 200;
constexpr int kMenuDepth = 800;
constexpr float kMenuCell = 105.0f;

engine::GameObject& Layer(engine::GameObject& parent, std::string name, int depth) {
  engine::GameObject& layer = engine::GameObject::Create(std::move(name), &parent);
  layer.AddComponent<engine::Panel>().SetDepth(depth);
  return layer;
}

// A speech bubble over a spot of the workshop, silent until its first line.
TalkUI* Bubble(engine::GameObject& effects, engine::Vector2 at) {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(TalkUI::kPath, &effects);
  if (made == nullptr) return nullptr;
  made->GetTransform().SetLocalPosition(at);
  return made->GetComponent<TalkUI>();
}

}  // namespace

void BlackSmithScene::Build(engine::Scene&) {
  TemplateParts::MainCamera();

  // The workshop backdrop's camera; the menu buttons slide it back to its rest.
  engine::GameObject& background = engine::GameObject::Create("BGCam");
  background.AddComponent<engine::Camera>().SetOrthographic(true);
  auto& slide = background.AddComponent<engine::TweenPosition>();
  slide.duration = BlackSmithUI::kBGCamSeconds;

  // The record owner of the lobby lives on; this one only stands in when the workshop is the
  // first scene of a run.
  engine::GameObject::Create("UserMgr").AddComponent<UserMgr>();

  engine::GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
  TemplateParts::WalletBar(ui, {0, 330}, 2);
  // Over the workshop's screens, so a menu button also closes the screen it opened.
  MainBtn& bar = TemplateParts::MenuBar(Layer(ui, "MenuUI", kMenuDepth), {-420, -320});
  // Narrower cells: every workshop screen's button fits in the one row, below the screens'
  // own buttons; each button's centre stays uncovered.
  if (auto* row = bar.GetGameObject().GetComponent<engine::Grid>()) row->cellWidth = kMenuCell;
  TemplateParts::MenuButton(bar, "LobbyBtn", "BlackSmith_Menu_Lobby_01", &MainBtn::GoToLobby);
  TemplateParts::MenuScreenButton(bar, "MakeItemBtn", "BlackSmith_Menu_Make_01",
                                  std::string(MakeItemUI::kPath));
  TemplateParts::MenuScreenButton(bar, "EnchantBtn", "BlackSmith_Menu_Enchant_01",
                                  std::string(EnchantUI::kPickerPath));
  TemplateParts::MenuScreenButton(bar, "RevalueBtn", "BlackSmith_Menu_Revalue_01",
                                  std::string(RevalueDetailUI::kPickerPath));
  TemplateParts::MenuScreenButton(bar, "SynthesisBtn", "BlackSmith_Menu_Synthesis_01",
                                  std::string(SynthesisUI::kPath));
  TemplateParts::MenuScreenButton(bar, "ReforgeBtn", "BlackSmith_Menu_Reforge_01",
                                  std::string(ReforgetSelectItemUI::kPickerPath));
  TemplateParts::MenuScreenButton(bar, "EvolutionBtn", "BlackSmith_Menu_Evolution_01",
                                  std::string(EvolutionDetailUI::kPickerPath));
  TemplateParts::MenuScreenButton(bar, "ChangeEvolBtn", "BlackSmith_Menu_ChangeEvol_01",
                                  std::string(ChangeEvolItemUI::kPath));

  engine::GameObject& workshop = engine::GameObject::Create("Workshop", &ui);
  engine::Button& smith =
      TemplateParts::CaptionButton(workshop, "BlackSmithNPC", "BlackSmith_NPC_01", 2, {-200, 60});
  engine::Button& pot = TemplateParts::CaptionButton(workshop, "Pot", "BlackSmith_Pot_01", 2, {220, -20});

  engine::GameObject& screens = Layer(ui, "MainUI", kScreensDepth);
  engine::GameObject& effects = Layer(ui, "EffectUI", kEffectsDepth);

  BlackSmithUI& hub = engine::GameObject::Create("BlackSmithUI").AddComponent<BlackSmithUI>();
  hub._MainUI = &screens;
  hub._BGCam = &background;
  hub._NpcTalk = Bubble(effects, {-200, 180});
  hub._PotTalk = Bubble(effects, {220, 100});
  hub._MainBtn = &bar.GetGameObject();
  smith.onClick.Add(&hub, &BlackSmithUI::TouchBlackSmith);
  pot.onClick.Add(&hub, &BlackSmithUI::TouchPot);
}

void BlackSmithScene::RegisterScene() {
  BlackSmithUI::Register();
  engine::SceneManager::Register(std::string(kName), Build);
}

}  // namespace qv
