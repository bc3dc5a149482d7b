/*
 * Takes one piece from preview to dismantling. SetUniqueID loads the piece and fills the dialog;
 * on the way ShowStoneSlot works out _StoneCount and _PieceCode, which the info text and
 * DestroyItemStart rely on. DestroyItemStart has MyUtil remove the piece, opens the result screen,
 * checks the quest, saves and closes the dialog. ShowInfoUI hands the item code to the yield table
 * that RegisterTemplates builds into the same dialog.
 */
#include "items/DestroyItemUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/DestroyEffectUI.h"
#include "items/DestroyItemInfoUI.h"
#include "items/ItemIcon.h"
#include "items/MyInventoryUI.h"
#include "meta/MyQuestCode.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 500;

// Does nothing when the "Name" child or its label is missing.
void SetName(engine::GameObject* panel, const std::string& text) {
  if (engine::GameObject* name = engine::FindChild(panel, "Name"))
    if (auto* label = name->GetComponent<engine::Label>()) label->SetText(text);
}

}  // namespace

// Levels count from 1 and the list from 0, so level 3 reads entry 2. With five entries, levels 0
// and 6 both give 0. The test for level < 1 is needed for 0, which would pass the size test and
// then turn -1 into a huge unsigned index.
int DestroyItemUI::PiecesAt(int level) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (!config || level < 1 || static_cast<std::size_t>(level) > config->_Destroy_Get_Piece.size()) return 0;
  return config->_Destroy_Get_Piece[static_cast<std::size_t>(level - 1)];
}

// ShowStoneSlot has to run before the info text is set, because it fills the _PieceCode whose name
// goes into that text. If the id finds no item, _StoneCount becomes 0 and DestroyItemStart
// refuses.
void DestroyItemUI::SetUniqueID(int UniqueID) {
  _UniqueID = UniqueID;
  _ItemData = MyUtil::GetItemDataWithUniqueID(UniqueID);
  ShowItemSlot();
  ShowTalk();
  ShowStoneSlot();
  if (engine::Label* label = _InfoLabel.Get())
    label->SetText(MyUtil::GetLocalizeTextWithKey("Destroy_Info_01", MyUtil::GetItemName(_PieceCode)));
}

void DestroyItemUI::ShowItemSlot() {
  if (!_ItemData) return;
  // The icon goes into the "Slot" child, which DestroyItemStart later hands to the result screen
  // to be copied.
  if (ItemIcon* icon = ItemIcon::MakeIn(engine::FindChild(_SourceItemSlot.Get(), "Slot"))) {
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, _ItemData);
    icon->HideBuffSprite();
  }
  SetName(_SourceItemSlot.Get(), MyUtil::GetItemName(*_ItemData));
}

// Picks one of the keys Destroy_Talk_1 to Destroy_Talk_5; another remark needs its text and a
// higher kTalkCount.
void DestroyItemUI::ShowTalk() {
  if (engine::Label* label = _ItemTalkLabel.Get())
    label->SetText(MyUtil::GetLocalizeTextWithKey(
        "Destroy_Talk_" + std::to_string(engine::Random::RangeInclusive(1, kTalkCount))));
}

// Count and code are both assigned anew on each call, so a missing item or table row leaves 0 or
// an empty code and not the values of an earlier piece.
void DestroyItemUI::ShowStoneSlot() {
  _StoneCount = _ItemData ? PiecesAt(_ItemData->_Level) : 0;
  if (engine::Label* label = _StoneCountLabel.Get()) label->SetText(engine::Format::N0(_StoneCount));
  const Item_DbRow* row = _ItemData ? TableRegistry::_Item_DB->GetRow(_ItemData->_ItemCode) : nullptr;
  _PieceCode = row ? row->_DestroyGetItem : std::string();
  if (_PieceCode.empty()) return;
  if (ItemIcon* icon = ItemIcon::MakeIn(engine::FindChild(_StoneItemSlot.Get(), "Slot")))
    icon->SetItemIconWithItemCode(MyItemIconType::Sprite, _PieceCode);
  SetName(_StoneItemSlot.Get(), MyUtil::GetItemName(_PieceCode));
}

void DestroyItemUI::DestroyItemStart() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner || _StoneCount < 1 || _PieceCode.empty()) {
    // A level without a yield dismantles nothing (the rule would give nothing for it either).
    engine::Log::Warning("DestroyItemUI: entry " + std::to_string(_UniqueID) + " yields nothing; kept");
    return;
  }
  // The count on the dialog is only a preview; the result screen gets the number returned here.
  // Below 1 the dialog stays open, with no result screen, quest check or save.
  const int pieces = MyUtil::DestroyItem(_UniqueID);
  if (pieces < 1) return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(DestroyEffectUI::kPath, MyUtil::GetMainUI());
  // The slot is passed on while this dialog still exists, since SetItemData makes its copy from
  // it.
  if (auto* effect = made ? made->GetComponent<DestroyEffectUI>() : nullptr)
    effect->SetItemData(engine::FindChild(_SourceItemSlot.Get(), "Slot"), _PieceCode, pieces);
  MyUtil::CheckQuestCode(MyQuestCode::Item_Destroy_01);
  // Saved after the dismantle and the quest check, so whatever either changed in the user data is
  // part of this save.
  owner->SaveUserData();
  engine::Destroy(&GetGameObject());
}

// The rows are filled before the panel is activated, so it does not appear with empty or earlier
// content.
void DestroyItemUI::ShowInfoUI() {
  engine::GameObject* panel = _InfoUI.Get();
  if (!panel || !_ItemData) return;
  if (auto* info = panel->GetComponent<DestroyItemInfoUI>()) {
    info->_ItemCode = _ItemData->_ItemCode;
    info->ShowDestroyGetItem();
  }
  panel->SetActive(true);
}

// Closing here leaves the piece as it was, as nothing is taken before DestroyItemStart.
void DestroyItemUI::TouchClose() { engine::Destroy(&GetGameObject()); }

// Registers the result screen as well, so a caller that registers this dialog also provides the
// template DestroyItemStart needs.
void DestroyItemUI::RegisterTemplates() {
  DestroyEffectUI::RegisterTemplates();
  engine::Resources::Register(std::string(MyInventoryUI::kDestroyPath), [] {
    engine::GameObject& root = TemplateParts::Screen("DestroyItemUI", kPanelDepth);
    auto& dialog = root.AddComponent<DestroyItemUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {620, 500}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Destroy_Title_01"), 2, {0, 210},
                        {400, 40});
    // Both panels share one layout, placed at x -150 and 150. The names "Slot" and "Name" are
    // looked up again by ShowItemSlot, ShowStoneSlot and SetName, so they must stay in step.
    for (std::string_view name : {"Source", "Stone"}) {
      engine::GameObject& panel = engine::GameObject::Create(std::string(name), &ui);
      panel.GetTransform().SetLocalPosition({name == "Source" ? -150.0f : 150.0f, 100, 0});
      engine::GameObject::Create("Slot", &panel);
      TemplateParts::Text(panel, "Name", "", 2, {0, -60}, {260, 30});
      (name == "Source" ? dialog._SourceItemSlot : dialog._StoneItemSlot) = &panel;
    }
    dialog._StoneCountLabel = &TemplateParts::Text(ui, "StoneCount", "", 3, {200, 60}, {80, 30});
    dialog._ItemTalkLabel = &TemplateParts::Text(ui, "Talk", "", 2, {0, -10}, {560, 40});
    dialog._InfoLabel = &TemplateParts::Text(ui, "Info", "", 2, {0, -60}, {560, 40});
    TemplateParts::CaptionButton(ui, "DestroyBtn", "Destroy_Btn_01", 3, {-150, -170})
        .onClick.Add(&dialog, &DestroyItemUI::DestroyItemStart);
    TemplateParts::CaptionButton(ui, "InfoBtn", "Destroy_Table_01", 3, {150, -170})
        .onClick.Add(&dialog, &DestroyItemUI::ShowInfoUI);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {230, 210})
        .onClick.Add(&dialog, &DestroyItemUI::TouchClose);
    // Depth 10 keeps the table apart from the dialog's own widgets, which use 1 to 3; the table
    // itself takes 10 to 12.
    dialog._InfoUI = &DestroyItemInfoUI::Build(ui, 10).GetGameObject();
    return &root;
  });
}

}  // namespace qv
