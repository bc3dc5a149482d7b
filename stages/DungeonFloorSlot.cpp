/*
 * Draws one row of the tower's block list and carries out its two purchases, entering a block and
 * repairing a used one. The list sets the index first and the price second, and both purchases
 * work from those two stored numbers, while the block's state is read anew from the user record.
 * Entry is a chain of refusals with the key payment at its end, so nothing is charged unless the
 * earlier checks passed. The chosen stage then reaches the next scene through a static field.
 * Repair stays in the lobby and has the list rebuilt.
 */
#include "stages/DungeonFloorSlot.h"

#include <memory>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "core/AlertType.h"
#include "core/CodeParts.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "meta/CurrentKeyUI.h"
#include "stages/DungeonFloorUI.h"
#include "stages/MyDungeonData.h"
#include "stages/NextMapMgr.h"
#include "stages/StageReaders.h"

namespace qv {

namespace {

constexpr int kDepth = 305;

// The pointer is borrowed from the user record and good only until the block list changes, so
// callers look it up again instead of keeping it. Null stands alike for no user, an index outside
// the list and an empty entry.
MyDungeonData* BlockAt(int index) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return nullptr;
  auto& blocks = owner->_QVUserData._ClearDungeonFloorIndex;
  if (index < 0 || index >= static_cast<int>(blocks.size())) return nullptr;
  return blocks[static_cast<std::size_t>(index)].get();
}

void ShowChild(engine::GameObject* parent, std::string_view name, bool shown) {
  engine::Transform* child = parent ? parent->GetTransform().Find(name) : nullptr;
  if (child) child->GetGameObject().SetActive(shown);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// The index has to be stored first, since the steps below read it from the field. The evil mark is
// looked up only for a playable block, so a used one shows just its broken state.
bool DungeonFloorSlot::SetFloorIndex(int Index) {
  _FloorIndex = Index;
  ShowFloor();
  const bool playable = ShowReward();
  if (playable) ShowEvilFloor();
  return playable;
}

void DungeonFloorSlot::ShowFloor() {
  if (engine::Label* label = _FloorLabel.Get())
    label->SetText(MyUtil::GetDungeonFloorRangeString(_FloorIndex));
}

// A block without floor data counts as used up and gets the broken overlay. Nothing here hides
// that overlay again or goes back to the normal picture, so the method relies on a freshly made
// slot, which is what the list supplies.
bool DungeonFloorSlot::ShowReward() {
  const bool special = MyUtil::IsSpecialDungeonBlock(_FloorIndex);
  if (special) {
    ShowChild(_Open.Get(), "Normal", false);
    ShowChild(_Open.Get(), "Special", true);
  }
  const MyDungeonData* block = BlockAt(_FloorIndex);
  if (block && block->_Floor) return true;
  SetShown(_Broken, true);
  // A special block opens again only with the daily reset.
  if (special) ShowChild(_Broken.Get(), "Repair", false);
  return false;
}

void DungeonFloorSlot::ShowEvilFloor() {
  const MyDungeonData* block = BlockAt(_FloorIndex);
  SetShown(_EvilFloor, block && block->_EvilFloor);
}

// GoToDungeon takes this stored price, and TouchRepair compares the key count with it.
void DungeonFloorSlot::SetCostKey(int CostKey) {
  _CostKey = CostKey;
  if (engine::Label* label = _RefairCostLabel.Get()) label->SetText(engine::Format::N0(CostKey));
}

// Used in place of SetFloorIndex, so the index stays 0 and the label empty. Hiding the enter
// button is what keeps this row from acting as block 0.
void DungeonFloorSlot::SetTopFloor() {
  SetShown(_Open, false);
  SetShown(_TopFloor, true);
}

// Joins the second and third part; a code with fewer than three, such as "Stage_101", is returned
// whole instead of being read past its end.
std::string DungeonFloorSlot::NeedStageText(std::string_view stageCode) {
  const std::vector<std::string_view> parts = CodeParts::Split(stageCode);
  if (parts.size() < 3) return std::string(stageCode);
  return std::string(parts[1]) + "-" + std::string(parts[2]);
}

// Shows its own alert on refusal, unlike CheckEnter, which leaves the alert to its caller.
bool DungeonFloorSlot::CheckNeedTheme() {
  if (MyUtil::CheckDungeonNeedStage(_FloorIndex)) return true;
  const std::string need = StageReaders::DungeonNeedStageCode(_FloorIndex);
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_16", NeedStageText(need));
  return false;
}

bool DungeonFloorSlot::CheckEnter() { return MyUtil::CheckDungeonEvilCleared(_FloorIndex); }

void DungeonFloorSlot::GoToDungeon() {
  DungeonFloorUI* list = GetComponentInParent<DungeonFloorUI>(true);
  // The keys of this list's entry are paid; the scene is on its way.
  if (list && list->EntryPaid()) return;
  const MyDungeonData* block = BlockAt(_FloorIndex);
  if (!block || !block->_Floor) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Dungeon_01");
    return;
  }
  if (!CheckNeedTheme()) return;
  if (MyUtil::IsSpecialDungeonBlock(_FloorIndex) && !CheckEnter()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoDungeon_01");
    return;
  }
  UserMgr* owner = UserMgr::Singleton.Get();
  // The payment is itself the last check: a false answer ends the entry, and after it nothing
  // turns the player back.
  if (!owner || !owner->SubKey(_CostKey)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoKey_01");
    return;
  }
  // The flag sits on the list and not on the slot, so a tap on another row is stopped as well.
  if (list) list->SetEntryPaid();
  // Filled before the scene is loaded, because the next scene gets its stage from here. The save
  // further down follows the payment, so the spent keys are part of it.
  MainSceneMgr::_StageData = MyUtil::GetNewDungeonStageData(_FloorIndex);
  MyUtil::ReloadCharStat();
  owner->SaveUserData();
  engine::SceneManager::LoadScene(NextMapMgr::kSceneName);
}

void DungeonFloorSlot::TouchRepair() {
  // This is only a comparison. If the repair below then answers false, the method ends without an
  // alert or a save.
  if (MyUtil::GetItemCountFromInventory(CurrentKeyUI::kKeyCode) < _CostKey) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoKey_01");
    return;
  }
  if (!MyUtil::RepairDungeonBlock(_FloorIndex)) return;
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "DungeonAlert_03");
  // The rebuild replaces this slot: nothing of it is read after.
  if (DungeonFloorUI* list = GetComponentInParent<DungeonFloorUI>(true)) {
    list->ShowResetCost();
    list->ShowFloorList();
  }
  if (CurrentKeyUI* keys = CurrentKeyUI::Singleton.Get()) keys->ShowKeyCount();
  // The effect path is a static constant, so using it here does not touch the replaced slot.
  SimpleScript::MakeObjectWithParent(kWhiteEffectPath, MyUtil::GetMainUI());
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

void DungeonFloorSlot::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("DungeonFloorSlot");
    auto& slot = root.AddComponent<DungeonFloorSlot>();
    TemplateParts::Picture(root, "BG", "Stage_Slot_BG", kDepth, {560, 100});
    slot._FloorLabel = &TemplateParts::Text(root, "FloorLabel", "", kDepth + 3, {-170, 0}, {200, 40});

    engine::Button& open =
        TemplateParts::CaptionButton(root, "Open", "DungeonFloor_Enter_01", kDepth + 2, {60, 0});
    open.onClick.Add(&slot, &DungeonFloorSlot::GoToDungeon);
    // ShowReward finds these two pictures by name under the enter button and swaps them for a
    // special block; the normal one starts out shown.
    TemplateParts::Picture(open.GetGameObject(), "Normal", "Tower_Floor_Normal", kDepth + 1, {40, 40});
    TemplateParts::Picture(open.GetGameObject(), "Special", "Tower_Floor_Special", kDepth + 1, {40, 40})
        .GetGameObject()
        .SetActive(false);
    slot._Open = &open.GetGameObject();

    engine::GameObject& top =
        TemplateParts::Text(root, "TopFloor", MyUtil::GetLocalizeTextWithKey("DungeonFloor_Top_01"),
                            kDepth + 3, {60, 0}, {200, 40})
            .GetGameObject();
    top.SetActive(false);
    slot._TopFloor = &top;

    engine::GameObject& broken =
        TemplateParts::Text(root, "Broken", MyUtil::GetLocalizeTextWithKey("DungeonFloor_Used_01"),
                            kDepth + 4, {60, 0}, {200, 40})
            .GetGameObject();
    // As a child of the hidden overlay the repair button comes and goes with it, and ShowReward
    // can still hide it alone by its name.
    TemplateParts::CaptionButton(broken, "Repair", "DungeonFloor_Repair_01", kDepth + 5, {120, 0})
        .onClick.Add(&slot, &DungeonFloorSlot::TouchRepair);
    broken.SetActive(false);
    slot._Broken = &broken;

    engine::GameObject& evil =
        TemplateParts::Text(root, "EvilFloor", MyUtil::GetLocalizeTextWithKey("DungeonFloor_EvilMark_01"),
                            kDepth + 4, {-60, 30}, {120, 28})
            .GetGameObject();
    evil.SetActive(false);
    slot._EvilFloor = &evil;

    slot._RefairCostLabel = &TemplateParts::Text(root, "RefairCostLabel", "", kDepth + 3, {240, 0}, {80, 32});
    return &root;
  });
}

}  // namespace qv
