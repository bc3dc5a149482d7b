/*
 * Runs the evolution dialog from the chosen piece to its replacement. SetUniqueID is the entry: it
 * finds the piece and its table row, then fills the fields and views that StartEvolution later
 * relies on. StartEvolution checks the materials, draws and makes the result, takes the payment
 * and lets MakeNewItem swap the pieces; the data is saved before StartEffect plays. UI_A holds the
 * views before the evolution and UI_B those after it, while _ResultItemData carries the new piece
 * from the draw to ShowItemInfo.
 */
#include "items/EvolutionDetailUI.h"

#include <map>
#include <vector>

#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/EquipmentListUI.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "items/ItemReaders.h"
#include "tables/Evolution_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kDialogDepth = 560;
constexpr std::string_view kWho = "EvolutionDetailUI";

engine::Label* LabelOf(engine::GameObject* object) {
  return object ? object->GetComponent<engine::Label>() : nullptr;
}

// An empty code is not looked up. Null means no evolution to the callers, which test it before
// they read a column.
const Evolution_DbRow* Row(const std::string& code) {
  return code.empty() ? nullptr : TableRegistry::_Evolution_DB->FindRow(code);
}

// A crystal a smaller result cannot hold goes back by code; the mailbox keeps it when the
// inventory has no room, so no crystal is lost.
void ReturnCrystal(UserMgr& owner, const std::string& code) {
  if (MyUtil::GetInventoryRoom(code) >= 1 && owner.AddItemToInventory(code, 1)) return;
  engine::Log::Warning(std::string(kWho) + ": no room for " + code + "; it goes to the mailbox");
  owner.AddItemToMessage(code, 1);
}

}  // namespace

void EvolutionDetailUI::Start() {
  engine::SetShown(_UI_A.Get(), true);
  engine::SetShown(_UI_B.Get(), false);
}

// SetEvolutionCode must come first: when it fails it has already closed this dialog, so nothing
// more is filled in. SetNeedItem must run before ShowNeedItemList, which reads the codes and
// counts it stores.
void EvolutionDetailUI::SetUniqueID(int UniqueID) {
  _UniqueID = UniqueID;
  _ItemData = MyUtil::GetItemDataWithUniqueID(UniqueID);
  if (!SetEvolutionCode()) return;
  ShowSelectItem();
  SetNeedItem();
  ShowNeedItemList();
  ShowCoinCost();
}

// A missing piece gives an empty code, for which Row returns null, so it ends in the same alert
// and the same return to the picker as a piece with no row.
bool EvolutionDetailUI::SetEvolutionCode() {
  _EvolutionCode = _ItemData ? MyUtil::GetEvolutionCode(*_ItemData) : std::string();
  if (Row(_EvolutionCode)) return true;
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "No_Evol_03");
  DestroyUI();
  return false;
}

void EvolutionDetailUI::ShowSelectItem() {
  ItemIcon* icon = ItemIcon::MakeIn(_SelectItemPos.Get());
  if (icon == nullptr) return;
  icon->SetItemIconWithItemData(MyItemIconType::Sprite, _ItemData);
  icon->HideBuffSprite();
  icon->HideAdditivePassiveIcon();
  icon->HideUnique();
  icon->HideEnchantCount();
}

// The row's materials are copied into fields, and StartEvolution charges from those same fields,
// so what is shown and what is taken agree.
void EvolutionDetailUI::SetNeedItem() {
  const Evolution_DbRow* row = Row(_EvolutionCode);
  if (row == nullptr) return;
  _NeedItemCode_A = row->_Need_Item_A_Code;
  _NeedItemCount_A = row->_Need_Item_A_Count;
  _NeedItemCode_B = row->_Need_Item_B_Code;
  _NeedItemCount_B = row->_Need_Item_B_Count;
}

void EvolutionDetailUI::ShowNeedItemList() {
  ShowNeedItemSlot(_NeedItemCode_A, _NeedItemCount_A, engine::FindChild(_NeedItem.Get(), "A"));
  ShowNeedItemSlot(_NeedItemCode_B, _NeedItemCount_B, engine::FindChild(_NeedItem.Get(), "B"));
}

void EvolutionDetailUI::ShowNeedItemSlot(std::string_view ItemCode, int NeedCount, engine::GameObject* view) {
  if (view == nullptr) return;
  if (ItemIcon* icon = ItemIcon::MakeIn(engine::FindChild(view, "Pos")))
    icon->SetItemIconWithItemCode(MyItemIconType::Sprite, ItemCode);
  if (engine::Label* name = LabelOf(engine::FindChild(view, "Name")))
    name->SetText(MyUtil::GetItemName(ItemCode));
  if (engine::Label* value = LabelOf(engine::FindChild(view, "Value"))) {
    // Holding 3 of 5 reads "(3/5)" in red; holding exactly 5 keeps the label's own colour, just as
    // StartEvolution accepts an equal count.
    const int held = MyUtil::GetItemCountFromInventory(ItemCode);
    value->SetText("(" + engine::Format::N0(held) + "/" + engine::Format::N0(NeedCount) + ")");
    if (held < NeedCount) value->SetColor(engine::Color(1, 0, 0, 1));
  }
}

// Serves both the cost label and the charge in StartEvolution, so the two agree; without a row it
// is 0.
int EvolutionDetailUI::CoinCost() const {
  const Evolution_DbRow* row = Row(_EvolutionCode);
  return row ? row->_Coin_Cost : 0;
}

void EvolutionDetailUI::ShowCoinCost() {
  if (engine::Label* label = _CoinCostLabel.Get()) label->SetText(engine::Format::N0(CoinCost()));
}

// The piece is looked up again by its ID, since it may have left the inventory after the dialog
// opened. The coins are the last step that can refuse, and the materials go only after them.
void EvolutionDetailUI::StartEvolution() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (_started || owner == nullptr || !Row(_EvolutionCode)) return;
  const std::shared_ptr<ItemData> piece = MyUtil::GetItemDataWithUniqueID(_UniqueID);
  if (!piece) {
    engine::Log::Warning(std::string(kWho) + ": the piece " + std::to_string(_UniqueID) + " is gone");
    return;
  }
  // One code may be both materials: what is needed of it adds up.
  std::map<std::string, long long> need;
  // With A and B the same code at 3 and 2, the entry becomes 5, so holding 4 is refused although 4
  // would cover either material alone.
  need[_NeedItemCode_A] += _NeedItemCount_A;
  need[_NeedItemCode_B] += _NeedItemCount_B;
  for (const auto& [code, count] : need) {
    if (MyUtil::GetItemCountFromInventory(code) < count) {
      MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Evol_02");
      return;
    }
  }
  // Drawn and made before anything is paid: an empty pool or a bad code costs nothing.
  const std::vector<std::string> drawn = MyUtil::RunMyGacha(ItemReaders::EvolutionPool(_EvolutionCode), 1);
  // The level range is cut to hundredths, not rounded: 0.657 becomes 65.7, then 65, then 0.65.
  // That point is what the new piece is made with.
  const float point =
      static_cast<float>(static_cast<int>(MyUtil::GetLevelRangeWithItemData(*piece) * 100.0f)) * 0.01f;
  _ResultItemData = drawn.empty() ? nullptr : MyUtil::MakeNewItemData(drawn[0], point);
  if (!_ResultItemData) {
    engine::Log::Error(std::string(kWho) + ": nothing to evolve " + _EvolutionCode + " into");
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Evol_03");
    return;
  }
  // A refusal leaves _started false and the materials and piece in place, so a later touch repeats
  // the checks and draws again.
  if (!owner->SubCoin(CoinCost())) return;
  _started = true;
  if (_NeedItemCount_A > 0) owner->RemoveItem(_NeedItemCode_A, _NeedItemCount_A);
  if (_NeedItemCount_B > 0) owner->RemoveItem(_NeedItemCode_B, _NeedItemCount_B);
  MakeNewItem(drawn[0]);
  MyUtil::ReloadCharStat();
  owner->SaveUserData();
  RestartRoutine("StartEffect", StartEffect());
}

// Expects _ResultItemData to be made already; resultCode serves only the log line. The old slots
// are cloned before their piece is removed, and the result goes in before the leftover crystals,
// so it has first claim on the room.
void EvolutionDetailUI::MakeNewItem(const std::string& resultCode) {
  UserMgr& owner = *UserMgr::Singleton;
  const std::shared_ptr<ItemData> old = MyUtil::GetItemDataWithUniqueID(_UniqueID);
  std::vector<AdditivePassive> copies;
  if (old)
    for (const AdditivePassive& slot : old->_AdditivePassive) copies.push_back(slot.Clone());
  owner.RemoveItem(_UniqueID);
  std::vector<std::string> leftOver;
  // Slots match by index. With three old slots and two new ones, two are copied and the third goes
  // back if it holds a crystal; with one old and two new, the second keeps what MakeNewItemData
  // gave it.
  for (std::size_t i = 0; i < copies.size(); ++i) {
    if (i < _ResultItemData->_AdditivePassive.size()) _ResultItemData->_AdditivePassive[i] = copies[i];
    else if (!copies[i]._ItemCode.empty()) leftOver.push_back(copies[i]._ItemCode);
  }
  if (!owner.AddItemToInventory(_ResultItemData, 1)) {
    engine::Log::Warning(std::string(kWho) + ": no room for " + resultCode + "; it goes to the mailbox");
    owner.AddItemToMessage(_ResultItemData, 1);
  }
  for (const std::string& code : leftOver) ReturnCrystal(owner, code);

  // The result view is filled while UI_B is still hidden, so it is ready when StartEffect shows
  // it.
  if (engine::GameObject* pos = _ResultItemPos.Get()) {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(ItemIcon::kPath, pos);
    if (auto* icon = made ? made->GetComponent<ItemIcon>() : nullptr) {
      icon->SetItemIconWithItemData(MyItemIconType::Sprite, _ResultItemData);
      icon->HideBuffSprite();
      icon->HideAdditivePassiveIcon();
      icon->HideUnique();
    }
    if (engine::Label* name = LabelOf(engine::FindChild(pos, "Name")))
      name->SetText(MyUtil::GetItemName(*_ResultItemData));
  }
}

// Hiding UI_A also takes away the start and close buttons, its children. The info button needs its
// own call because it starts inactive inside UI_B; showing the parent alone would leave it hidden.
engine::Routine EvolutionDetailUI::StartEffect() {
  engine::SetShown(_UI_A.Get(), false);
  if (engine::Animator* pot = _PotAni.Get()) pot->SetEnabled(true);
  co_await engine::WaitSeconds(kPotSeconds);
  engine::SetShown(_ItemInfoBtn.Get(), true);
  engine::SetShown(_UI_B.Get(), true);
}

void EvolutionDetailUI::ShowItemInfo() {
  if (!_ResultItemData || !ScreenCheck::TemplateReady(ItemInfoUI::kPath, kWho)) return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(ItemInfoUI::kPath, MyUtil::GetMainUI());
  if (auto* info = made ? made->GetComponent<ItemInfoUI>() : nullptr) info->SetItemData(_ResultItemData);
}

// The way back to the picker, used by the close button and for a piece that cannot evolve. If the
// picker's template is not ready, this dialog still goes.
void EvolutionDetailUI::DestroyUI() {
  if (ScreenCheck::TemplateReady(kPickerPath, kWho))
    SimpleScript::MakeObjectWithParent(kPickerPath, MyUtil::GetMainUI());
  engine::Destroy(&GetGameObject());
}

// Closes without opening the picker again, unlike DestroyUI.
void EvolutionDetailUI::Done() { engine::Destroy(&GetGameObject()); }

// The child names matter: the material views are found by "A", "B", "Pos", "Name" and "Value", and
// MakeNewItem looks for "Name" under the result's holder.
void EvolutionDetailUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPickerPath), [] {
    return &EquipmentListUI::BuildPicker("EvolutionUI", EquipmentListUI::kEvolution, 500);
  });
  engine::Resources::Register(std::string(EquipmentListUI::kEvolutionDetailPath), [] {
    engine::GameObject& root = TemplateParts::Screen("EvolutionDetailUI", kDialogDepth);
    auto& dialog = root.AddComponent<EvolutionDetailUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {760, 620}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Evolution_Title_01"), 2, {0, 280},
                        {400, 50});

    // The pot hangs under "UI" rather than under UI_A or UI_B, so it stays in view when the two
    // are exchanged.
    engine::GameObject& pot = engine::GameObject::Create("Pot", &ui);
    pot.GetTransform().SetLocalPosition({0, 150, 0});
    auto& ani = pot.AddComponent<engine::Animator>();
    ani.AddState("Evolution", 1.0f, true);
    ani.SetDefaultState("Evolution");
    ani.SetEnabled(false);
    dialog._PotAni = &ani;
    TemplateParts::Picture(pot, "Sprite", "BlackSmith_Pot", 2, {160, 160});

    // Before: the piece, the two materials, the cost and the start button.
    engine::GameObject& before = engine::GameObject::Create("UI_A", &ui);
    dialog._UI_A = &before;
    engine::GameObject& select = engine::GameObject::Create("SelectItemPos", &before);
    select.GetTransform().SetLocalPosition({-250, 150, 0});
    dialog._SelectItemPos = &select;
    engine::GameObject& needs = engine::GameObject::Create("NeedItem", &before);
    dialog._NeedItem = &needs;
    for (std::string_view name : {"A", "B"}) {
      engine::GameObject& view = engine::GameObject::Create(std::string(name), &needs);
      view.GetTransform().SetLocalPosition({name == "A" ? -150.0f : 150.0f, -20, 0});
      engine::GameObject::Create("Pos", &view);
      TemplateParts::Text(view, "Name", "", 3, {0, -65}, {260, 30});
      TemplateParts::Text(view, "Value", "", 3, {0, -100}, {200, 30});
    }
    TemplateParts::Text(before, "CoinCaption", MyUtil::GetLocalizeTextWithKey("Top_Coin_01"), 3, {-80, -170},
                        {120, 36});
    dialog._CoinCostLabel = &TemplateParts::Text(before, "CoinCost", "", 3, {60, -170}, {180, 36});
    TemplateParts::CaptionButton(before, "StartBtn", "Evolution_Start_01", 4, {-150, -260})
        .onClick.Add(&dialog, &EvolutionDetailUI::StartEvolution);
    TemplateParts::CaptionButton(before, "CloseBtn", "Item_Close_01", 4, {150, -260})
        .onClick.Add(&dialog, &EvolutionDetailUI::DestroyUI);

    // After: the result with its name, its information and the done button.
    engine::GameObject& after = engine::GameObject::Create("UI_B", &ui);
    dialog._UI_B = &after;
    TemplateParts::Text(after, "Done", MyUtil::GetLocalizeTextWithKey("Evolution_Done_01"), 3, {0, 230},
                        {400, 40});
    engine::GameObject& result = engine::GameObject::Create("ResultItemPos", &after);
    result.GetTransform().SetLocalPosition({0, -20, 0});
    TemplateParts::Text(result, "Name", "", 3, {0, -70}, {320, 36});
    dialog._ResultItemPos = &result;
    engine::Button& info =
        TemplateParts::CaptionButton(after, "ItemInfoBtn", "Evolution_Info_01", 4, {-150, -260});
    info.onClick.Add(&dialog, &EvolutionDetailUI::ShowItemInfo);
    info.GetGameObject().SetActive(false);
    dialog._ItemInfoBtn = &info.GetGameObject();
    TemplateParts::CaptionButton(after, "DoneBtn", "Evolution_Ok_01", 4, {150, -260})
        .onClick.Add(&dialog, &EvolutionDetailUI::Done);
    after.SetActive(false);
    return &root;
  });
}

}  // namespace qv
