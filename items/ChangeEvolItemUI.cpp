/*
 * Runs a two-way trade between two materials. Four config numbers drive both the labels and the
 * exchange: units of the chosen material given, units of the other received, fee items, and coins.
 * Awake creates the icons, Start draws the state before a choice, and TouchItem sets the chosen
 * and result codes that the Show methods and TouchChangeBtn then read. TouchChangeBtn checks the
 * inventory again itself and does not rely on what the labels showed.
 */
#include "items/ChangeEvolItemUI.h"

#include <memory>
#include <vector>

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UIDestroyScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "items/EquipmentListUI.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "items/ItemSlotList.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr int kDialogDepth = 520;
constexpr float kOffAlpha = 0.2f;
constexpr std::string_view kWho = "ChangeEvolItemUI";

// Returns a copy, empty when there is no config row. The labels then read zeros through Cost,
// while TouchChangeBtn refuses to trade.
std::vector<int> Costs() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return config ? config->_Change_Evol_Item_Cost : std::vector<int>{};
}

// "(held/needed)", marked in the given colour when short.
std::string CountText(int held, int needed, std::string_view shortMark) {
  const std::string text = "(" + engine::Format::N0(held) + "/" + engine::Format::N0(needed) + ")";
  // Holding exactly the needed number is enough: 3 of 10 gives the mark followed by "(3/10)",
  // while 10 of 10 gives plain "(10/10)".
  return held < needed ? std::string(shortMark) + text : text;
}

}  // namespace

int ChangeEvolItemUI::Cost(std::size_t i) {
  const std::vector<int> costs = Costs();
  // An index past the end gives 0, so the display methods can ask for any entry without checking
  // the list's length first.
  return i < costs.size() ? costs[i] : 0;
}

void ChangeEvolItemUI::Awake() {
  // The three trade icons are made in their holders; the chosen material's shows once chosen.
  engine::GameObject* self = &GetGameObject();
  // This path and the two below must match the child names given in RegisterTemplates; renaming a
  // child there breaks the search here.
  _ItemA_ItemIcon = ItemIcon::MakeIn(engine::FindChild(self, "UI/Trade/ItemA/Icon"));
  if (ItemIcon* icon = _ItemA_ItemIcon.Get()) icon->GetGameObject().SetActive(false);
  _ItemB_ItemIcon = ItemIcon::MakeIn(engine::FindChild(self, "UI/Trade/ItemB/Icon"));
  _ResultItem_ItemIcon = ItemIcon::MakeIn(engine::FindChild(self, "UI/Trade/Result/Icon"));
  if (engine::GameObject* detail = _DetailUI.Get()) {
    engine::GameObject* pos = engine::FindChild(detail, "Pos");
    // The sheet hangs under "Pos", or directly under the detail panel if that child is missing,
    // and stays hidden until TouchItem has an item to show.
    engine::GameObject* sheet = SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, pos ? pos : detail);
    _IDI = sheet ? sheet->GetComponent<ItemDetailInfo>() : nullptr;
    engine::SetShown(sheet, false);
  }
}

void ChangeEvolItemUI::Start() {
  engine::SetShown(_Talk_A.Get(), true);
  engine::SetShown(_Talk_B.Get(), false);
  ShowItemList();
  ShowItemB();
  ShowCoinCost();
}

void ChangeEvolItemUI::ShowItemList() {
  // Runs at Start and again after a trade. The filter admits just the two tradeable materials, and
  // each slot's button passes its own slot to TouchItem, so one handler serves the whole list. The
  // result decides whether the "no item" text appears.
  const bool any = ItemSlotList::Fill(
      _ItemList.Get(), _ShadowList.Get(),
      [](const ItemData& item) { return item._ItemCode == kMaterialA || item._ItemCode == kMaterialB; },
      [this](engine::GameObject& slot, const ItemData&) {
        if (auto* button = slot.GetComponent<engine::Button>())
          button->onClick.Add(this, &ChangeEvolItemUI::TouchItem, &slot);
      });
  ItemSlotList::LayOut(_ItemList.Get(), _ShadowList.Get());
  engine::SetShown(_NoItemInfo.Get(), !any);
}

void ChangeEvolItemUI::ShowItemB() {
  if (ItemIcon* icon = _ItemB_ItemIcon.Get())
    icon->SetItemIconWithItemCode(MyItemIconType::Sprite, _ItemBCode);
  if (engine::Label* label = _ItemB_NameLabel.Get()) label->SetText(MyUtil::GetItemName(_ItemBCode));
  ShowCost();
}

void ChangeEvolItemUI::ShowCoinCost() {
  if (engine::Label* label = _CoinLabel.Get()) label->SetText(engine::Format::N0(Cost(3)));
}

void ChangeEvolItemUI::TouchItem(engine::GameObject* slot) {
  auto* icon = slot ? slot->GetComponentInChildren<ItemIcon>() : nullptr;
  if (icon == nullptr) return;
  // The item is looked up again by its unique ID. If it can't be found, the method ends before any
  // state changes and the earlier choice stays in place.
  const std::shared_ptr<ItemData> chosen = MyUtil::GetItemDataWithUniqueID(icon->_UniqueID);
  if (!chosen) return;
  _SelectUniqueID = icon->_UniqueID;
  ItemSlotList::Select(_SelectItemSprite.Get(), *slot);
  if (engine::Button* button = _ChangeBtn.Get()) {
    button->SetIsEnabled(true);
    if (auto* face = button->GetGameObject().GetComponent<engine::Sprite>()) face->SetAlpha(1.0f);
  }
  if (ItemDetailInfo* sheet = _IDI.Get()) {
    sheet->GetGameObject().SetActive(true);
    sheet->SetItemData(icon->_ItemData);
  }
  engine::SetShown(_InfoLabel.Get(), false);
  _EquipItemCode = chosen->_ItemCode;
  // The trade runs both ways: choosing Item_000060 gives Item_000061 and the reverse. The list
  // filter lets in no third code, so "not A" means B here. Both codes must be set before the two
  // Show calls below, which read them.
  _ResultItemCode = std::string(_EquipItemCode == kMaterialA ? kMaterialB : kMaterialA);
  ShowEquipItem();
  ShowResultItem();
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("Equip_Item_01");
}

void ChangeEvolItemUI::ShowEquipItem() {
  if (ItemIcon* icon = _ItemA_ItemIcon.Get()) {
    icon->GetGameObject().SetActive(true);
    icon->SetItemIconWithItemCode(MyItemIconType::Sprite, _EquipItemCode);
  }
  if (engine::Label* label = _ItemA_NameLabel.Get()) label->SetText(MyUtil::GetItemName(_EquipItemCode));
  ShowCost();
  if (engine::GameObject* effect = _EquipEffectObj.Get()) {
    // The effect is moved to the icon's world position, then switched off and on, so it starts
    // afresh even if an earlier choice left it active.
    if (ItemIcon* icon = _ItemA_ItemIcon.Get())
      effect->GetTransform().SetPosition(icon->GetGameObject().GetTransform().Position());
    effect->SetActive(false);
    effect->SetActive(true);
  }
}

void ChangeEvolItemUI::ShowResultItem() {
  engine::SetShown(_Talk_A.Get(), false);
  if (engine::GameObject* talk = _Talk_B.Get()) {
    // Switching the line off and on and rewinding its tween makes it pop again on each choice,
    // growing from 0.8 scale as set in RegisterTemplates.
    talk->SetActive(false);
    talk->SetActive(true);
    if (auto* tween = talk->GetComponent<engine::TweenScale>()) {
      tween->ResetToBeginning();
      tween->PlayForward();
    }
  }
  if (ItemIcon* icon = _ResultItem_ItemIcon.Get())
    icon->SetItemIconWithItemCode(MyItemIconType::SpriteWithCount, _ResultItemCode, Cost(1));
}

void ChangeEvolItemUI::ShowCost() {
  // Before a choice there is no code to count, so the held number is 0 and the label shows, for
  // example, a marked "(0/10)" for a cost of 10.
  const int heldA = _EquipItemCode.empty() ? 0 : MyUtil::GetItemCountFromInventory(_EquipItemCode);
  if (engine::Label* label = _ItemA_CountLabel.Get()) label->SetText(CountText(heldA, Cost(0), "[FF3333]"));
  if (engine::Label* label = _ItemB_CountLabel.Get())
    label->SetText(CountText(MyUtil::GetItemCountFromInventory(_ItemBCode), Cost(2), "[ff3333]"));
  ShowCoinCost();
}

void ChangeEvolItemUI::TouchChangeBtn() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || _EquipItemCode.empty()) return;
  // One copy of the costs serves the whole trade, so the checks and the payment use the same
  // numbers. All four entries are indexed directly below, hence the size check; Cost's fallback of
  // 0 would make a missing price free.
  const std::vector<int> costs = Costs();
  if (costs.size() < 4) {
    engine::Log::Error(std::string(kWho) + ": _Change_Evol_Item_Cost needs four entries; no exchange");
    return;
  }
  // Units are counted by item code, not by the selected slot's unique ID, so several stacks of the
  // material can count together.
  if (MyUtil::GetItemCountFromInventory(_EquipItemCode) < costs[0]) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Change_Evol_Err_02");
    return;
  }
  if (MyUtil::GetItemCountFromInventory(_ItemBCode) < costs[2]) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Change_Evol_Err_01", MyUtil::GetItemName(_ItemBCode));
    return;
  }
  // Room first: a stack that cannot take the units would swallow the materials and the fee.
  if (MyUtil::GetInventoryRoom(_ResultItemCode) < costs[1]) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "EmptyCount_Err_01");
    return;
  }
  // Coins go first, and a refusal ends the trade with nothing else touched. With costs {10, 1, 2,
  // 500}, 500 coins are taken, 1 result unit is added, then 2 fee items and 10 units of the chosen
  // material are removed.
  if (!owner->SubCoin(costs[3])) return;
  // The result goes in while the materials are still held, so a failed add has only the coins to
  // give back. It also means that space the spent materials would free is not counted on.
  if (costs[1] > 0 && !owner->AddItemToInventory(_ResultItemCode, costs[1])) {
    engine::Log::Error(std::string(kWho) + ": " + _ResultItemCode + " did not go in; the coins go back");
    owner->AddCoin(costs[3]);
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "EmptyCount_Err_01");
    return;
  }
  // Entries of zero skip their step, so a trade without a fee item or material cost still
  // completes.
  if (costs[2] > 0) owner->RemoveItem(_ItemBCode, costs[2]);
  if (costs[0] > 0) owner->RemoveItem(_EquipItemCode, costs[0]);
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "Change_Evol_01");
  // The list and counts are redrawn from the changed inventory; the record is saved last, once
  // both sides of the trade are in it.
  ShowItemList();
  ShowCost();
  SimpleScript::MakeObjectWithParent(kEffectPath, MyUtil::GetMainUI());
  owner->SaveUserData();
}

void ChangeEvolItemUI::ShowInfo(std::string_view ItemCode) {
  // The result code is empty until a material is chosen, so its info button does nothing before
  // then.
  if (ItemCode.empty() || !ScreenCheck::TemplateReady(ItemInfoUI::kPath, kWho)) return;
  // The popup shows a newly made item, so the player can inspect a result or fee item without
  // holding one. It is made before the popup, so an unknown code leaves no empty window behind.
  std::shared_ptr<ItemData> item = MyUtil::MakeNewItemData(ItemCode);
  if (!item) return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(ItemInfoUI::kPath, MyUtil::GetMainUI());
  if (auto* info = made ? made->GetComponent<ItemInfoUI>() : nullptr) info->SetItemData(item);
}

void ChangeEvolItemUI::ShowResultItemInfo() { ShowInfo(_ResultItemCode); }

void ChangeEvolItemUI::ShowItemBInfo() { ShowInfo(_ItemBCode); }

void ChangeEvolItemUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("ChangeEvolItemUI", kDialogDepth);
    auto& screen = root.AddComponent<ChangeEvolItemUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {1000, 660}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Change_Evol_Title_01"), 2, {0, 290},
                        {500, 50});

    // The list is built one depth above the dialog, 521 against 520.
    const ItemSlotList::Parts list = ItemSlotList::Build(ui, {-300, 60}, kDialogDepth + 1, 3);
    screen._ShadowList = list.shadows;
    screen._ItemList = list.items;
    screen._SelectItemSprite = list.frame;
    screen._NoItemInfo =
        &TemplateParts::Text(ui, "NoItemInfo", MyUtil::GetLocalizeTextWithKey("Change_Evol_NoItem_01"), 3,
                             {-300, 60}, {320, 60})
             .GetGameObject();

    engine::GameObject& detail = engine::GameObject::Create("DetailUI", &ui);
    detail.GetTransform().SetLocalPosition(engine::Vector2{-300, -170});
    engine::GameObject::Create("Pos", &detail);
    screen._DetailUI = &detail;
    screen._InfoLabel =
        &TemplateParts::Text(ui, "InfoLabel", MyUtil::GetLocalizeTextWithKey("Change_Evol_Info_01"), 3,
                             {-300, -170}, {320, 60})
             .GetGameObject();

    // The trade: the chosen material and the fee on the left of the arrow, the result right.
    engine::GameObject& trade = engine::GameObject::Create("Trade", &ui);
    trade.GetTransform().SetLocalPosition({200, 80, 0});
    const auto place = [&](std::string name, engine::Vector2 at) -> engine::GameObject& {
      engine::GameObject& spot = engine::GameObject::Create(std::move(name), &trade);
      spot.GetTransform().SetLocalPosition(at);
      return spot;
    };
    engine::GameObject& itemA = place("ItemA", {-130, 60});
    engine::GameObject::Create("Icon", &itemA);
    screen._ItemA_NameLabel = &TemplateParts::Text(itemA, "Name", "", 3, {0, -60}, {220, 30});
    screen._ItemA_CountLabel = &TemplateParts::Text(itemA, "Count", "", 3, {0, -90}, {220, 30});
    engine::GameObject& itemB = place("ItemB", {-130, -110});
    engine::GameObject::Create("Icon", &itemB);
    TemplateParts::CaptionButton(itemB, "InfoBtn", "Change_Evol_Info_02", 4, {0, -125})
        .onClick.Add(&screen, &ChangeEvolItemUI::ShowItemBInfo);
    screen._ItemB_NameLabel = &TemplateParts::Text(itemB, "Name", "", 3, {0, -60}, {220, 30});
    screen._ItemB_CountLabel = &TemplateParts::Text(itemB, "Count", "", 3, {0, -90}, {220, 30});
    TemplateParts::Text(trade, "Arrow", "→", 3, {0, 0}, {60, 40});
    engine::GameObject& result = place("Result", {130, 0});
    engine::GameObject::Create("Icon", &result);
    TemplateParts::CaptionButton(result, "InfoBtn", "Change_Evol_Info_03", 4, {0, -95})
        .onClick.Add(&screen, &ChangeEvolItemUI::ShowResultItemInfo);
    engine::GameObject& effect =
        TemplateParts::Picture(trade, "EquipEffect", "Glow_Gold", 6, {120, 120}).GetGameObject();
    // Hidden until ShowEquipItem has placed it over the chosen material's icon.
    effect.SetActive(false);
    screen._EquipEffectObj = &effect;

    screen._Talk_A = &TemplateParts::Text(ui, "Talk_A", MyUtil::GetLocalizeTextWithKey("Change_Evol_Talk_01"),
                                          3, {200, 250}, {420, 40})
                          .GetGameObject();
    engine::GameObject& talkB =
        TemplateParts::Text(ui, "Talk_B", MyUtil::GetLocalizeTextWithKey("Change_Evol_Talk_02"), 3,
                            {200, 250}, {420, 40})
            .GetGameObject();
    auto& pop = talkB.AddComponent<engine::TweenScale>();
    pop.from = {0.8f, 0.8f, 1.0f};
    pop.duration = 0.2f;
    talkB.SetActive(false);
    screen._Talk_B = &talkB;

    TemplateParts::Text(ui, "CoinCaption", MyUtil::GetLocalizeTextWithKey("Top_Coin_01"), 3, {120, -200},
                        {120, 36});
    screen._CoinLabel = &TemplateParts::Text(ui, "CoinCost", "", 3, {260, -200}, {180, 36});
    engine::Button& change =
        TemplateParts::CaptionButton(ui, "ChangeBtn", "Change_Evol_Btn_01", 4, {200, -270});
    change.onClick.Add(&screen, &ChangeEvolItemUI::TouchChangeBtn);
    // Nothing is chosen yet, so the button starts disabled and dimmed to 0.2 alpha; TouchItem
    // enables it and restores full alpha together.
    change.SetIsEnabled(false);
    if (auto* face = change.GetGameObject().GetComponent<engine::Sprite>()) face->SetAlpha(kOffAlpha);
    screen._ChangeBtn = &change;
    // The closing script sits on the root, not on the inner window, so the backdrop belongs to the
    // object it acts on.
    auto& close = root.AddComponent<UIDestroyScript>();
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 4, {420, -270})
        .onClick.Add(&close, &UIDestroyScript::DestroyUI);
    return &root;
  });
}

}  // namespace qv
