/*
 * Shows the inventory as a grid of slots and lets one be selected, acted on or picked for batch
 * dismantling. ShowAllItem builds the slots and keeps a snapshot of what it drew; StartSort then
 * filters and orders those same slots without rebuilding them. A tap reaches TouchItem, which
 * stores the selected icon and id that the action handlers read later. _DestroyMode blocks both
 * sorting and action bar changes, so it must be set after such calls and cleared before them.
 * RegisterTemplates builds the screen, and its object names and button order are what the other
 * methods rely on.
 */
#include "items/MyInventoryUI.h"

#include <algorithm>
#include <string>
#include <utility>

#include "combat/BuffUI.h"
#include "core/AlertType.h"
#include "core/AutoDestroy.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "items/BatchDestroyUI.h"
#include "items/DestroyItemUI.h"
#include "items/EquipmentBookUI.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/ItemSlotLock.h"
#include "items/MergeItemUI.h"
#include "items/MyItemType.h"
#include "items/SellUI.h"
#include "items/UseUI.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr std::string_view kWho = "MyInventoryUI";
constexpr int kPanelDepth = 200;
// Pictures inside a cell are drawn at kCell - 4, so 68 units wide with a gap of 4 between
// neighbours.
constexpr float kCell = 72.0f;
constexpr int kColumns = 8;
constexpr float kOffAlpha = 0.3f;

// The filter codes: tabs first, then the sort button under "UI/Btn".
constexpr std::string_view kTabs[] = {"All", "Equipment", "Consume", "Money"};
constexpr std::string_view kSortCodes[] = {"UniquePoint"};

// Captions of the action bar; which handler each slot carries is this template's choice.
struct Action {
  std::string_view caption;
  // Handlers take no arguments, so each one works from the selection or mode stored in the screen.
  void (MyInventoryUI::*press)();
};
// The position in this table is the index passed to SetActionBtn, and the bar is built in the same
// order. Moving a row means changing the literal indexes in ResetActionBtn, ShowActionsFor,
// EquipItem, UnEquipItem and SetDestroyMode. Slots 7 and 8 share a handler because it toggles: 8
// enters the batch mode and 7 leaves it.
constexpr Action kActions[MyInventoryUI::kActionCount] = {
    {"Inven_Buff_01", &MyInventoryUI::ShowBuffUI},
    {"Inven_Destroy_01", &MyInventoryUI::ShowDestroyUI},
    {"Inven_Equip_01", &MyInventoryUI::EquipItem},
    {"Inven_UnEquip_01", &MyInventoryUI::UnEquipItem},
    {"Inven_Merge_01", &MyInventoryUI::ShowMergeItemUI},
    {"Inven_Sell_01", &MyInventoryUI::ShowSellUI},
    {"Inven_BatchStart_01", &MyInventoryUI::StartBatchDestroyItem},
    {"Inven_BatchCancel_01", &MyInventoryUI::TouchDestroyModeBtn},
    {"Inven_Batch_01", &MyInventoryUI::TouchDestroyModeBtn},
    {"Inven_Use_01", &MyInventoryUI::UseItem},
};

void Save() {
  if (UserMgr* owner = UserMgr::Singleton.Get()) {
    owner->GCCollect();
    owner->SaveUserData();
  }
}

void PlaySound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

engine::GameObject* Root() { return MyUtil::GetMainUI(); }

// The slot's own name label: the item's name, so a slot reads as what it holds.
void ShowSlotName(engine::GameObject& slot, const ItemIcon& icon) {
  // A slot without a "Name" child, a label or item data is left as it is.
  engine::Transform* name = slot.GetTransform().Find("Name");
  auto* label = name ? name->GetGameObject().GetComponent<engine::Label>() : nullptr;
  if (label && icon._ItemData) label->SetText(MyUtil::GetItemName(*icon._ItemData));
}

engine::Button* ButtonOf(engine::GameObject& object) { return object.GetComponent<engine::Button>(); }

}  // namespace

ItemIcon* MyInventoryUI::IconOf(const engine::GameObject& slot) {
  return slot.GetComponentInChildren<ItemIcon>(true);
}

// Takes the first screen found under the main UI. The result is null when there is no main UI or
// no screen in it, so callers have to test it as ReloadShown does.
MyInventoryUI* MyInventoryUI::Shown() {
  engine::GameObject* root = Root();
  if (!root) return nullptr;
  std::vector<MyInventoryUI*> screens = root->GetComponentsInChildren<MyInventoryUI>();
  return screens.empty() ? nullptr : screens.front();
}

void MyInventoryUI::ReloadShown() {
  if (MyInventoryUI* screen = Shown()) screen->ReloadItemList();
}

// Reads whether the marker object is switched on, not the saved equipment, so the answer is what
// the icon currently displays.
bool MyInventoryUI::ShowsWornMarker(const ItemIcon& icon) {
  const engine::GameObject* marker = icon._EquipIcon.Get();
  return marker != nullptr && marker->ActiveSelf();
}

// Returns a separate vector, so callers can move slots among their siblings while looping over it.
// Slots switched off by ReloadItemInfo are left out, but those shrunk by HideSlot are still active
// and are returned, which is how the next StartSort can bring them back.
std::vector<engine::GameObject*> MyInventoryUI::LiveSlots() const {
  std::vector<engine::GameObject*> slots;
  const engine::GameObject* list = _ItemList.Get();
  if (!list) return slots;
  for (engine::Transform* child : list->GetTransform().Children()) {
    engine::GameObject& slot = child->GetGameObject();
    if (slot.IsDestroyed() || !slot.ActiveSelf()) continue;
    slots.push_back(&slot);
  }
  return slots;
}

// The paths must match the names given in RegisterTemplates: "Btn" and "List" under "UI".
void MyInventoryUI::Awake() {
  engine::Transform& self = GetTransform();
  if (engine::Transform* sort = self.Find("UI/Btn")) _SortBtn = &sort->GetGameObject();
  if (engine::Transform* list = self.Find("UI/List"))
    _ListScrollView = list->GetGameObject().GetComponent<engine::ScrollView>();
  if (engine::GameObject* detail = _DetailUI.Get()) {
    engine::Transform* pos = detail->GetTransform().Find("DetailUIPos");
    _ItemDetailInfo =
        SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, pos ? &pos->GetGameObject() : detail);
    detail->SetActive(false);
  }
}

// StartSort works on slots that ShowAllItem has made, so it comes after it. _On is set last, which
// keeps OnEnable from touching the list, and OnDisable from saving, before the first build is
// done.
void MyInventoryUI::Start() {
  MakeItemSlot();
  ShowAllItem();
  StartSort("All");
  _On = true;
}

void MyInventoryUI::OnEnable() {
  if (!_On) return;
  // Rebuilding is skipped when the snapshot still matches, but the filter goes back to "All" on
  // each reopening either way.
  if (!CheckSameInventoryData()) ShowAllItem();
  StartSort("All");
}

void MyInventoryUI::OnDisable() {
  // The mode must not outlast the screen being hidden, or the StartSort in the next OnEnable would
  // be refused. EndDestroyMode is enough here because that StartSort also resets the selection and
  // the action bar.
  if (_DestroyMode) EndDestroyMode();
  // Equips made here would otherwise wait for the scene to unload.
  if (_On) Save();
}

void MyInventoryUI::OnDestroy() { Save(); }

void MyInventoryUI::TouchClose() { GetGameObject().SetActive(false); }

// Closing only deactivates the screen, so an existing one is flipped between shown and hidden. A
// new one is made only when held no longer resolves to an object.
void MyInventoryUI::Toggle(engine::Ref<engine::GameObject>& held, engine::GameObject* parent) {
  if (engine::GameObject* inventory = held.Get()) {
    inventory->SetActive(!inventory->ActiveSelf());
    return;
  }
  held = SimpleScript::MakeObjectWithParent(kPath, parent);
}

// Returns null when the template is not ready, so each caller that goes on to use the dialog
// checks it first.
engine::GameObject* MyInventoryUI::MakeDialog(std::string_view path) {
  if (!ScreenCheck::TemplateReady(path, kWho)) return nullptr;
  return SimpleScript::MakeObjectWithParent(path, Root());
}

// ---- The list ----

void MyInventoryUI::ShowAllItem() {
  // Sorting comes before the snapshot because CheckSameInventoryData compares by position. Entries
  // moved after the snapshot would count as changed.
  MyUtil::InventorySort();
  engine::GameObject* list = _ItemList.Get();
  if (!list) return;
  engine::DestroyChildren(list);
  // The two snapshot lists run in parallel, one element per inventory entry, and have to be
  // cleared and filled together.
  _SaveInventory.clear();
  savedEnchant_.clear();
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  const auto& inventory = owner->_QVUserData._Inventory;
  for (std::size_t i = 0; i < inventory.size(); ++i) {
    const auto& entry = inventory[i];
    // The snapshot is taken before the slot is made, so a slot that fails to build does not leave
    // it shorter than the inventory and force a rebuild on each check.
    _SaveInventory.push_back(entry->Clone());
    // The enchant count is kept as a plain number, so a later change is noticed whether or not the
    // clone shares its item data with the live entry.
    savedEnchant_.push_back(entry->_ItemData->_EnchantCount);
    engine::GameObject* slot = SimpleScript::MakeObjectWithParent(kSlotPath, list);
    if (!slot) continue;
    slot->SetName(std::to_string(i));
    if (engine::Button* button = ButtonOf(*slot)) button->onClick.Add(this, &MyInventoryUI::TouchItem, slot);
    engine::Transform* holder = slot->GetTransform().Find("Icon");
    ItemIcon* icon = ItemIcon::MakeIn(holder ? &holder->GetGameObject() : slot);
    if (!icon) continue;
    // This id is how ReloadItemInfo and the batch list find the entry again; the slot's own name
    // is only its index at build time.
    icon->SetUniqueID(entry->_UniqueId);
    icon->SetItemIconWithItemData(MyItemIconType::SpriteWithCount, entry->_ItemData, entry->_Count);
    icon->ReloadItemData();
    ShowSlotName(*slot, *icon);
  }
  Reposition();
  if (engine::ScrollView* scroll = _ListScrollView.Get()) scroll->ResetPosition();
}

// Compares entry by entry in order, so a swap of two different entries counts as a change just as
// a new count does. For example, a stack drawn as 5 that now holds 4 returns false. Without a user
// manager the data matches only if nothing was drawn.
bool MyInventoryUI::CheckSameInventoryData() const {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return _SaveInventory.empty();
  const auto& inventory = owner->_QVUserData._Inventory;
  if (inventory.size() != _SaveInventory.size()) return false;
  for (std::size_t i = 0; i < inventory.size(); ++i) {
    const InventoryData& now = *inventory[i];
    const InventoryData& shown = *_SaveInventory[i];
    if (now._UniqueId != shown._UniqueId || now._Count != shown._Count) return false;
    const std::int32_t enchant = i < savedEnchant_.size() ? savedEnchant_[i] : shown._ItemData->_EnchantCount;
    if (now._ItemData->_EnchantCount != enchant) return false;
  }
  return true;
}

// Does nothing while the snapshot matches. Otherwise it rebuilds the slots and passes "Current",
// which keeps the filter the player had chosen.
void MyInventoryUI::ReloadItemList() {
  if (CheckSameInventoryData()) return;
  ShowAllItem();
  StartSort("Current");
}

// Updates the existing slots in place instead of rebuilding them. It drops the selection first,
// since the selected entry may be gone, and it makes no slots for entries that were added.
void MyInventoryUI::ReloadItemInfo() {
  ResetSelectIcon();
  for (engine::GameObject* slot : LiveSlots()) {
    ItemIcon* icon = IconOf(*slot);
    if (!icon) continue;
    if (!MyUtil::GetInventoryDataWithUniqueID(icon->_UniqueID)) {
      // The slot is switched off rather than destroyed, and LiveSlots then skips it, so filters
      // and sorting no longer see it.
      slot->SetActive(false);
      continue;
    }
    icon->ReloadItemData();
    icon->CheckEquip();
    ShowSlotName(*slot, *icon);
  }
  Reposition();
  // The snapshot is renewed to match what was just refreshed, so a ReloadItemList straight after
  // this finds no difference and leaves the slots alone.
  _SaveInventory.clear();
  savedEnchant_.clear();
  if (const UserMgr* owner = UserMgr::Singleton.Get()) {
    for (const auto& entry : owner->_QVUserData._Inventory) {
      _SaveInventory.push_back(entry->Clone());
      savedEnchant_.push_back(entry->_ItemData->_EnchantCount);
    }
  }
}

// Lays numbered tiles behind the items, one per owned slot, and adds an unlock tile while the
// capacity is below the configured maximum. With a capacity of 30 and a maximum of 100 that gives
// tiles 1 to 30 and the unlock tile; at 100 there is none.
void MyInventoryUI::MakeItemSlot() {
  engine::GameObject* shadow = _ItemShadow.Get();
  if (!shadow) return;
  engine::DestroyChildren(shadow);
  // The old unlock tile was among the children just destroyed. The reference stays null when no
  // new tile is made, so its users check it.
  _UnlockSlotObj = nullptr;
  const UserMgr* owner = UserMgr::Singleton.Get();
  const int capacity = owner ? owner->_QVUserData._CurrentInventorySlotCount : 0;
  for (int i = 1; i <= capacity; ++i) {
    engine::GameObject* tile = SimpleScript::MakeObjectWithParent(kShadowPath, shadow);
    if (!tile) break;
    if (engine::Transform* num = tile->GetTransform().Find("Num"))
      if (auto* label = num->GetGameObject().GetComponent<engine::Label>()) label->SetText(std::to_string(i));
  }
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (config && capacity < config->_MaxInventoryCount) {
    _UnlockSlotObj = SimpleScript::MakeObjectWithParent(kUnlockPath, shadow);
    // A rebuild during batch mode keeps the tile hidden; EndDestroyMode shows it again.
    if (engine::GameObject* tile = _UnlockSlotObj.Get()) tile->SetActive(!_DestroyMode);
  }
  if (auto* grid = shadow->GetComponent<engine::Grid>()) grid->Reposition();
}

void MyInventoryUI::Reposition() {
  if (engine::GameObject* list = _ItemList.Get())
    if (auto* grid = list->GetComponent<engine::Grid>()) grid->Reposition();
}

// ---- Filters and order ----

void MyInventoryUI::ShowSlot(engine::GameObject& slot) {
  // Undoes both forms of HideSlot, so a filter can start from slots that are all visible and
  // enabled.
  slot.GetTransform().SetLocalScale({1, 1, 1});
  if (engine::Button* button = ButtonOf(slot)) button->SetIsEnabled(true);
  if (ItemIcon* icon = IconOf(slot)) icon->UnHalfHide();
}

// With keepScale the slot stays visible but dimmed, as batch mode wants; without it the slot
// shrinks to nothing, as the filters want. In both cases its button is off and the object itself
// stays active.
void MyInventoryUI::HideSlot(engine::GameObject& slot, bool keepScale) {
  slot.GetTransform().SetLocalScale(keepScale ? engine::Vector3{1, 1, 1} : engine::Vector3{0, 0, 0});
  if (engine::Button* button = ButtonOf(slot)) button->SetIsEnabled(false);
  if (ItemIcon* icon = IconOf(slot)) icon->HalfHide();
}

void MyInventoryUI::OrderByScore() {
  engine::GameObject* list = _ItemList.Get();
  if (!list) return;
  const std::vector<engine::Transform*> sorted = MyUtil::ItemSlotListUniquePointSort(list->GetTransform());
  // Indexes are assigned from the front, so each place already filled stays put. Turning A, B, C
  // into C, A, B moves C to 0 and the other two then already sit at 1 and 2.
  for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i]->SetSiblingIndex(static_cast<int>(i));
}

void MyInventoryUI::EquipItemSort() {
  for (engine::GameObject* slot : LiveSlots()) {
    ItemIcon* icon = IconOf(*slot);
    if (!icon || !icon->CheckEquipmentItem()) continue;
    // Each worn slot goes to the very front in turn, so the worn ones end up in reverse: with A
    // and B worn in that order, the list then starts B, A.
    if (ShowsWornMarker(*icon)) slot->GetTransform().SetAsFirstSibling();
  }
  for (engine::GameObject* slot : LiveSlots())
    if (ItemIcon* icon = IconOf(*slot); icon && icon->CheckEquipmentItem()) icon->CheckEquip();
}

// Going through the slots in order and sending dimmed ones to the end keeps their order among
// themselves: with A and C dimmed, A, B, C becomes B, A, C.
void MyInventoryUI::MoveDimmedLast() {
  for (engine::GameObject* slot : LiveSlots()) {
    ItemIcon* icon = IconOf(*slot);
    if (icon && icon->_HalfHideOn) slot->GetTransform().SetAsLastSibling();
  }
}

void MyInventoryUI::UpdateTabs() {
  engine::GameObject* tabs = _TitleBtn.Get();
  if (!tabs) return;
  for (engine::Transform* tab : tabs->GetTransform().Children()) {
    engine::Button* button = ButtonOf(tab->GetGameObject());
    if (!button) continue;
    // The tab of the current filter is disabled so it cannot be pressed again, and the marker
    // moves onto it. "UniquePoint" matches no tab, so under it all tabs are enabled and the marker
    // stays where it was.
    const bool current = tab->GetGameObject().Name() == _CurrentSortCode;
    button->SetIsEnabled(!current);
    if (current)
      if (engine::Transform* marker = _BlockTitleBtn.Get()) marker->SetPosition(tab->Position());
  }
}

// Applies a filter code to the existing slots. All slots are restored first, then ordered by
// score, then hidden according to the code, and the grid is laid out once the sibling order is
// final. A code with no branch below hides nothing.
void MyInventoryUI::StartSort(std::string Code) {
  if (Code == "Current") Code = _CurrentSortCode;
  _CurrentSortCode = Code;
  if (_DestroyMode) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "일괄 분해를 완료 주세요");
    return;
  }
  Reposition();
  // Sorting always drops the selection, because the selected slot may be moved or hidden by what
  // follows.
  ResetSelectIcon();
  if (engine::GameObject* sortButtons = _SortBtn.Get()) {
    for (engine::Transform* child : sortButtons->GetTransform().Children()) {
      if (auto* sprite = child->GetGameObject().GetComponent<engine::Sprite>())
        sprite->SetColor(engine::Color::White());
      if (engine::Button* button = ButtonOf(child->GetGameObject())) button->SetIsEnabled(true);
    }
  }
  std::vector<engine::GameObject*> slots = LiveSlots();
  // Counted before filtering, so it covers the hidden slots as well.
  ItemListCount = static_cast<int>(slots.size());
  for (engine::GameObject* slot : slots) ShowSlot(*slot);
  OrderByScore();

  auto hideWhere = [&](auto shouldHide) {
    for (engine::GameObject* slot : LiveSlots()) {
      ItemIcon* icon = IconOf(*slot);
      // Slots whose icon has no item data are never hidden by a filter.
      if (icon && icon->_ItemData && shouldHide(icon->_ItemData->_ItemType)) HideSlot(*slot, false);
    }
  };
  // The call that runs last decides the places. Here worn equipment is pulled to the front of the
  // score order, while "Equipment" and "UniquePoint" finish with the score order.
  if (Code == "All") {
    OrderByScore();
    EquipItemSort();
  } else if (Code == "Equipment") {
    hideWhere([](MyItemType type) { return !IsEquipment(type); });
    EquipItemSort();
    OrderByScore();
  } else if (Code == "Consume") {
    hideWhere([](MyItemType type) {
      // Keeps the types numbered from HpPotion to Consume, both included, so this depends on the
      // order of the MyItemType values. A type inserted between those two would appear under this
      // tab.
      const int kind = static_cast<int>(type);
      return kind < static_cast<int>(MyItemType::HpPotion) || kind > static_cast<int>(MyItemType::Consume);
    });
  } else if (Code == "Money") {
    hideWhere([](MyItemType type) { return type != MyItemType::Material; });
  } else if (Code == "UniquePoint") {
    EquipItemSort();
    OrderByScore();
  }
  // Has to follow the branches, since ordering by score places hidden slots among the visible ones
  // again.
  MoveDimmedLast();
  Reposition();
  if (engine::ScrollView* scroll = _ListScrollView.Get()) scroll->ResetPosition();
  UpdateTabs();
}

void MyInventoryUI::ItemSort(engine::GameObject* button) {
  if (!button) return;
  // The name of the button object is the filter code, so renaming a button in the template changes
  // what it does.
  StartSort(button->Name());
  PlaySound("Touch_01");
}

void MyInventoryUI::HighlightItemSort() {
  for (engine::GameObject* slot : LiveSlots()) {
    ItemIcon* icon = IconOf(*slot);
    if (!icon) continue;
    // Only equipment that is not worn can be picked for dismantling; the rest stays in view,
    // dimmed and without a working button.
    if (!icon->CheckEquipmentItem() || ShowsWornMarker(*icon)) HideSlot(*slot, true);
  }
}

// ---- Selection and the action bar ----

void MyInventoryUI::SetActionBtn(int index, bool show, bool on) {
  // While batch mode is on, the bar is frozen on its start and cancel buttons, even though
  // TouchItem still calls ShowActionsFor.
  if (_DestroyMode || index < 0 || index >= kActionCount) return;
  engine::GameObject* action = _ActionBtn[static_cast<std::size_t>(index)].Get();
  if (!action) return;
  if (!show) {
    action->SetActive(false);
    return;
  }
  action->SetActive(true);
  if (engine::Button* button = ButtonOf(*action)) button->SetIsEnabled(on);
  if (auto* sprite = action->GetComponent<engine::Sprite>()) sprite->SetAlpha(on ? 1.0f : kOffAlpha);
}

// The bar with nothing selected: destroy and merge are shown greyed out, and only the entry to
// batch mode can be pressed.
void MyInventoryUI::ResetActionBtn() {
  for (int i = 0; i < kActionCount; ++i) SetActionBtn(i, false, false);
  SetActionBtn(1, true, false);
  SetActionBtn(4, true, false);
  SetActionBtn(8, true, true);
}

void MyInventoryUI::ShowActionsFor(const ItemIcon& icon) {
  // Clears what the previous item left behind, so each case needs to name only the buttons it
  // shows. An icon without item data ends up with just the batch mode entry.
  for (int i = 0; i < kActionCount; ++i) SetActionBtn(i, false, false);
  SetActionBtn(8, true, true);
  if (!icon._ItemData) return;
  switch (icon._ItemData->_ItemType) {
    case MyItemType::Weapon:
    case MyItemType::Shield:
    case MyItemType::Accessori: {
      SetActionBtn(0, true, true);
      SetActionBtn(1, true, true);
      // Exactly one of equip and unequip is shown, depending on the worn marker.
      const bool worn = ShowsWornMarker(icon);
      SetActionBtn(2, !worn, !worn);
      SetActionBtn(3, worn, worn);
      break;
    }
    case MyItemType::HpPotion:
    case MyItemType::Skill:
    case MyItemType::Piece:
      SetActionBtn(4, true, true);
      SetActionBtn(5, true, true);
      break;
    // Destroy and merge are shown greyed out for this type, so selling is the only item action
    // that can be pressed.
    case MyItemType::Crystal:
      SetActionBtn(1, true, false);
      SetActionBtn(4, true, false);
      SetActionBtn(5, true, true);
      break;
    case MyItemType::Consume:
      SetActionBtn(5, true, true);
      SetActionBtn(9, true, true);
      break;
    case MyItemType::Material:
      SetActionBtn(4, true, false);
      SetActionBtn(5, true, true);
      break;
  }
}

// Selects the slot and fills the detail sheet and action bar. In batch mode the same tap also
// toggles the slot in _BatchDestroyList, so the first tap marks it and a second one takes it out.
void MyInventoryUI::TouchItem(engine::GameObject* slot) {
  if (!slot) return;
  ItemIcon* icon = IconOf(*slot);
  if (!icon) return;
  _SelectItemIcon = &icon->GetGameObject();
  if (engine::GameObject* frame = _SelectIconSprite.Get()) {
    frame->SetActive(true);
    // The frame is not a child of the slot, so it is placed by copying the slot's position.
    frame->GetTransform().SetPosition(slot->GetTransform().Position());
  }
  _SelectUniqueID = icon->_UniqueID;
  if (engine::GameObject* detail = _DetailUI.Get()) detail->SetActive(true);
  if (engine::GameObject* none = _NonDetailUI.Get()) none->SetActive(false);
  if (engine::GameObject* sheet = _ItemDetailInfo.Get())
    if (auto* info = sheet->GetComponent<ItemDetailInfo>()) info->SetItemData(icon->_ItemData);
  if (engine::GameObject* detail = _DetailUI.Get())
    if (auto* scroll = detail->GetComponentInChildren<engine::ScrollView>()) scroll->ResetPosition();
  ShowActionsFor(*icon);
  if (!_DestroyMode) return;
  if (ShowsWornMarker(*icon)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_09");
    return;
  }
  engine::Transform* mark = slot->GetTransform().Find("V");
  // Slots are matched by object, and the list and the "V" mark change together so that the marks
  // always show what would be dismantled.
  auto marked =
      std::find_if(_BatchDestroyList.begin(), _BatchDestroyList.end(),
                   [slot](const engine::Ref<engine::GameObject>& ref) { return ref.Get() == slot; });
  if (marked != _BatchDestroyList.end()) {
    _BatchDestroyList.erase(marked);
    if (mark) mark->GetGameObject().SetActive(false);
  } else {
    _BatchDestroyList.emplace_back(slot);
    if (mark) mark->GetGameObject().SetActive(true);
  }
}

// _SelectUniqueID keeps its old value here. The action handlers therefore test _SelectItemIcon
// before using the id, and a new handler must do the same.
void MyInventoryUI::ResetSelectIcon() {
  _SelectItemIcon = nullptr;
  if (engine::GameObject* frame = _SelectIconSprite.Get()) frame->SetActive(false);
  if (engine::GameObject* detail = _DetailUI.Get()) detail->SetActive(false);
  if (engine::GameObject* none = _NonDetailUI.Get()) none->SetActive(true);
  ResetActionBtn();
}

void MyInventoryUI::ReloadSelectItem() {
  engine::GameObject* selected = _SelectItemIcon.Get();
  if (!selected) return;
  ItemIcon* icon = selected->GetComponent<ItemIcon>();
  if (!icon) return;
  icon->ReloadItemData();
  // The icon sits in the slot's "Icon" holder.
  engine::Transform* holder = icon->GetTransform().Parent();
  engine::Transform* slot = holder ? holder->Parent() : nullptr;
  // Goes through TouchItem so that the frame, detail sheet and action bar are all rebuilt from the
  // reloaded data.
  if (slot) TouchItem(&slot->GetGameObject());
}

// ---- Actions ----

void MyInventoryUI::MakeEquipEffect() { SimpleScript::MakeObjectWithParent(kEquipEffectPath, Root()); }

void MyInventoryUI::EquipItem() {
  engine::GameObject* selected = _SelectItemIcon.Get();
  ItemIcon* icon = selected ? selected->GetComponent<ItemIcon>() : nullptr;
  if (!icon || !icon->CheckEquipmentItem()) return;
  MyUtil::EquipItem(_SelectUniqueID);
  icon->CheckEquip();
  SetActionBtn(2, false, false);
  SetActionBtn(3, true, true);
  MakeEquipEffect();
  PlaySound(kEquipSound);
  // Runs CheckEquip on all live slots, so another item's icon is updated too if its worn state
  // changed. It also clears the selection, so equipping ends with nothing selected.
  ReloadItemInfo();
}

// Unlike EquipItem, this refreshes only the selected icon and keeps it selected, so the bar simply
// swaps unequip for equip. Nothing changes on screen when MyUtil::UnEquipItem returns false.
void MyInventoryUI::UnEquipItem() {
  engine::GameObject* selected = _SelectItemIcon.Get();
  ItemIcon* icon = selected ? selected->GetComponent<ItemIcon>() : nullptr;
  if (!icon || !MyUtil::UnEquipItem(_SelectUniqueID)) return;
  SetActionBtn(2, true, true);
  SetActionBtn(3, false, false);
  icon->CheckEquip();
  MakeEquipEffect();
  PlaySound(kEquipSound);
}

void MyInventoryUI::UseItem() {
  if (!_SelectItemIcon.Get()) return;
  engine::GameObject* dialog = MakeDialog(kUsePath);
  if (auto* use = dialog ? dialog->GetComponent<UseUI>() : nullptr) use->SetUniqueID(_SelectUniqueID);
}

void MyInventoryUI::ShowSellUI() {
  if (!_SelectItemIcon.Get()) return;
  engine::GameObject* dialog = MakeDialog(kSellPath);
  if (auto* sell = dialog ? dialog->GetComponent<SellUI>() : nullptr) sell->SetUniqueID(_SelectUniqueID);
}

void MyInventoryUI::ShowDestroyUI() {
  if (!_SelectItemIcon.Get()) return;
  // A worn item is refused before the dialog opens. This asks MyUtil by id instead of reading the
  // icon's marker.
  if (MyUtil::CheckEquipItem(_SelectUniqueID)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_09");
    return;
  }
  engine::GameObject* dialog = MakeDialog(kDestroyPath);
  if (auto* destroy = dialog ? dialog->GetComponent<DestroyItemUI>() : nullptr)
    destroy->SetUniqueID(_SelectUniqueID);
}

void MyInventoryUI::ShowBuffUI() {
  engine::GameObject* selected = _SelectItemIcon.Get();
  ItemIcon* icon = selected ? selected->GetComponent<ItemIcon>() : nullptr;
  if (!icon || !icon->_ItemData) return;
  engine::GameObject* dialog = MakeDialog(kBuffPath);
  if (auto* buff = dialog ? dialog->GetComponent<BuffUI>() : nullptr)
    buff->SetItemData(icon->_ItemData, _SelectUniqueID);
}

void MyInventoryUI::ShowMergeItemUI() {
  engine::GameObject* selected = _SelectItemIcon.Get();
  ItemIcon* icon = selected ? selected->GetComponent<ItemIcon>() : nullptr;
  if (!icon) return;
  engine::GameObject* dialog = MakeDialog(kMergePath);
  if (auto* merge = dialog ? dialog->GetComponent<MergeItemUI>() : nullptr)
    merge->SetItemData(icon->_ItemData, _SelectUniqueID);
}

void MyInventoryUI::ShowBookUI() { MakeDialog(kBookPath); }

// ---- Batch dismantling ----

void MyInventoryUI::TouchDestroyModeBtn() { SetDestroyMode(!_DestroyMode); }

void MyInventoryUI::SetDestroyMode(bool On) {
  if (On) {
    // Sorting, dimming and the bar changes must be done before _DestroyMode is set, because
    // StartSort and SetActionBtn both do nothing useful once it is on.
    StartSort("All");
    HighlightItemSort();
    for (int i = 0; i < kActionCount; ++i) SetActionBtn(i, i == 6 || i == 7, true);
    if (engine::GameObject* banner = _DestroyModeSprite.Get()) banner->SetActive(true);
    _DestroyMode = true;
    if (engine::GameObject* tile = _UnlockSlotObj.Get()) tile->SetActive(false);
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "분해할 아이템을 선택하세요");
    return;
  }
  // Clears the flag first, so that the bar and the sort below are accepted again. StartSort also
  // restores the slots that HighlightItemSort dimmed.
  EndDestroyMode();
  ResetActionBtn();
  StartSort("All");
  ReloadSelectItem();
}

// Clears the marks, list, flag and banner without sorting or touching the bar, which is why
// OnDisable can call it on its own.
void MyInventoryUI::EndDestroyMode() {
  for (const engine::Ref<engine::GameObject>& ref : _BatchDestroyList)
    if (engine::GameObject* slot = ref.Get())
      if (engine::Transform* mark = slot->GetTransform().Find("V")) mark->GetGameObject().SetActive(false);
  _BatchDestroyList.clear();
  _DestroyMode = false;
  if (engine::GameObject* tile = _UnlockSlotObj.Get()) tile->SetActive(true);
  if (engine::GameObject* banner = _DestroyModeSprite.Get()) banner->SetActive(false);
}

void MyInventoryUI::StartBatchDestroyItem() {
  // The ids are copied out first because SetDestroyMode(false) empties _BatchDestroyList. Slots
  // that no longer exist are skipped, so a list made only of those counts as empty and brings up
  // the alert.
  std::vector<std::int32_t> ids;
  for (const engine::Ref<engine::GameObject>& ref : _BatchDestroyList)
    if (engine::GameObject* slot = ref.Get())
      if (ItemIcon* icon = IconOf(*slot)) ids.push_back(icon->_UniqueID);
  if (ids.empty()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "분해할 아이템을 선택하세요");
    return;
  }
  if (engine::GameObject* dialog = MakeDialog(kBatchDestroyPath)) {
    dialog->SetActive(true);
    if (auto* batch = dialog->GetComponent<BatchDestroyUI>()) batch->SetUniqueIDList(std::move(ids));
  }
  SetDestroyMode(false);
}

// ---- Templates ----

void MyInventoryUI::RegisterTemplates() {
  ItemSlotLock::RegisterTemplates();
  EquipmentBookUI::RegisterTemplates();
  SellUI::RegisterTemplates();
  UseUI::RegisterTemplates();
  DestroyItemUI::RegisterTemplates();
  BatchDestroyUI::RegisterTemplates();
  MergeItemUI::RegisterTemplates();
  engine::Resources::Register(std::string(kEquipEffectPath),
                              [] { return &TemplateParts::WhiteFlash("EquipEffect", 900, 0.4f, 0.5f); });
  engine::Resources::Register(std::string(kShadowPath), [] {
    engine::GameObject& tile = engine::GameObject::Create("ItemSlotShadow");
    TemplateParts::Picture(tile, "BG", "ItemSlot_Shadow", 10, {kCell - 4, kCell - 4});
    TemplateParts::Text(tile, "Num", "", 11, {}, {kCell - 8, 30});
    return &tile;
  });
  engine::Resources::Register(std::string(kSlotPath), [] {
    // "Name", "Icon" and "V" are looked up by ShowSlotName, ShowAllItem, TouchItem and
    // EndDestroyMode. Those lookups tolerate a missing child, so a renamed one would fail without
    // any message.
    engine::GameObject& slot = engine::GameObject::Create("ItemSlot");
    auto& face = slot.AddComponent<engine::Sprite>();
    face.SetSpriteName("ItemSlot_BG");
    face.SetDepth(20);
    face.SetSize({kCell - 4, kCell - 4});
    slot.AddComponent<engine::Button>();
    TemplateParts::Text(slot, "Name", "", 28, {0, -30}, {kCell, 16});
    engine::GameObject::Create("Icon", &slot);
    TemplateParts::Picture(slot, "V", "Check_Mark", 29, {30, 30}).GetGameObject().SetActive(false);
    return &slot;
  });
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("MyInventory_UI", kPanelDepth);
    auto& screen = root.AddComponent<MyInventoryUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {1240, 700}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Inven_Title_01"), 2, {-300, 320},
                        {300, 40});

    engine::GameObject& tabs = engine::GameObject::Create("Tab", &ui);
    tabs.GetTransform().SetLocalPosition({-560, 270, 0});
    screen._TitleBtn = &tabs;
    float x = 0;
    for (std::string_view code : kTabs) {
      // The lookup result is dereferenced directly, so the button has to be created under exactly
      // this code as its name. Tabs sit 150 apart, at x 0, 150, 300 and 450.
      TemplateParts::CaptionButton(tabs, std::string(code), "Inven_Tab_" + std::string(code), 3, {x, 0})
          .onClick.Add(&screen, &MyInventoryUI::ItemSort, &tabs.GetTransform().Find(code)->GetGameObject());
      x += 150;
    }
    engine::Sprite& marker = TemplateParts::Picture(ui, "BlockTitle", "Tab_Select", 2, {150, 60});
    screen._BlockTitleBtn = &marker.GetTransform();
    engine::GameObject& sortButtons = engine::GameObject::Create("Btn", &ui);
    sortButtons.GetTransform().SetLocalPosition({40, 270, 0});
    for (std::string_view code : kSortCodes) {
      TemplateParts::CaptionButton(sortButtons, std::string(code), "Inven_Sort_" + std::string(code), 3, {})
          .onClick.Add(&screen, &MyInventoryUI::ItemSort,
                       &sortButtons.GetTransform().Find(code)->GetGameObject());
    }

    engine::GameObject& view = engine::GameObject::Create("List", &ui);
    view.GetTransform().SetLocalPosition({-580, 200, 0});
    view.AddComponent<engine::Panel>().SetDepth(kPanelDepth + 1);
    view.AddComponent<engine::ScrollView>();
    // Both grids share cell size and column count, so a tile lies behind the item at the same
    // position. With 8 columns, the ninth item starts the second row in front of tile 9.
    for (std::string_view name : {"Shadow", "Items"}) {
      engine::GameObject& grid = engine::GameObject::Create(std::string(name), &view);
      auto& layout = grid.AddComponent<engine::Grid>();
      layout.cellWidth = kCell;
      layout.cellHeight = kCell;
      layout.maxPerLine = kColumns;
      (name == "Shadow" ? screen._ItemShadow : screen._ItemList) = &grid;
    }
    // The frame belongs to the view and not to the item grid, so it survives ShowAllItem
    // destroying the grid's children and takes up no cell in it.
    engine::GameObject& frame =
        TemplateParts::Picture(view, "Select", "Select_Frame", 30, {kCell, kCell}).GetGameObject();
    frame.SetActive(false);
    screen._SelectIconSprite = &frame;

    engine::GameObject& detail = engine::GameObject::Create("Detail", &ui);
    detail.GetTransform().SetLocalPosition({330, 60, 0});
    engine::GameObject& detailView = engine::GameObject::Create("Scroll", &detail);
    detailView.AddComponent<engine::ScrollView>();
    engine::GameObject::Create("DetailUIPos", &detailView);
    screen._DetailUI = &detail;
    // Shares its position with the detail panel; TouchItem and ResetSelectIcon switch between the
    // two so that only one is shown.
    screen._NonDetailUI =
        &TemplateParts::Text(ui, "NonDetail", MyUtil::GetLocalizeTextWithKey("Inven_NoSelect_01"), 2,
                             {330, 60}, {400, 60})
             .GetGameObject();

    engine::GameObject& bar = engine::GameObject::Create("ActionBar", &ui);
    bar.GetTransform().SetLocalPosition({-560, -300, 0});
    for (int i = 0; i < kActionCount; ++i) {
      const Action& action = kActions[i];
      // Five buttons fit in a row. Index 7 gives 7 % 5 = 2, so x is 420, and being past the first
      // five it sits at y -80.
      engine::Button& button =
          TemplateParts::CaptionButton(bar, "Action_" + std::to_string(i), action.caption, 3,
                                       {static_cast<float>(i % 5) * 210.0f, i < 5 ? 0.0f : -80.0f});
      button.onClick.Add(&screen, action.press);
      screen._ActionBtn[static_cast<std::size_t>(i)] = &button.GetGameObject();
    }
    engine::GameObject& banner =
        TemplateParts::Text(ui, "DestroyMode", MyUtil::GetLocalizeTextWithKey("Inven_DestroyMode_01"), 5,
                            {-300, 230}, {500, 40})
            .GetGameObject();
    banner.SetActive(false);
    screen._DestroyModeSprite = &banner;
    TemplateParts::CaptionButton(ui, "BookBtn", "Inven_Book_01", 3, {480, 320})
        .onClick.Add(&screen, &MyInventoryUI::ShowBookUI);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {500, -300})
        .onClick.Add(&screen, &MyInventoryUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
