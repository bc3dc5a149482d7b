/*
 * Drives the tower lobby: it stops the music, ends any tower loop and then brings the party on one
 * figure at a time, with a sound and a camera shake for each. Awake publishes the live instance,
 * through which the main-UI lookup finds the root that screens are opened under. The loadout, the
 * floor list and the inventory are all placed below that same root.
 */
#include "stages/DungeonUI.h"

#include <memory>
#include <optional>
#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/MyCharType.h"
#include "battle/Player.h"
#include "combat/ShakeCamera.h"
#include "core/AutoDestroy.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "engine/time/Time.h"
#include "engine/ui/Grid.h"
#include "items/MyInventoryUI.h"
#include "shops/CharData.h"
#include "stages/EquipPotionUI.h"
#include "stages/StageMode.h"

namespace qv {

namespace {

// Exists for its initialiser, which hooks the clearing of Singleton into the engine's static
// reset. Register names it so that it counts as used.
const bool kResetRegistered = engine::StaticReset::Register([] { DungeonUI::Singleton.Reset(); });

constexpr float kSpawnEffectSeconds = 1.0f;

// Goes down through all descendants, so that a figure or effect made of several objects ends up on
// one layer.
void SetLayerAll(engine::GameObject& object, int layer) {
  object.SetLayer(layer);
  for (engine::Transform* child : object.GetTransform().Children())
    SetLayerAll(child->GetGameObject(), layer);
}

}  // namespace

void DungeonUI::Register() {
  (void)kResetRegistered;
  // The two empty answers differ: nullopt means this lobby is not open, while a null inside the
  // optional means it is open but has no live root.
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::DungeonUI, []() -> std::optional<engine::GameObject*> {
    if (DungeonUI* screen = Singleton.Get()) return screen->_MainUI.Get();
    return std::nullopt;
  });
  engine::Resources::Register(std::string(kSpawnEffectPath), [] {
    engine::GameObject& root = engine::GameObject::Create("Char_Spawn_Effect_02");
    root.AddComponent<AutoDestroy>().DestroyTime = kSpawnEffectSeconds;
    return &root;
  });
}

void DungeonUI::Awake() {
  engine::Time::timeScale = 1.0f;
  Singleton = this;
}

void DungeonUI::OnDestroy() {
  // A newer lobby may already have put itself here; the comparison keeps an old one from clearing
  // it.
  if (Singleton.Get() == this) Singleton.Reset();
}

void DungeonUI::Start() {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->SetMusicStop();
  // Back in the lobby, any tower loop is over.
  MainSceneMgr::_LoopDungeonIndex = -1;
  engine::Time::timeScale = 1.0f;
  StartRoutine("ShowPlayers", ShowPlayers());
}

engine::Routine DungeonUI::ShowPlayers() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) co_return;
  // A copy: the party may be reordered or grow while the figures appear.
  const std::vector<std::shared_ptr<CharData>> party = owner->_QVUserData._CharList;
  for (const std::shared_ptr<CharData>& hero : party) {
    // Looked up again after each wait, as the screen may have closed in the meantime.
    engine::GameObject* grid = _PlayerGrid.Get();
    if (!grid) co_return;
    if (!hero) continue;
    engine::GameObject* figure =
        SimpleScript::MakeObjectWithParent(std::string(kFigurePrefix) + hero->GetCharCode(), grid);
    if (figure) {
      SetLayerAll(*figure, 0);
      if (Player* player = figure->GetComponent<Player>()) {
        player->SetCharDataWithCharType(hero, MyCharType::Player);
        player->SetJustSprite();
        player->_AtkStop = true;
      }
      // A figure on the screen, not a unit on a battle map.
      if (auto* symbol = figure->GetComponent<engine::MapSymbol>()) symbol->SetEnabled(false);
      if (engine::GameObject* effect = SimpleScript::MakeObjectWithParent(kSpawnEffectPath, figure))
        SetLayerAll(*effect, 0);
    }
    // Sound, shake and wait also run for a hero whose figure could not be made; an empty party
    // entry skips them.
    if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kSpawnSound);
    if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShake(kShakePower);
    // Four heroes take about 0.12 to 0.4 seconds in all.
    co_await engine::WaitSeconds(engine::Random::Range(kMinSpawnWait, kMaxSpawnWait));
  }
  if (engine::GameObject* grid = _PlayerGrid.Get())
    if (auto* layout = grid->GetComponent<engine::Grid>()) layout->Reposition();
}

void DungeonUI::ShowEquipPotionUI() {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(EquipPotionUI::kPath, _MainUI.Get());
  // The mode is set right after creation, because the loadout's Start reads it to choose the enter
  // button.
  if (auto* loadout = made ? made->GetComponent<EquipPotionUI>() : nullptr)
    loadout->SetStageMode(StageMode::Dungeon);
}

void DungeonUI::ShowDungeonFloorUI() {
  SimpleScript::MakeObjectWithParent(EquipPotionUI::kDungeonFloorPath, _MainUI.Get());
}

void DungeonUI::ShowMyInventory() { MyInventoryUI::Toggle(_MyInventory, _MainUI.Get()); }

void DungeonUI::GoToLobby() { engine::SceneManager::LoadScene("LobbyScene"); }

}  // namespace qv
