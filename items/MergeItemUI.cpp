/*
 * Runs the merge dialog, which turns a number of identical items plus coins into one or more
 * result items. SetItemData loads the recipe and must come first, since the counters, the cost and
 * StartMerge all work from the fields it sets. Taps and holds on the plus and minus buttons change
 * _MergeCount, and ShowCount then derives the need and the cost from it. StartMerge checks the
 * stock, the room and the coins in that order, swaps the items, opens the effect popup, closes the
 * dialog and saves.
 */
#include "items/MergeItemUI.h"

#include <algorithm>
#include <string>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/InventoryData.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "items/MergeEffectUI.h"
#include "items/MyInventoryUI.h"
#include "items/MyItemType.h"
#include "meta/MyQuestCode.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 500;
const engine::Color kRed{1.0f, 0.2f, 0.2f, 1.0f};

// Expects children named "Slot" and "Name" under the panel, as RegisterTemplates builds them; one
// that is not found is skipped.
void FillPanel(engine::GameObject* panel, std::string_view code) {
  if (ItemIcon* icon = ItemIcon::MakeIn(engine::FindChild(panel, "Slot")))
    icon->SetItemIconWithItemCode(MyItemIconType::Sprite, code);
  if (engine::GameObject* name = engine::FindChild(panel, "Name"))
    if (auto* label = name->GetComponent<engine::Label>()) label->SetText(MyUtil::GetItemName(code));
}

}  // namespace

void MergeItemUI::SetItemData(std::shared_ptr<ItemData> ItemData, int UniqueID) {
  _UniqueID = UniqueID;
  std::shared_ptr<InventoryData> entry = MyUtil::GetInventoryDataWithUniqueID(UniqueID);
  // An unknown unique ID counts as zero held, so the count shows in red and StartMerge refuses.
  _CurrentItemCount = entry ? entry->_Count : 0;
  if (engine::Label* label = _CurentItemCountLabel.Get())
    label->SetText(engine::Format::N0(_CurrentItemCount));
  _MergeCount = 1;
  _ItemData = std::move(ItemData);
  const Item_DbRow* row = _ItemData ? TableRegistry::_Item_DB->GetRow(_ItemData->_ItemCode) : nullptr;
  _ItemMergeCost = row ? row->_MergePrice : 0;
  if (_ItemData) FillPanel(_BeforeUI.Get(), _ItemData->_ItemCode);
  _MergeResultItemCode = row ? row->_MergeResult : std::string();
  _NeedItemCount = row ? row->_NeedMergeCount : 0;
  // An item without a row, without a result or with a need below one cannot be merged, so the
  // dialog closes itself. Past this point _NeedItemCount is at least 1.
  if (_MergeResultItemCode.empty() || _NeedItemCount < 1) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "Merge_Err_01");
    engine::Destroy(&GetGameObject());
    return;
  }
  FillPanel(_AfterUI.Get(), _MergeResultItemCode);
  ShowCount();
}

void MergeItemUI::ShowCount() {
  for (const engine::Ref<engine::Label>& ref : _MergeCountLabel)
    if (engine::Label* label = ref.Get()) label->SetText(engine::Format::N0(_MergeCount));
  // Multiplied in 64 bits so a large count cannot wrap. With 3 needed per merge and a count of 4,
  // the need is 12.
  const std::int64_t need = static_cast<std::int64_t>(_NeedItemCount) * _MergeCount;
  if (engine::Label* label = _TotalNeedItemCount.Get()) label->SetText(engine::Format::N0(need));
  // Capped at INT32_MAX instead of wrapping to a negative price. StartMerge charges this stored
  // value, so each change of _MergeCount has to be followed by ShowCount.
  _Cost = static_cast<std::int32_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(_ItemMergeCost) * _MergeCount, INT32_MAX));
  if (engine::Label* label = _CostLabel.Get()) label->SetText(engine::Format::N0(_Cost));
  if (engine::Label* label = _CurentItemCountLabel.Get())
    label->SetColor(_CurrentItemCount < need ? kRed : engine::Color::White());
}

void MergeItemUI::MergeCountPlus() {
  ++_MergeCount;
  // Steps up first, then falls back to what the stock allows. With 10 held and 3 per merge, going
  // from 3 to 4 would need 12, so the count returns to 10 / 3 = 3. With only 2 held the division
  // gives 0 and the floor keeps it at 1.
  if (_NeedItemCount > 0 &&
      static_cast<std::int64_t>(_CurrentItemCount) < static_cast<std::int64_t>(_MergeCount) * _NeedItemCount)
    _MergeCount = std::max(_CurrentItemCount / _NeedItemCount, 1);
  ShowCount();
}

void MergeItemUI::MergeCountMinus() {
  _MergeCount = std::max(_MergeCount - 1, 1);
  ShowCount();
}

void MergeItemUI::TapPlus() {
  // A click that ends a long hold must not add one more step. BtnRelease leaves heldSteps_ as it
  // is, so the click can still tell that the hold has already counted.
  if (heldSteps_ == 0) MergeCountPlus();
}

void MergeItemUI::TapMinus() {
  if (heldSteps_ == 0) MergeCountMinus();
}

void MergeItemUI::BtnPress(engine::GameObject* button) {
  if (!button) return;
  heldSteps_ = 0;
  if (button->Name() == "PlusBtn") {
    // The routine names must match those in BtnRelease, which stops both without knowing which one
    // runs.
    StartRoutine("AutoPlus", AutoPlus());
  } else {
    StartRoutine("AutoMinus", AutoMinus());
  }
}

void MergeItemUI::BtnRelease(engine::GameObject*) {
  StopRoutine("AutoPlus");
  StopRoutine("AutoMinus");
}

engine::Routine MergeItemUI::AutoPlus() {
  co_await engine::WaitSeconds(kHoldDelay);
  // Has no end of its own, even at the limit, where MergeCountPlus keeps giving the same count; it
  // runs until BtnRelease stops it.
  while (true) {
    ++heldSteps_;
    MergeCountPlus();
    co_await engine::WaitSeconds(kHoldStep);
  }
}

engine::Routine MergeItemUI::AutoMinus() {
  co_await engine::WaitSeconds(kHoldDelay);
  while (true) {
    ++heldSteps_;
    MergeCountMinus();
    co_await engine::WaitSeconds(kHoldStep);
  }
}

void MergeItemUI::TouchItemIcon(engine::GameObject* tapped) {
  if (!tapped) return;
  // The result is not owned yet, so its info panel gets freshly made item data; any other panel
  // shows the source item.
  std::shared_ptr<ItemData> shown =
      tapped->Name() == "After" ? MyUtil::MakeNewItemData(_MergeResultItemCode) : _ItemData;
  if (!shown) return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(ItemInfoUI::kPath, MyUtil::GetMainUI());
  if (auto* info = made ? made->GetComponent<ItemInfoUI>() : nullptr) info->SetItemData(shown);
}

bool MergeItemUI::ResultsFit(std::int32_t need) const {
  std::shared_ptr<InventoryData> entry = MyUtil::GetInventoryDataWithUniqueID(_UniqueID);
  // True when the merge uses up the whole source entry, which frees its place for a result.
  const bool sourceGoes = entry && need >= entry->_Count;
  // Each piece of equipment is weighed against the room on its own. With room for 2 and the source
  // used up, 3 merges fit, since 2 + 1 >= 3.
  if (IsEquipment(MyUtil::GetItemTypeWithItemCode(_MergeResultItemCode)))
    return MyUtil::GetInventoryRoom(_MergeResultItemCode) + (sourceGoes ? 1 : 0) >= _MergeCount;
  if (MyUtil::GetItemCountFromInventory(_MergeResultItemCode) > 0 || MyUtil::GetInventoryEmptySlot() > 0)
    return MyUtil::GetInventoryRoom(_MergeResultItemCode) >= _MergeCount;
  // No stack of the result and no free entry: only the used-up source makes room.
  return sourceGoes;
}

void MergeItemUI::StartMerge() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  const std::int64_t need = static_cast<std::int64_t>(_MergeCount) * _NeedItemCount;
  std::shared_ptr<InventoryData> entry = MyUtil::GetInventoryDataWithUniqueID(_UniqueID);
  // The live entry is checked besides the count taken when the dialog was filled, because the
  // inventory may have changed in between.
  if (!entry || _CurrentItemCount < need || entry->_Count < need) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_05");
    return;
  }
  // Refused before anything is taken: results past the stack limit would be lost.
  if (!ResultsFit(static_cast<std::int32_t>(need))) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "EmptyCount_Err_01");
    return;
  }
  // The last step that can refuse; nothing has been taken from the inventory yet, so a failed
  // payment leaves the items untouched.
  if (!owner->SubCoin(_Cost)) return;
  // Removal has to come before the add, because ResultsFit may have counted on the entry that the
  // source gives up.
  owner->RemoveItem(_UniqueID, static_cast<std::int32_t>(need));
  owner->AddItemToInventory(_MergeResultItemCode, _MergeCount);
  // Placed under the main UI so it outlives this dialog, and filled before the Destroy below
  // because it copies the icons out of the dialog's panels.
  engine::GameObject* made =
      SimpleScript::MakeObjectWithParent(MyInventoryUI::kMergeEffectPath, MyUtil::GetMainUI());
  if (auto* effect = made ? made->GetComponent<MergeEffectUI>() : nullptr)
    effect->SetItem(engine::FindChild(_BeforeUI.Get(), "Slot"), engine::FindChild(_AfterUI.Get(), "Slot"),
                    _MergeCount);
  // The quest is told once per merge, so a count of 3 reports three times.
  for (std::int32_t i = 0; i < _MergeCount; ++i) MyUtil::CheckQuestCode(MyQuestCode::Use_Merge_01);
  engine::Destroy(&GetGameObject());
  owner->SaveUserData();
}

void MergeItemUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void MergeItemUI::RegisterTemplates() {
  MergeEffectUI::RegisterTemplates();
  engine::Resources::Register(std::string(MyInventoryUI::kMergePath), [] {
    engine::GameObject& root = TemplateParts::Screen("MergeItemUI", kPanelDepth);
    auto& dialog = root.AddComponent<MergeItemUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {620, 520}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Merge_Title_01"), 2, {0, 220},
                        {400, 40});
    // These names are read again at run time: TouchItemIcon compares against "After", and BtnPress
    // against "PlusBtn".
    for (std::string_view name : {"Before", "After"}) {
      engine::GameObject& panel = engine::GameObject::Create(std::string(name), &ui);
      panel.GetTransform().SetLocalPosition({name == "Before" ? -150.0f : 150.0f, 110, 0});
      engine::GameObject::Create("Slot", &panel);
      TemplateParts::Text(panel, "Name", "", 2, {0, -60}, {260, 30});
      auto& tap = panel.AddComponent<engine::Button>();
      tap.onClick.Add(&dialog, &MergeItemUI::TouchItemIcon, &panel);
      (name == "Before" ? dialog._BeforeUI : dialog._AfterUI) = &panel;
    }
    TemplateParts::Text(ui, "HaveCaption", MyUtil::GetLocalizeTextWithKey("Sell_Have_01"), 2, {-220, 10},
                        {120, 30});
    dialog._CurentItemCountLabel = &TemplateParts::Text(ui, "Have", "", 2, {-130, 10}, {100, 30});
    TemplateParts::Text(ui, "NeedCaption", MyUtil::GetLocalizeTextWithKey("Merge_Need_01"), 2, {40, 10},
                        {120, 30});
    dialog._TotalNeedItemCount = &TemplateParts::Text(ui, "Need", "", 2, {140, 10}, {100, 30});
    // Both labels show _MergeCount, one between the buttons and one by the result, as each merge
    // yields one item.
    dialog._MergeCountLabel.emplace_back(&TemplateParts::Text(ui, "Count", "", 2, {0, -50}, {120, 40}));
    dialog._MergeCountLabel.emplace_back(&TemplateParts::Text(ui, "ResultCount", "", 3, {200, 60}, {80, 30}));
    TemplateParts::Text(ui, "CostCaption", MyUtil::GetLocalizeTextWithKey("Merge_Cost_01"), 2, {-80, -110},
                        {160, 30});
    dialog._CostLabel = &TemplateParts::Text(ui, "Cost", "", 2, {60, -110}, {160, 30});
    auto holdButton = [&](std::string name, std::string_view caption, engine::Vector2 at,
                          void (MergeItemUI::*tap)()) {
      engine::Button& button = TemplateParts::CaptionButton(ui, name, caption, 3, at);
      engine::GameObject* self = &button.GetGameObject();
      // Each button takes part in both paths: press and release drive the repeat, while the click
      // makes the single step.
      button.onPress.Add(&dialog, &MergeItemUI::BtnPress, self);
      button.onRelease.Add(&dialog, &MergeItemUI::BtnRelease, self);
      button.onClick.Add(&dialog, tap);
    };
    holdButton("MinusBtn", "Sell_Minus_01", {-200, -50}, &MergeItemUI::TapMinus);
    holdButton("PlusBtn", "Sell_Plus_01", {200, -50}, &MergeItemUI::TapPlus);
    TemplateParts::CaptionButton(ui, "MergeBtn", "Merge_Btn_01", 3, {0, -190})
        .onClick.Add(&dialog, &MergeItemUI::StartMerge);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {230, 220})
        .onClick.Add(&dialog, &MergeItemUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
