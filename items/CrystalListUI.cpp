/*
 * Lets the player pick a held crystal, shows what fitting it costs, and on start takes the coins
 * and opens the result screen. SetUniqueID has to be called after creation, as it stores the piece
 * and slot that the icon, the slot marker and the payment step read. TouchItem then fills
 * _SelectItemData and, through ShowCost, _Cost; TouchStartBtn works from these two.
 * RegisterTemplates supplies the builder that creates the widgets and connects the buttons to
 * these handlers.
 */
#include "items/CrystalListUI.h"

#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/EquipmentListUI.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/ItemSlotList.h"
#include "items/MyItemType.h"
#include "items/ReforgeEventUI.h"
#include "items/ReforgetSelectItemUI.h"
#include "tables/Crystal_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kScreenDepth = 580;
constexpr float kOffAlpha = 0.2f;

}  // namespace

// The detail sheet is made once and kept hidden; TouchItem refills and shows this same object.
// When the panel has no "Pos" child, the sheet hangs directly on the panel.
void CrystalListUI::Awake() {
  if (engine::GameObject* detail = _DetailUI.Get()) {
    engine::GameObject* pos = engine::FindChild(detail, "Pos");
    _ItemDetailInfo = SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, pos ? pos : detail);
    engine::SetShown(_ItemDetailInfo.Get(), false);
  }
  ShowRandomText();
}

// Both bounds are included, so with kTextCount at 5 the key ends in a number from 1 to 5. A
// further text needs its key and a higher kTextCount together.
void CrystalListUI::ShowRandomText() {
  if (engine::Label* label = _TextLabel.Get())
    label->SetText(MyUtil::GetLocalizeTextWithKey(
        "Reforge_Item_Text_" + std::to_string(engine::Random::RangeInclusive(1, kTextCount))));
}

// Both fields are stored before the Show calls, because ShowItemIcon looks the piece up by
// _UniqueID and ShowHereObj picks its marker by _AdditivePassiveIndex.
void CrystalListUI::SetUniqueID(int UniqueID, int AdditivePassiveIndex) {
  _UniqueID = UniqueID;
  _AdditivePassiveIndex = AdditivePassiveIndex;
  ShowMagicStoneList();
  ShowItemIcon();
  ShowHereObj();
}

// Gives Fill a filter that accepts crystals and a callback that prepares a slot for its item, then
// sorts what was filled. TouchStartBtn calls this again when a fitting is refused, so the list
// matches the inventory once more.
void CrystalListUI::ShowMagicStoneList() {
  const bool any = ItemSlotList::Fill(
      _ItemList.Get(), _ShadowList.Get(),
      [](const ItemData& item) { return item._ItemType == MyItemType::Crystal; },
      [this](engine::GameObject& slot, const ItemData& item) {
        // A crystal without a crystal row has nothing to give a slot: shown, but not choosable.
        const bool fits = TableRegistry::_Crystal_DB->FindRow(item._ItemCode) != nullptr;
        if (!fits)
          if (auto* icon = slot.GetComponentInChildren<ItemIcon>()) icon->HalfHide();
        if (auto* button = slot.GetComponent<engine::Button>()) {
          // The slot itself is bound to the click, so TouchItem knows which one was pressed and
          // reads the crystal from that slot's icon.
          if (fits) button->onClick.Add(this, &CrystalListUI::TouchItem, &slot);
          else button->SetIsEnabled(false);
        }
      });
  ItemSortUniquePoint();
  if (any) engine::SetShown(_NoItemInfo.Get(), false);
}

void CrystalListUI::ItemSortUniquePoint() { ItemSlotList::SortAndLayOut(_ItemList.Get(), _ShadowList.Get()); }

void CrystalListUI::ShowItemIcon() {
  const std::shared_ptr<ItemData> piece = MyUtil::GetItemDataWithUniqueID(_UniqueID);
  // An id that finds no piece leaves the icon and the name as they are.
  if (!piece) return;
  if (ItemIcon* icon = ItemIcon::MakeIn(_ItemPos.Get())) {
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, piece);
    icon->HideBuffSprite();
    icon->HideUnique();
  }
  if (engine::Label* name = _ItemName.Get()) name->SetText(MyUtil::GetItemName(*piece));
}

// All markers are switched off before one is switched on, so a second call with another index does
// not leave two showing.
void CrystalListUI::ShowHereObj() {
  if (engine::GameObject* here = _HereObj.Get()) {
    for (engine::Transform* child : here->GetTransform().Children()) child->GetGameObject().SetActive(false);
    engine::SetShown(engine::FindChild(here, std::to_string(_AdditivePassiveIndex)), true);
  }
}

// A slot without an icon, or an icon without data, is ignored, and the earlier choice stays in
// force. Otherwise selection, detail sheet and cost change together, so the price charged later
// belongs to the crystal on display.
void CrystalListUI::TouchItem(engine::GameObject* slot) {
  auto* icon = slot ? slot->GetComponentInChildren<ItemIcon>() : nullptr;
  if (icon == nullptr || !icon->_ItemData) return;
  ItemSlotList::Select(_SelectItemSprite.Get(), *slot);
  engine::SetShown(_InfoLabel.Get(), false);
  // The shared pointer keeps the crystal's data alive even if the slot it came from is rebuilt.
  _SelectItemData = icon->_ItemData;
  if (engine::GameObject* sheet = _ItemDetailInfo.Get()) {
    if (auto* info = sheet->GetComponent<ItemDetailInfo>()) info->SetItemData(_SelectItemData);
    sheet->SetActive(true);
  }
  if (engine::Button* start = _StartBtn.Get()) {
    start->SetIsEnabled(true);
    if (auto* face = start->GetGameObject().GetComponent<engine::Sprite>()) face->SetAlpha(1.0f);
  }
  ShowCost(_SelectItemData->_ItemCode);
}

// Stores the price as well as showing it, since TouchStartBtn charges _Cost and not the label. A
// code without a row costs 0, but ShowMagicStoneList connects no click for such a crystal.
void CrystalListUI::ShowCost(std::string_view ItemCode) {
  const Crystal_DbRow* row = TableRegistry::_Crystal_DB->FindRow(ItemCode);
  _Cost = row ? row->_Equip_Cost : 0;
  if (engine::Label* label = _CostLabel.Get()) label->SetText(engine::Format::N0(_Cost));
}

// The order is check, pay, open. A press with no crystal chosen, or while an earlier result screen
// lives, does nothing. A refused fitting costs no coins, and a failed SubCoin ends the call before
// a result screen is made.
void CrystalListUI::TouchStartBtn() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || !_SelectItemData || _OpenResult.Get() != nullptr) return;
  // Paid only for a fitting that can happen now: the crystal still held, the slot still there.
  if (!ReforgeEventUI::CanFit(_UniqueID, _SelectItemData.get(), _AdditivePassiveIndex)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Reforge_Err_2");
    ShowMagicStoneList();
    return;
  }
  if (!owner->SubCoin(_Cost)) return;
  // The result becomes a sibling of this screen and not its child; a screen without a parent uses
  // the main UI instead.
  engine::GameObject* parent = GetGameObject().GetTransform().Parent()
                                   ? &GetGameObject().GetTransform().Parent()->GetGameObject()
                                   : MyUtil::GetMainUI();
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(kEventPath, parent);
  // Recorded right after creation, so a second press meets the test at the top and does not charge
  // the cost again.
  _OpenResult = made;
  MyUtil::AddAchievementValue("Achievement_09");
  if (auto* result = made ? made->GetComponent<ReforgeEventUI>() : nullptr)
    result->SetUniqueIDWithCrystalItemCode(_UniqueID, _SelectItemData, _AdditivePassiveIndex);
}

void CrystalListUI::DestroyUI() { engine::Destroy(&GetGameObject()); }

// Registers a builder under the path that ReforgetSelectItemUI declares for this screen. The
// builder leaves the item name, the icon holder and the list without content; SetUniqueID fills
// them for a particular piece.
void CrystalListUI::RegisterTemplates() {
  engine::Resources::Register(std::string(ReforgetSelectItemUI::kCrystalListPath), [] {
    engine::GameObject& root = TemplateParts::Screen("CrystalListUI", kScreenDepth);
    auto& screen = root.AddComponent<CrystalListUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {1000, 660}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Reforge_Crystal_Title_01"), 2, {0, 290},
                        {500, 50});
    screen._TextLabel = &TemplateParts::Text(ui, "Text", "", 3, {0, 245}, {800, 40});

    const ItemSlotList::Parts list = ItemSlotList::Build(ui, {-260, 0}, kScreenDepth + 1, 4);
    screen._ShadowList = list.shadows;
    screen._ItemList = list.items;
    screen._SelectItemSprite = list.frame;
    screen._NoItemInfo =
        &TemplateParts::Text(ui, "NoItemInfo", MyUtil::GetLocalizeTextWithKey("Synthesis_NoItem_01"), 3,
                             {-260, 60}, {380, 60})
             .GetGameObject();

    engine::GameObject& pos = engine::GameObject::Create("ItemPos", &ui);
    pos.GetTransform().SetLocalPosition({160, 170, 0});
    screen._ItemPos = &pos;
    screen._ItemName = &TemplateParts::Text(ui, "ItemName", "", 3, {330, 170}, {260, 40});
    engine::GameObject& here = engine::GameObject::Create("HereObj", &ui);
    // Children are named from 0 to match _AdditivePassiveIndex, while the number in the text
    // counts from 1: index 1 finds child "1", whose text is given the number 2.
    for (int i = 0; i < 2; ++i) {
      const std::string text = MyUtil::GetLocalizeTextWithKey("Reforge_Slot_Here_01", std::to_string(i + 1));
      TemplateParts::Text(here, std::to_string(i), text, 3, {330, 120}, {260, 36})
          .GetGameObject()
          .SetActive(false);
    }
    screen._HereObj = &here;

    engine::GameObject& detail = engine::GameObject::Create("DetailUI", &ui);
    detail.GetTransform().SetLocalPosition(engine::Vector2{250, -40});
    // Awake finds this child by its name, so the two must change together.
    engine::GameObject::Create("Pos", &detail);
    screen._DetailUI = &detail;
    screen._InfoLabel =
        &TemplateParts::Text(ui, "InfoLabel", MyUtil::GetLocalizeTextWithKey("Reforge_Crystal_Info_01"), 3,
                             {250, -40}, {360, 60})
             .GetGameObject();
    TemplateParts::Text(ui, "CostCaption", MyUtil::GetLocalizeTextWithKey("Top_Coin_01"), 3, {160, -200},
                        {120, 36});
    screen._CostLabel = &TemplateParts::Text(ui, "Cost", "0", 3, {300, -200}, {180, 36});
    engine::Button& start = TemplateParts::CaptionButton(ui, "StartBtn", "Reforge_Start_01", 4, {150, -270});
    start.onClick.Add(&screen, &CrystalListUI::TouchStartBtn);
    // Disabled and faded until TouchItem accepts a crystal and undoes both, so a start without a
    // choice is not offered.
    start.SetIsEnabled(false);
    if (auto* face = start.GetGameObject().GetComponent<engine::Sprite>()) face->SetAlpha(kOffAlpha);
    screen._StartBtn = &start;
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 4, {380, -270})
        .onClick.Add(&screen, &CrystalListUI::DestroyUI);
    return &root;
  });
}

}  // namespace qv
