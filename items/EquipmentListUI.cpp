/*
 * Lists the player's equipment as slots and passes the chosen piece to the blacksmith feature
 * named by _Type. BuildPicker makes the screen and stores the mode; Awake adds a hidden stat
 * sheet, and Start fills the list through ShowEquipmentItemList. TouchItem records the selection
 * in _SelectUniqueID and _SelectItemData, which TouchSelectItemBtn reads to open the right dialog.
 * In the kBlackSmithEquipment mode there is no select button: the touch goes straight to the
 * BlackSmithInfoUI on the same object. A _SelectUniqueID of -1 means that nothing is selected.
 */
#include "items/EquipmentListUI.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UIDestroyScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "items/BlackSmithInfoUI.h"
#include "items/BlackSmithUI.h"
#include "items/EnchantUI.h"
#include "items/EvolutionDetailUI.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/MyItemType.h"
#include "items/ReforgetSelectItemUI.h"
#include "items/RevalueDetailUI.h"
#include "tables/Evolution_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// Item codes that are not equipment but are still listed in the kBlackSmithEquipment mode, with
// their count.
constexpr std::array<std::string_view, 6> kExpItems = {"Item_000042", "Item_000043", "Item_000044",
                                                       "Item_000045", "Item_000046", "Item_000047"};
constexpr float kCell = 110.0f;
constexpr int kColumns = 5;
// Opacity of the select button's face while the button is disabled.
constexpr float kHalfAlpha = 0.25f;
// Base for the layers of a slot: its shadow lies at 19, its face at 20, its check mark at 24 and
// the shared selection frame at 25.
constexpr int kSlotDepth = 20;

// Takes a path with slashes as well as a plain name, and gives null when a part of it is missing.
engine::GameObject* Child(engine::GameObject& parent, std::string_view path) {
  engine::Transform* found = parent.GetTransform().Find(path);
  return found ? &found->GetGameObject() : nullptr;
}

// The hub's main UI if there is one, otherwise the general main UI. EnchantUI.cpp chooses the
// parent of its new picker by the same rule.
engine::GameObject* SmithRoot() {
  BlackSmithUI* hub = BlackSmithUI::Singleton.Get();
  engine::GameObject* root = hub ? hub->_MainUI.Get() : nullptr;
  return root ? root : MyUtil::GetMainUI();
}

// Starts two cells left of the middle, which centres five columns: -220, -110, 0, 110 and 220. The
// item list and the shadow list are both made here, so the nth shadow falls under the nth slot.
engine::Grid& ListGrid(engine::GameObject& parent, std::string name) {
  engine::GameObject& list = engine::GameObject::Create(std::move(name), &parent);
  list.GetTransform().SetLocalPosition(engine::Vector2{-2.0f * kCell, 110.0f});
  auto& grid = list.AddComponent<engine::Grid>();
  grid.arrangement = engine::Grid::Arrangement::Horizontal;
  grid.maxPerLine = kColumns;
  grid.cellWidth = kCell;
  grid.cellHeight = kCell;
  return grid;
}

}  // namespace

// Makes one stat sheet and keeps it hidden; TouchItem refills it for each piece, so no new sheet
// is made per touch.
void EquipmentListUI::Awake() {
  if (engine::GameObject* detail = _DetailUI.Get()) {
    engine::GameObject* pos = Child(*detail, "Pos");
    _ItemDetailInfo = SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, pos ? pos : detail);
    engine::SetShown(_ItemDetailInfo.Get(), false);
  }
  engine::SetShown(_InfoLabel.Get(), true);
}

void EquipmentListUI::Start() {
  // Three of the modes have a spoken line. The text key is the mode, "_Text_" and a number from 1
  // to 4, so a further mode added here needs four such texts.
  for (std::string_view mode : {kReforge, kEnchant, kRevalue}) {
    if (_Type != mode) continue;
    if (BlackSmithUI* hub = BlackSmithUI::Singleton.Get())
      hub->NpcTalkStart(std::string(mode) + "_Text_" + std::to_string(engine::Random::RangeInclusive(1, 4)));
  }
  ShowEquipmentItemList();
}

// Rebuilds the list from the inventory. It clears the selection and the old slots first, so it can
// be called again after the inventory has changed.
void EquipmentListUI::ShowEquipmentItemList() {
  ResetUI();
  engine::DestroyChildren(_ItemList.Get());
  engine::DestroyChildren(_ShadowList.Get());
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  const bool feeding = _Type == kBlackSmithEquipment;
  bool any = false;
  // A copy: the list must not follow an inventory changed while the slots are made.
  const std::vector<std::shared_ptr<InventoryData>> entries = owner->_QVUserData._Inventory;
  for (const std::shared_ptr<InventoryData>& entry : entries) {
    if (!entry || !entry->_ItemData) continue;
    const MyItemType type = entry->_ItemData->_ItemType;
    if (IsEquipment(type)) {
      // Evolution does not take accessories; TouchSelectItemBtn refuses them as well.
      if (type == MyItemType::Accessori && _Type == kEvolution) continue;
      // In the feeding mode a worn piece is listed but dimmed and not clickable. In the other
      // modes worn pieces can be chosen like the rest.
      AddSlot(entry->_UniqueId, false, !(feeding && MyUtil::CheckEquipItem(entry->_UniqueId)));
      any = true;
    } else if (feeding && std::find(kExpItems.begin(), kExpItems.end(), entry->_ItemData->_ItemCode) !=
                              kExpItems.end()) {
      AddSlot(entry->_UniqueId, true, true);
      any = true;
    }
  }
  // ResetUI has put the notice up, so it is taken down here once something was listed and stays up
  // for an empty list.
  if (any) engine::SetShown(_NoItemInfo.Get(), false);
  if (engine::GameObject* list = _ItemList.Get()) {
    const std::vector<engine::Transform*> order = MyUtil::ItemSlotListUniquePointSort(list->GetTransform());
    // Indices are given from the front, so each slot keeps its place as the later ones are moved
    // behind it. Reposition follows, so that the grid is laid out in the sorted order.
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->SetSiblingIndex(static_cast<int>(i));
    if (auto* grid = list->GetComponent<engine::Grid>()) grid->Reposition();
  }
  // The shadows need no sorting because they are made alike; it is enough that there is one for
  // each slot.
  if (engine::GameObject* shadows = _ShadowList.Get())
    if (auto* grid = shadows->GetComponent<engine::Grid>()) grid->Reposition();
}

// Makes one slot and its shadow. The entry's _ItemData must not be null, which
// ShowEquipmentItemList has checked before it calls. withCount puts the entry's count on the icon,
// and reacts decides whether the slot can be touched.
void EquipmentListUI::AddSlot(int UniqueID, bool withCount, bool reacts) {
  engine::GameObject* list = _ItemList.Get();
  if (list == nullptr) return;
  std::shared_ptr<InventoryData> entry = MyUtil::GetInventoryDataWithUniqueID(UniqueID);
  if (!entry) return;
  engine::GameObject* slot = SimpleScript::MakeObjectWithParent(kSlotPath, list);
  if (slot == nullptr) return;
  slot->SetName(entry->_ItemData->_ItemCode);
  if (ItemIcon* icon = ItemIcon::MakeIn(Child(*slot, "Pos"))) {
    // TouchItem reads the id back from the icon, so a slot without it could not say which
    // inventory entry it stands for.
    icon->SetUniqueID(UniqueID);
    if (withCount)
      icon->SetItemIconWithItemData(MyItemIconType::SpriteWithCount, entry->_ItemData, entry->_Count);
    else icon->SetItemIconWithItemData(MyItemIconType::Sprite, entry->_ItemData);
    if (!reacts) icon->HalfHide();
  }
  if (auto* button = slot->GetComponent<engine::Button>()) {
    // The slot is passed along with the click, since one handler serves the whole list.
    if (reacts) button->onClick.Add(this, &EquipmentListUI::TouchItem, slot);
    else button->SetIsEnabled(false);
  }
  // Made at the end, after the returns above, so an entry that gets no slot leaves no stray
  // shadow.
  SimpleScript::MakeObjectWithParent(kShadowSlotPath, _ShadowList.Get());
}

void EquipmentListUI::SetSelectButton(bool on) {
  engine::Button* button = _SelectItemBtn.Get();
  // Null in the feeding mode, for which BuildPicker makes no such button.
  if (button == nullptr) return;
  button->SetIsEnabled(on);
  if (auto* face = button->GetGameObject().GetComponent<engine::Sprite>())
    face->SetAlpha(on ? 1.0f : kHalfAlpha);
}

// Goes back to the state without a selection: no marker, no stat sheet, the hint shown and the
// select button off. The notice for an empty list goes up as well, and ShowEquipmentItemList takes
// it down again.
void EquipmentListUI::ResetUI() {
  engine::SetShown(_NoItemInfo.Get(), true);
  SetSelectButton(false);
  RestartRoutine("HalfHideBtn", HalfHideBtn());
  engine::SetShown(_SelectItemSprite.Get(), false);
  _SelectUniqueID = -1;
  _SelectItemData.reset();
  engine::SetShown(_ItemDetailInfo.Get(), false);
  engine::SetShown(_InfoLabel.Get(), true);
}

// Disables the select button once more a frame after ResetUI. The test for -1 keeps it from
// switching the button off again when a piece was touched in between.
engine::Routine EquipmentListUI::HalfHideBtn() {
  co_await engine::NextFrame{};
  if (_SelectUniqueID == -1) SetSelectButton(false);
}

// Makes the touched slot the selection and shows its stats. In the feeding mode the same touch can
// also take a piece back out, which the last part handles.
void EquipmentListUI::TouchItem(engine::GameObject* slot) {
  if (slot == nullptr) return;
  auto* icon = slot->GetComponentInChildren<ItemIcon>();
  if (icon == nullptr) return;
  SetSelectButton(true);
  if (engine::GameObject* marker = _SelectItemSprite.Get()) {
    marker->SetActive(true);
    // Uses the general position and not the local one, because the marker hangs under the view
    // while the slot hangs under the item list.
    marker->GetTransform().SetPosition(slot->GetTransform().Position());
  }
  _SelectItemData = icon->_ItemData;
  _SelectUniqueID = icon->_UniqueID;
  if (engine::GameObject* sheet = _ItemDetailInfo.Get()) {
    if (auto* info = sheet->GetComponent<ItemDetailInfo>()) info->SetItemData(_SelectItemData);
    sheet->SetActive(true);
  }
  engine::SetShown(_InfoLabel.Get(), false);
  // For the other modes the touch only selects; TouchSelectItemBtn acts on it later.
  if (_Type != kBlackSmithEquipment) return;
  auto* feeding = GetComponent<BlackSmithInfoUI>();
  if (feeding == nullptr) return;
  // True means that this touch removed the piece from the feeding choice, so the marker and the
  // stats shown a moment ago are hidden again.
  const bool unselected = feeding->SetUniqueID(_SelectUniqueID);
  if (unselected) {
    engine::SetShown(_SelectItemSprite.Get(), false);
    engine::SetShown(_ItemDetailInfo.Get(), false);
    engine::SetShown(_InfoLabel.Get(), true);
  }
  // Every slot carries its own check mark, so pieces chosen earlier keep theirs while the single
  // marker moves on.
  engine::SetShown(Child(*slot, "Select"), !unselected);
}

// Opens what the mode calls for with the selected piece. Each branch tests its conditions before
// it makes anything, so a refused piece leaves the picker open with its selection.
void EquipmentListUI::TouchSelectItemBtn() {
  if (_SelectUniqueID == -1 || !_SelectItemData) return;
  const ItemData& item = *_SelectItemData;
  constexpr std::string_view kWho = "EquipmentListUI";
  if (_Type == kEnchant || _Type == kRevalue) {
    // One dialog per piece at a time: a second one's outcome would overwrite the first's.
    if (_OpenDialog) return;
    const std::string_view path = _Type == kEnchant ? kEnchantDetailPath : kRevalueDetailPath;
    if (!ScreenCheck::TemplateReady(path, kWho)) return;
    engine::GameObject* dialog = SimpleScript::MakeObjectWithParent(path, SmithRoot());
    _OpenDialog = dialog;
    if (dialog == nullptr) return;
    // The component found on the new dialog decides which call it gets, so one branch serves both
    // modes.
    if (auto* enchant = dialog->GetComponent<EnchantUI>())
      enchant->SetItemData(_SelectItemData, _SelectUniqueID);
    if (auto* revalue = dialog->GetComponent<RevalueDetailUI>()) revalue->SetUniqueID(_SelectUniqueID);
  } else if (_Type == kReforge) {
    // Reforging starts at level 3: a piece of level 2 gets the alert, and one of level 3 goes on.
    if (item._Level < 3) {
      MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Reforege_Err_1");
      return;
    }
    if (!ScreenCheck::TemplateReady(kReforgeSelectPath, kWho)) return;
    // Opened under this picker and not under the blacksmith root, so it goes away together with
    // the picker.
    engine::GameObject* slots = SimpleScript::MakeObjectWithParent(kReforgeSelectPath, &GetGameObject());
    if (auto* picker = slots ? slots->GetComponent<ReforgetSelectItemUI>() : nullptr)
      picker->SetUniqueID(_SelectUniqueID);
  } else if (_Type == kEvolution) {
    if (item._ItemType == MyItemType::Accessori) return;
    // A piece of the last level has no row: expected, so no lookup error.
    const Evolution_DbRow* row = TableRegistry::_Evolution_DB->FindRow(MyUtil::GetEvolutionCode(item));
    if (row == nullptr) {
      MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Evol_03");
      return;
    }
    // The needed enchant count comes from the piece's evolution row. If the row asks for 10, a
    // piece at 8 is refused and the alert names the 10.
    if (item._EnchantCount < row->_Need_Enchant_Value) {
      MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Evol_01",
                                       std::to_string(row->_Need_Enchant_Value));
      return;
    }
    if (!ScreenCheck::TemplateReady(kEvolutionDetailPath, kWho)) return;
    engine::GameObject* dialog = SimpleScript::MakeObjectWithParent(kEvolutionDetailPath, SmithRoot());
    engine::Destroy(&GetGameObject());
    if (auto* evolution = dialog ? dialog->GetComponent<EvolutionDetailUI>() : nullptr)
      evolution->SetUniqueID(_SelectUniqueID);
  }
}

// Opens the evolution table and fills its labels from their own object names, which are level
// numbers. A child named "3" takes the text "Item_Lv3" on one side and the row "Weapon_Lv_3" on
// the other.
void EquipmentListUI::ShowEvolInfoUI() {
  engine::GameObject* info = Child(GetGameObject(), "InfoUI");
  // BuildPicker places the panel under "UI", so this second path is the one that finds it there.
  if (info == nullptr) info = Child(GetGameObject(), "UI/InfoUI");
  if (info == nullptr) return;
  info->SetActive(true);
  if (engine::GameObject* levels = Child(*info, "UI/LvInfo")) {
    for (engine::Transform* child : levels->GetTransform().Children())
      if (auto* label = child->GetGameObject().GetComponent<engine::Label>())
        label->SetText(MyUtil::GetLocalizeTextWithKey(
            "Info_Evol_01", MyUtil::GetLocalizeTextWithKey("Item_Lv" + child->GetGameObject().Name())));
  }
  if (engine::GameObject* enchants = Child(*info, "UI/EnchantInfo")) {
    for (engine::Transform* child : enchants->GetTransform().Children()) {
      auto* label = child->GetGameObject().GetComponent<engine::Label>();
      if (label == nullptr) continue;
      const Evolution_DbRow* row =
          TableRegistry::_Evolution_DB->FindRow("Weapon_Lv_" + child->GetGameObject().Name());
      if (row) {
        label->SetText(
            MyUtil::GetLocalizeTextWithKey("Info_Evol_02", std::to_string(row->_Need_Enchant_Value)));
      } else {
        // A level without a row has no requirement to show, so it gets a dimmed placeholder in
        // place of a number.
        label->SetText("Coming Soon");
        label->SetAlpha(0.5f);
      }
    }
  }
}

// Builds the picker for one mode. The mode selects the title text and the extra buttons, and it is
// kept in _Type, which Start and the touch handlers compare. The caller registers the result, as
// EnchantUI does with a depth of 500.
engine::GameObject& EquipmentListUI::BuildPicker(std::string name, std::string_view mode, int depth) {
  engine::GameObject& root = TemplateParts::Screen(std::move(name), depth);
  auto& picker = root.AddComponent<EquipmentListUI>();
  picker._Type = std::string(mode);
  TemplateParts::Backdrop(root, 0);
  engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {1000, 660}).GetGameObject();
  TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("EquipmentList_Title_" + std::string(mode)),
                      2, {0, 290}, {500, 50});

  engine::GameObject& view = engine::GameObject::Create("InvenList", &ui);
  view.GetTransform().SetLocalPosition(engine::Vector2{-200, 40});
  view.AddComponent<engine::Panel>().SetDepth(depth + 1);
  view.AddComponent<engine::ScrollView>();
  picker._ShadowList = &ListGrid(view, "ShadowList").GetGameObject();
  picker._ItemList = &ListGrid(view, "ItemList").GetGameObject();
  // Placed in the view and not in the item list, where DestroyChildren would remove it on a
  // rebuild and the grid would give it a cell.
  engine::GameObject& marker =
      TemplateParts::Picture(view, "SelectSprite", "Select_Frame", kSlotDepth + 5, {104, 104})
          .GetGameObject();
  marker.SetActive(false);
  picker._SelectItemSprite = &marker;

  engine::GameObject& detail = engine::GameObject::Create("DetailUI", &ui);
  detail.GetTransform().SetLocalPosition(engine::Vector2{330, 60});
  // Awake looks for this child by name and puts the stat sheet there; without it the sheet would
  // hang directly on the detail object.
  engine::GameObject::Create("Pos", &detail);
  picker._DetailUI = &detail;
  picker._InfoLabel =
      &TemplateParts::Text(ui, "InfoLabel", MyUtil::GetLocalizeTextWithKey("EquipmentList_Info_01"), 3,
                           {330, 60}, {300, 80})
           .GetGameObject();
  picker._NoItemInfo =
      &TemplateParts::Text(ui, "NoItemInfo", MyUtil::GetLocalizeTextWithKey("EquipmentList_NoItem_01"), 3,
                           {-200, 40}, {400, 60})
           .GetGameObject();

  // In the feeding mode a touch on a slot already acts, so there is nothing to confirm.
  if (mode != kBlackSmithEquipment) {
    engine::Button& select =
        TemplateParts::CaptionButton(ui, "SelectBtn", "EquipmentList_Select_01", 4, {330, -270});
    select.onClick.Add(&picker, &EquipmentListUI::TouchSelectItemBtn);
    picker._SelectItemBtn = &select;
  }
  if (mode == kEvolution) {
    engine::GameObject& info = engine::GameObject::Create("InfoUI", &ui);
    engine::GameObject& inner = engine::GameObject::Create("UI", &info);
    engine::GameObject& levels = engine::GameObject::Create("LvInfo", &inner);
    engine::GameObject& enchants = engine::GameObject::Create("EnchantInfo", &inner);
    for (int level = 1; level <= 5; ++level) {
      const float y = 120.0f - 50.0f * static_cast<float>(level);
      // The object's name is the level, which ShowEvolInfoUI reads back, so the text can stay
      // unset here. Rows go down by 50: level 1 lies at 120 - 50 = 70 and level 5 at 120 - 250 =
      // -130.
      TemplateParts::Text(levels, std::to_string(level), "", 6, {-120, y}, {220, 40});
      TemplateParts::Text(enchants, std::to_string(level), "", 6, {120, y}, {220, 40});
    }
    info.SetActive(false);
    TemplateParts::CaptionButton(ui, "EvolInfoBtn", "EquipmentList_EvolInfo_01", 4, {330, -190})
        .onClick.Add(&picker, &EquipmentListUI::ShowEvolInfoUI);
  }
  auto& close = root.AddComponent<UIDestroyScript>();
  TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 4, {-330, -270})
      .onClick.Add(&close, &UIDestroyScript::DestroyUI);
  return root;
}

// Registers the two small parts that AddSlot makes in pairs. The pickers themselves are registered
// elsewhere through BuildPicker.
void EquipmentListUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kSlotPath), [] {
    engine::GameObject& slot = engine::GameObject::Create("ItemSlot");
    auto& face = slot.AddComponent<engine::Sprite>();
    face.SetSpriteName("Slot_BG");
    face.SetDepth(kSlotDepth);
    face.SetSize({100, 100});
    slot.AddComponent<engine::HitArea>().SetSize({100, 100});
    slot.AddComponent<engine::Button>();
    // AddSlot puts the icon under "Pos" and TouchItem switches "Select", so both names have to
    // match the ones used there.
    engine::GameObject::Create("Pos", &slot);
    TemplateParts::Picture(slot, "Select", "Select_Check", kSlotDepth + 4, {40, 40})
        .GetGameObject()
        .SetActive(false);
    return &slot;
  });
  // Has neither a button nor a hit area: it is just a picture behind the slot, and touches belong
  // to the slot above it.
  engine::Resources::Register(std::string(kShadowSlotPath), [] {
    engine::GameObject& slot = engine::GameObject::Create("ShadowSlot");
    auto& sprite = slot.AddComponent<engine::Sprite>();
    sprite.SetSpriteName("Slot_Shadow");
    sprite.SetDepth(kSlotDepth - 1);
    sprite.SetSize({100, 100});
    return &slot;
  });
}

}  // namespace qv
