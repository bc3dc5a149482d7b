/*
 * Runs the tower's floor list: it makes one row per block in the user record plus a locked row
 * after them, with a countdown beside them. Opening draws the price, the rows and the evil notice
 * in that order, then starts a routine that refreshes the clock every second. Rows are not updated
 * in place: a repair or a reset changes the record first and then has the whole list destroyed and
 * built again from it. The list also holds the flag through which its rows agree that an entry has
 * been paid.
 */
#include "stages/DungeonFloorUI.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/AlertType.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "meta/CurrentKeyUI.h"
#include "stages/DungeonFloorSlot.h"
#include "stages/MyDungeonData.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 300;
constexpr float kSlotHeight = 110.0f;

void ShowChild(engine::GameObject* parent, std::string_view name, bool shown) {
  engine::Transform* child = parent ? parent->GetTransform().Find(name) : nullptr;
  if (child) child->GetGameObject().SetActive(shown);
}

// This is a live view of the record's list, not a copy, and null when there is no user.
const std::vector<std::shared_ptr<MyDungeonData>>* Blocks() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  return owner ? &owner->_QVUserData._ClearDungeonFloorIndex : nullptr;
}

}  // namespace

// The panel stays hidden from creation until Start, so the template's placeholder price of "0" is
// not seen before the real one is written.
void DungeonFloorUI::Awake() { ShowChild(&_gameObject(), "UI", false); }

void DungeonFloorUI::Start() {
  ShowResetCost();
  ShowChild(&_gameObject(), "UI", true);
  ShowFloorList();
  ShowEvilFloorUI();
  StartRoutine("ShowLateTime", ShowLateTime());
}

// The price is kept in the field as well as on the button, because TouchResetBtn checks the field.
// A missing label leaves only the text unset.
void DungeonFloorUI::ShowResetCost() {
  _ResetCost = MyUtil::GetDungeonResetCost();
  engine::GameObject* button = _ResetBtn.Get();
  engine::Transform* cash = button ? button->GetTransform().Find("CashLabel") : nullptr;
  if (auto* label = cash ? cash->GetGameObject().GetComponent<engine::Label>() : nullptr)
    label->SetText(std::to_string(_ResetCost));
}

void DungeonFloorUI::ShowFloorList() {
  engine::Grid* grid = _FloorGrid.Get();
  const auto* blocks = Blocks();
  if (!grid || !blocks) return;
  engine::GameObject& list = grid->GetGameObject();
  engine::DestroyChildren(&list);
  // A Ref and not a plain pointer, since SetCenter uses it a frame later, when another rebuild may
  // have destroyed the row.
  engine::Ref<engine::Transform> firstPlayable;
  for (std::size_t i = 0; i < blocks->size(); ++i) {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(DungeonFloorSlot::kPath, &list);
    auto* slot = made ? made->GetComponent<DungeonFloorSlot>() : nullptr;
    if (!slot) continue;
    // Name and index both follow the block's position in the record, so a row that could not be
    // made does not shift the ones after it.
    made->SetName(std::to_string(i));
    const bool playable = slot->SetFloorIndex(static_cast<int>(i));
    slot->SetCostKey(MyUtil::GetDungeonBlockCost(static_cast<int>(i)));
    // Keeps the lowest playable block: with 0 and 1 used and 2 and 3 open, the row of block 2 is
    // the one centred.
    if (playable && !firstPlayable) firstPlayable = &made->GetTransform();
  }
  // Made last so that the grid places it beyond the highest block. It appears even when the record
  // holds no blocks.
  if (engine::GameObject* made = SimpleScript::MakeObjectWithParent(DungeonFloorSlot::kPath, &list)) {
    made->SetName("Top");
    if (auto* slot = made->GetComponent<DungeonFloorSlot>()) slot->SetTopFloor();
  }
  grid->Reposition();
  // Centring starts from three blocks on; with fewer, or with none playable, the view stays where
  // it is.
  if (blocks->size() > 2 && firstPlayable) RestartRoutine("SetCenter", SetCenter(firstPlayable));
}

engine::Routine DungeonFloorUI::SetCenter(engine::Ref<engine::Transform> slot) {
  co_await engine::NextFrame{};
  // The grid is looked up and the row checked only after the wait, as either can be gone by then.
  engine::Grid* grid = _FloorGrid.Get();
  auto* center = grid ? grid->GetGameObject().GetComponent<engine::CenterOnChild>() : nullptr;
  if (!center || !slot) co_return;
  center->SetEnabled(true);
  center->CenterOn(slot.Get());
  // The player scrolls freely from there.
  center->SetEnabled(false);
}

// One evil block is enough, so the search stops at the first. ShowFloorList does not call this,
// and a rebuild therefore does not bring back a notice the player has closed.
void DungeonFloorUI::ShowEvilFloorUI() {
  const auto* blocks = Blocks();
  if (!blocks) return;
  for (const auto& block : *blocks)
    if (block && block->_EvilFloor) {
      if (engine::GameObject* panel = _EvilFloorUI.Get()) panel->SetActive(true);
      return;
    }
}

void DungeonFloorUI::TouchHideEvilUI() {
  if (engine::GameObject* panel = _EvilFloorUI.Get()) panel->SetActive(false);
}

void DungeonFloorUI::TouchResetBtn() {
  // A price of 0 is refused before the key check, because any key count from 0 up would pass that
  // check.
  if (_ResetCost == 0) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "DungeonAlert_02");
    return;
  }
  if (MyUtil::GetItemCountFromInventory(CurrentKeyUI::kKeyCode) < _ResetCost) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoKey_01");
    return;
  }
  // Redrawing and saving wait for a true answer; on false the method ends silently with the screen
  // as it was.
  if (!MyUtil::ResetUsedDungeonBlocks()) return;
  ShowFloorList();
  ShowResetCost();
  if (CurrentKeyUI* keys = CurrentKeyUI::Singleton.Get()) keys->ShowKeyCount();
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "DungeonAlert_01");
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

void DungeonFloorUI::ReloadFloorList() {
  ShowResetCost();
  ShowFloorList();
}

void DungeonFloorUI::Close() { engine::Destroy(&_gameObject()); }

std::string DungeonFloorUI::LateTimeText(LocalDateTime end, LocalDateTime now) {
  // Past the reset the day check is about to run: the clock waits at zero.
  const long long left = std::max<long long>(0, (end - now).count());
  char text[32];
  // The difference is read as seconds, and the hours wrap at 24: 3661 gives 01:01:01, and so does
  // 90061, which is one day more.
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", left / 3600 % 24, left / 60 % 60, left % 60);
  return text;
}

engine::Routine DungeonFloorUI::ShowLateTime() {
  // The text is worked out from the server time fields on each round instead of being counted
  // down, so it follows any change to them. The loop has no exit of its own.
  for (;;) {
    if (engine::Label* label = _LateTimeLabel.Get())
      label->SetText(LateTimeText(MyServerTime::_EndTime, MyServerTime::_CurrentTime));
    co_await engine::WaitSeconds(1.0f);
  }
}

void DungeonFloorUI::RegisterTemplates() {
  // The row template is registered together with the list, since ShowFloorList makes its rows by
  // that path.
  DungeonFloorSlot::RegisterTemplates();
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("DungeonFloorUI", kPanelDepth);
    auto& screen = root.AddComponent<DungeonFloorUI>();
    TemplateParts::Backdrop(root, 0);
    // Awake and Start find this object by its name. Everything but the backdrop hangs under it, so
    // hiding it hides the screen's content.
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {900, 640}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("DungeonFloor_Title_01"), 2, {0, 290},
                        {500, 40});
    TemplateParts::Text(ui, "LateTimeCaption", MyUtil::GetLocalizeTextWithKey("DungeonFloor_ResetTime_01"), 2,
                        {-300, 250}, {240, 32});
    screen._LateTimeLabel = &TemplateParts::Text(ui, "LateTime", "00:00:00", 2, {-140, 250}, {140, 32});

    engine::GameObject& view = engine::GameObject::Create("Scroll", &ui);
    view.GetTransform().SetLocalPosition({0, -10, 0});
    auto& clip = view.AddComponent<engine::Panel>();
    clip.SetDepth(kPanelDepth + 1);
    clip.SetClipping({600, 440});
    view.AddComponent<engine::ScrollView>().movement = engine::ScrollView::Movement::Vertical;
    engine::GameObject& slots = engine::GameObject::Create("FloorGrid", &view);
    // The first row sits 165 below the middle and each further one 110 higher, so the first four,
    // at -165, -55, 55 and 165, exactly fill the 440 high clipping window.
    slots.GetTransform().SetLocalPosition({0, -165, 0});
    auto& grid = slots.AddComponent<engine::Grid>();
    grid.arrangement = engine::Grid::Arrangement::Vertical;
    // Upwards: the lowest block at the bottom, the locked next one on top.
    grid.cellHeight = -kSlotHeight;
    // Off from the start; SetCenter switches it on just for its own call.
    slots.AddComponent<engine::CenterOnChild>().SetEnabled(false);
    screen._FloorGrid = &grid;

    engine::Button& reset =
        TemplateParts::CaptionButton(ui, "ResetBtn", "DungeonFloor_Reset_01", 3, {-150, -280});
    reset.onClick.Add(&screen, &DungeonFloorUI::TouchResetBtn);
    TemplateParts::Text(reset.GetGameObject(), "CashLabel", "0", 4, {110, 0}, {80, 32});
    screen._ResetBtn = &reset.GetGameObject();
    TemplateParts::CaptionButton(ui, "CloseBtn", "DungeonFloor_Close_01", 3, {150, -280})
        .onClick.Add(&screen, &DungeonFloorUI::Close);

    engine::GameObject& evil =
        TemplateParts::Picture(ui, "EvilFloorUI", "Popup_BG", 10, {560, 240}).GetGameObject();
    TemplateParts::Text(evil, "Info", MyUtil::GetLocalizeTextWithKey("DungeonFloor_Evil_01"), 11, {0, 30},
                        {520, 120});
    TemplateParts::CaptionButton(evil, "CloseBtn", "DungeonFloor_EvilClose_01", 11, {0, -80})
        .onClick.Add(&screen, &DungeonFloorUI::TouchHideEvilUI);
    evil.SetActive(false);
    screen._EvilFloorUI = &evil;
    return &root;
  });
}

}  // namespace qv
