/*
 * Shows one entry of the user's hero list as a draggable slot and turns a drop on another slot
 * into a swap of two entries. The target's sibling index serves as its list index, so the slots
 * must stand in list order. DropOn and ChangeCharList share the work of moving the current-hero
 * index, with _ChangeIndex telling the second that the first has done it. After a swap
 * SelectTeamUI rebuilds the slots from the list.
 */
#include "stages/PotalCharSlot.h"

#include <memory>
#include <string>

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "shops/CharData.h"
#include "stages/SelectTeamUI.h"

namespace qv {

namespace {

// Points into the live user record, so a swap made through it changes the user's own list. Null
// while there is no UserMgr.
std::vector<std::shared_ptr<CharData>>* Heroes() {
  UserMgr* owner = UserMgr::Singleton.Get();
  return owner != nullptr ? &owner->_QVUserData._CharList : nullptr;
}

}  // namespace

// Index is the position in the hero list. The count label starts from 1, so the slot at sibling 0
// shows 1.
void PotalCharSlot::SetCharBaseCode(int Index) {
  _CharIndex = Index;
  ShowSlot();
  if (engine::Label* count = _CountLabel.Get())
    count->SetText(std::to_string(GetTransform().GetSiblingIndex() + 1));
}

void PotalCharSlot::ShowSlot() {
  const auto* heroes = Heroes();
  // A bad index or an empty entry leaves the slot's picture and texts as they were.
  if (heroes == nullptr || _CharIndex < 0 || _CharIndex >= static_cast<int>(heroes->size())) return;
  const std::shared_ptr<CharData>& hero = (*heroes)[static_cast<std::size_t>(_CharIndex)];
  if (!hero) return;
  if (engine::Sprite* picture = _CharSprite.Get()) picture->SetSpriteName(hero->GetCharCode());
  if (engine::Label* name = _NameLabel.Get()) name->SetText(MyUtil::GetLocalizeTextWithKey(hero->_Name));
  if (engine::Label* level = _LvLabel.Get()) level->SetText("Lv." + engine::Format::N0(hero->_Level));
}

void PotalCharSlot::OnDragDropRelease(engine::GameObject* surface) {
  engine::DragDropItem::OnDragDropRelease(surface);
  DropOn(surface);
}

void PotalCharSlot::DropOn(engine::GameObject* target) {
  // Stands before the early returns, so the slot can be touched again even after a drop on
  // nothing.
  if (auto* area = GetComponent<engine::HitArea>()) area->SetEnabled(true);
  SelectTeamUI* team = GetComponentInParent<SelectTeamUI>(true);
  if (team != nullptr) {
    // Reposition arranges the grid's children, so the slots go under the grid for the layout and
    // then back to the free holder.
    team->MoveSlotList("Grid");
    if (engine::Grid* grid = team->_CharGrid.Get()) grid->Reposition();
    team->MoveSlotList("Move");
  }
  PotalCharSlot* other = target != nullptr ? target->GetComponent<PotalCharSlot>() : nullptr;
  if (other == nullptr || other == this) return;
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  const int t = other->GetTransform().GetSiblingIndex();
  // Example: hero 0 is current and its slot lands on slot 2. The current index becomes 2, and the
  // flag stops ChangeCharList(2) from seeing 2 as the displaced hero and setting it back to 0.
  if (!_ChangeIndex && owner->_QVUserData._CurrentCharIndex == _CharIndex) {
    owner->_QVUserData._CurrentCharIndex = t;
    _ChangeIndex = true;
  }
  ChangeCharList(t);
}

void PotalCharSlot::ChangeCharList(int Index) {
  auto* heroes = Heroes();
  UserMgr* owner = UserMgr::Singleton.Get();
  const int count = heroes != nullptr ? static_cast<int>(heroes->size()) : 0;
  if (owner == nullptr || Index < 0 || Index >= count || _CharIndex < 0 || _CharIndex >= count ||
      Index == _CharIndex) {
    _ChangeIndex = false;
    return;
  }
  // The opposite case: slot 2 is dropped on slot 0 while hero 0 is current. That hero moves to
  // place 2, so the index follows it there.
  if (!_ChangeIndex && owner->_QVUserData._CurrentCharIndex == Index) {
    owner->_QVUserData._CurrentCharIndex = _CharIndex;
    _ChangeIndex = true;
  }
  const std::shared_ptr<CharData> moved = (*heroes)[static_cast<std::size_t>(_CharIndex)];
  // Both entries are held before either is overwritten. The moved hero keeps its object, the
  // displaced one goes back as the result of Clone(), and an empty entry stays null.
  const std::shared_ptr<CharData> displaced = (*heroes)[static_cast<std::size_t>(Index)];
  (*heroes)[static_cast<std::size_t>(Index)] = moved;
  (*heroes)[static_cast<std::size_t>(_CharIndex)] = displaced ? displaced->Clone() : nullptr;
  _ChangeIndex = false;
  SelectTeamUI* team = GetComponentInParent<SelectTeamUI>(true);
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kSwapSound);
  SimpleScript::MakeObjectWithParent(kSwapEffect, MyUtil::GetMainUI());
  // Rebuilding destroys this slot: nothing of it is used afterwards.
  if (team != nullptr) team->ShowMyCharList();
}

void PotalCharSlot::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("PotalCharSlot");
    auto& face = root.AddComponent<engine::Sprite>();
    face.SetSpriteName("Slot_BG");
    face.SetDepth(3);
    face.SetSize({180, 220});
    root.AddComponent<engine::HitArea>().SetSize({180, 220});
    auto& slot = root.AddComponent<PotalCharSlot>();
    slot._CharSprite = &TemplateParts::Picture(root, "Char", "", 4, {120, 120});
    slot._CharSprite->GetTransform().SetLocalPosition({0, 30, 0});
    slot._NameLabel = &TemplateParts::Text(root, "Name", "", 5, {0, -55}, {170, 30});
    slot._LvLabel = &TemplateParts::Text(root, "Lv", "", 5, {0, -85}, {170, 26});
    slot._CountLabel = &TemplateParts::Text(root, "Count", "", 5, {-70, 90}, {40, 30});
    // SelectTeamUI finds this mark by the name "On" and shows it on the raid team's slots, so the
    // name must stay the same in both places.
    engine::GameObject& mark =
        TemplateParts::Text(root, "On", MyUtil::GetLocalizeTextWithKey("SelectTeam_Raid_01"), 5, {40, 90},
                            {90, 26})
            .GetGameObject();
    mark.SetActive(false);
    return &root;
  });
}

}  // namespace qv
