/*
 * Lists the user's heroes as draggable slots and leads on to the dungeon or raid lobby.
 * ShowMyCharList rebuilds the slots from the user record, and PotalCharSlot calls it again after
 * each swap. Swaps change the live record at once, so entering merely saves it, while closing has
 * to write the old order back if SetEntryChangeInfo stored one. The scene change itself waits in a
 * routine behind a flash picture.
 */
#include "stages/SelectTeamUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "shops/CharData.h"
#include "stages/PotalCharSlot.h"

namespace qv {

namespace {

constexpr std::string_view kWho = "SelectTeamUI";
constexpr int kPanelDepth = 350;
constexpr float kLoadDelaySeconds = 1.0f;

}  // namespace

void SelectTeamUI::Start() { StartRoutine("IE_Show", IE_Show()); }

engine::Routine SelectTeamUI::IE_Show() {
  ShowMyCharList();
  co_await engine::NextFrame{};
  // The second build sees the settled layout.
  ShowMyCharList();
}

void SelectTeamUI::ShowMyCharList() {
  engine::Grid* grid = _CharGrid.Get();
  if (grid != nullptr) engine::DestroyChildren(&grid->GetGameObject());
  // Finished slots sit in the move holder, so emptying the grid alone would leave the old ones on
  // screen.
  for (const engine::Ref<engine::Transform>& slot : _Slotlist)
    if (engine::Transform* t = slot.Get()) engine::Destroy(&t->GetGameObject());
  _Slotlist.clear();
  const UserMgr* owner = UserMgr::Singleton.Get();
  // Comes after the clearing, so without a user record the screen ends up empty rather than
  // showing old slots.
  if (grid == nullptr || owner == nullptr) return;
  const auto& heroes = owner->_QVUserData._CharList;
  for (std::size_t i = 0; i < heroes.size(); ++i) {
    engine::GameObject* made =
        SimpleScript::MakeObjectWithParent(PotalCharSlot::kPath, &grid->GetGameObject());
    PotalCharSlot* slot = made != nullptr ? made->GetComponent<PotalCharSlot>() : nullptr;
    // A slot that cannot be made is skipped; the later ones still get their own hero, as i counts
    // heroes and not slots.
    if (slot == nullptr) continue;
    if (heroes[i]) made->SetName(heroes[i]->_CharBaseCode);
    slot->SetCharBaseCode(static_cast<int>(i));
    _Slotlist.emplace_back(&made->GetTransform());
    // In a raid the heroes at 0, 1 and 2 show the mark and the one at 3 does not. A swap across
    // that edge therefore changes who is marked after the rebuild.
    if (_SelectType == kRaidType && i < static_cast<std::size_t>(kRaidTeam))
      if (engine::Transform* mark = made->GetTransform().Find("On")) mark->GetGameObject().SetActive(true);
  }
  // The layout must come before the move, because afterwards the slots are no longer the grid's
  // children.
  grid->Reposition();
  MoveSlotList("Move");
}

// "Grid" picks the grid and every other name the free holder; without a holder the slots stay
// where they are. They are moved in list order, which PotalCharSlot needs when it reads a sibling
// index as a hero index.
void SelectTeamUI::MoveSlotList(std::string_view ObjName) {
  engine::GameObject* holder = ObjName == "Grid"
                                   ? (_CharGrid.Get() != nullptr ? &_CharGrid->GetGameObject() : nullptr)
                                   : _MoveList.Get();
  if (holder == nullptr) return;
  for (const engine::Ref<engine::Transform>& slot : _Slotlist) {
    engine::Transform* t = slot.Get();
    if (t == nullptr) continue;
    t->SetParent(&holder->GetTransform());
    t->SetLocalScale({1, 1, 1});
  }
}

// Switches to change mode. Call it before the first swap, or the stored order already contains
// that swap and closing cannot undo it.
void SelectTeamUI::SetEntryChangeInfo() {
  ImsiSaveData();
  if (engine::Transform* change = GetTransform().Find("UI/Change")) change->GetGameObject().SetActive(true);
  if (engine::Transform* enter = GetTransform().Find("UI/Enter")) enter->GetGameObject().SetActive(false);
}

void SelectTeamUI::ImsiSaveData() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  _SaveCharIndex = owner->_QVUserData._CurrentCharIndex;
  // Stores the shared pointers, not copies of the heroes: an undo restores which hero stands
  // where, but not edits made inside a stored hero.
  for (const std::shared_ptr<CharData>& hero : owner->_QVUserData._CharList) _SaveList.push_back(hero);
}

void SelectTeamUI::TouchDestroyUI() {
  UserMgr* owner = UserMgr::Singleton.Get();
  // An empty _SaveList means no order was stored, and the swaps stay. Otherwise list and current
  // index go back together, since the index means a place in that list.
  if (owner != nullptr && !_SaveList.empty()) {
    auto& heroes = owner->_QVUserData._CharList;
    // Bounded by both sizes: with four stored heroes and five in the list, the fifth is left
    // alone.
    for (std::size_t i = 0; i < heroes.size() && i < _SaveList.size(); ++i) heroes[i] = _SaveList[i];
    owner->_QVUserData._CurrentCharIndex = _SaveCharIndex;
  }
  engine::Destroy(&GetGameObject());
}

void SelectTeamUI::GoToDungeon() {
  // Checked first, so a refused scene neither saves the record nor starts the flash.
  if (!ScreenCheck::SceneReady(kDungeonLobbyScene, kWho)) return;
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
  RestartRoutine("LoadDungeonLobbyScene", LoadScene(std::string(kDungeonLobbyScene)));
}

void SelectTeamUI::GoToRaid() {
  if (!ScreenCheck::SceneReady(kRaidLobbyScene, kWho)) return;
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
  RestartRoutine("LoadRaidLobbyScene", LoadScene(std::string(kRaidLobbyScene)));
}

// The name is taken by value because the routine outlives its caller; a view of the caller's
// temporary string would dangle after the wait.
engine::Routine SelectTeamUI::LoadScene(std::string scene) {
  if (engine::GameObject* flash = _WhiteEffectUI.Get()) flash->SetActive(true);
  co_await engine::WaitSeconds(kLoadDelaySeconds);
  engine::SceneManager::LoadScene(scene);
}

void SelectTeamUI::RegisterTemplates() {
  PotalCharSlot::RegisterTemplates();
  for (const bool raid : {false, true}) {
    // raid is captured by value, since the builder runs after the loop variable is gone.
    engine::Resources::Register(std::string(raid ? kRaidPath : kDungeonPath), [raid] {
      engine::GameObject& root =
          TemplateParts::Screen(raid ? "SelectTeamUI_Raid" : "SelectTeamUI", kPanelDepth);
      auto& team = root.AddComponent<SelectTeamUI>();
      team._SelectType = raid ? std::string(kRaidType) : "Dungeon";
      TemplateParts::Backdrop(root, 0);
      engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {1100, 560}).GetGameObject();
      TemplateParts::Text(
          ui, "Title",
          MyUtil::GetLocalizeTextWithKey(raid ? "SelectTeam_RaidTitle_01" : "SelectTeam_Title_01"), 2,
          {0, 240}, {500, 40});
      engine::GameObject& grid = engine::GameObject::Create("CharGrid", &ui);
      grid.GetTransform().SetLocalPosition({-400, 40, 0});
      auto& layout = grid.AddComponent<engine::Grid>();
      layout.cellWidth = 200;
      layout.cellHeight = 240;
      layout.maxPerLine = 5;
      team._CharGrid = &layout;
      team._MoveList = &engine::GameObject::Create("MoveList", &ui);
      void (SelectTeamUI::*enter)() = raid ? &SelectTeamUI::GoToRaid : &SelectTeamUI::GoToDungeon;
      TemplateParts::CaptionButton(ui, "Enter", "SelectTeam_Enter_01", 3, {150, -230})
          .onClick.Add(&team, enter);
      // Shares its spot with Enter and starts hidden; SetEntryChangeInfo swaps the two by their
      // names under "UI". It leads to the raid lobby in both variants.
      engine::Button& change =
          TemplateParts::CaptionButton(ui, "Change", "SelectTeam_Change_01", 3, {150, -230});
      change.onClick.Add(&team, &SelectTeamUI::GoToRaid);
      change.GetGameObject().SetActive(false);
      TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {-150, -230})
          .onClick.Add(&team, &SelectTeamUI::TouchDestroyUI);
      engine::GameObject& flash =
          TemplateParts::Picture(root, "WhiteEffectUI", "White_Effect", 50, {1280, 720}).GetGameObject();
      flash.SetActive(false);
      team._WhiteEffectUI = &flash;
      return &root;
    });
  }
}

}  // namespace qv
