/*
 * Runs the paid re-roll of one equipment piece and builds the dialog for it. SetUniqueID picks the
 * piece and fills in the sheet and the price; TouchStartBtn then takes the cash, looks for a
 * quality that differs, writes it over the inventory entry and saves, all in one call.
 * StartRevalue follows as a routine that plays the animation and only then refreshes what is on
 * view. _rolling links the two: it is set once the result is stored, cleared after the wait, and
 * blocks a further start in between.
 */
#include "items/RevalueDetailUI.h"

#include <memory>
#include <string>
#include <vector>

#include "core/ETCMenuUI.h"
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
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/EquipmentListUI.h"
#include "items/ItemData.h"
#include "items/ItemDetailInfo.h"
#include "tables/Config_Db.h"
#include "tables/ContentReaders.h"

namespace qv {

namespace {

constexpr int kDialogDepth = 560;

// A quality as a whole percent: two qualities are the same when these agree.
int WholePercent(float quality) { return static_cast<int>(quality * 100.0f); }

// Both the price label and the charge read this, so what is shown is what is taken; without a
// config row it is 0.
int RevalueCost() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return config ? config->_Revalue_Cost : 0;
}

}  // namespace

void RevalueDetailUI::SetUniqueID(int UniqueID) {
  _UniqueID = UniqueID;
  ShowItemDetailUI();
  ShowCashCost();
}

// Rebuilds the sheet from nothing on each call, since StartRevalue calls it again after a roll and
// the old sheet would otherwise stay beside the new one.
void RevalueDetailUI::ShowItemDetailUI() {
  engine::GameObject* pos = _DetailUIPos.Get();
  if (pos == nullptr) return;
  engine::DestroyChildren(pos);
  engine::GameObject* sheet = SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, pos);
  if (auto* info = sheet ? sheet->GetComponent<ItemDetailInfo>() : nullptr)
    info->SetItemData(MyUtil::GetItemDataWithUniqueID(_UniqueID));
}

void RevalueDetailUI::ShowCashCost() {
  if (engine::Label* label = _CashCostLabel.Get()) label->SetText(engine::Format::N0(RevalueCost()));
}

void RevalueDetailUI::TouchShowEquipmentBook() {
  if (!ScreenCheck::TemplateReady(kBookPath, "RevalueDetailUI")) return;
  SimpleScript::MakeObjectWithParent(kBookPath, MyUtil::GetMainUI());
}

void RevalueDetailUI::TouchStartBtn() {
  UserMgr* owner = UserMgr::Singleton.Get();
  // One roll at a time: a second start during the animation would pay twice for one roll.
  if (_rolling || owner == nullptr) return;
  const std::shared_ptr<ItemData> piece = MyUtil::GetItemDataWithUniqueID(_UniqueID);
  if (!piece) return;
  const int cost = RevalueCost();
  if (!owner->SubCash(cost)) return;

  // One draw serves all the tries: the loop converts the same drawn text again each time. An empty
  // draw skips the loop and ends in the refund below.
  const std::vector<std::string> drawn = MyUtil::RunMyGacha(ContentReaders::kRevaluePool, 1);
  const int before = WholePercent(MyUtil::GetLevelRangeWithItemData(*piece));
  std::shared_ptr<ItemData> candidate;
  for (int i = 0; !drawn.empty() && i < kMaxCandidates; ++i) {
    const float point = SimpleScript::RangeConvertToValue(drawn[0]) * 0.01f;
    std::shared_ptr<ItemData> tried = MyUtil::MakeNewItemData(piece->_ItemCode, point);
    if (!tried) break;
    // Compared as whole percents: from 0.472, a try at 0.479 is turned down (47 and 47), while one
    // at 0.483 is taken (47 and 48).
    if (WholePercent(MyUtil::GetLevelRangeWithItemData(*tried)) != before) {
      candidate = std::move(tried);
      break;
    }
  }
  if (!candidate) {
    engine::Log::Warning("RevalueDetailUI: no other quality came out of " +
                         (drawn.empty() ? std::string("an empty draw") : drawn[0]) + " for " +
                         piece->_ItemCode + "; the cash goes back");
    // The piece has not been touched yet, so returning the cash undoes the whole attempt.
    owner->AddCash(cost);
    owner->SaveUserData();
    return;
  }
  // Only _PassiveData comes from the candidate; the rest of the piece stays as cloned. The enchant
  // step gets the copy after that swap, with the count unchanged, and its result goes in under the
  // same unique id.
  std::shared_ptr<ItemData> changed = piece->Clone();
  changed->_PassiveData = candidate->_PassiveData;
  MyUtil::OverwriteInventoryItem(_UniqueID,
                                 MyUtil::OverwriteEquipmentEnchant(*changed, changed->_EnchantCount));
  // If the piece is worn, the hero's stats still rest on the old roll.
  if (MyUtil::CheckEquipItem(_UniqueID)) MyUtil::ReloadCharStat();
  owner->SaveUserData();
  // Set only after all the early returns: set sooner, a refused or refunded touch would leave the
  // start button dead, as StartRevalue alone clears it.
  _rolling = true;
  RestartRoutine("StartRevalue", StartRevalue());
}

engine::Routine RevalueDetailUI::StartRevalue() {
  if (engine::GameObject* ani = _Ani.Get()) ani->SetActive(true);
  co_await engine::WaitSeconds(kRollSeconds);
  if (engine::GameObject* ani = _Ani.Get()) ani->SetActive(false);
  _rolling = false;
  SimpleScript::MakeObjectWithParent(ETCMenuUI::kFlashPath, MyUtil::GetMainUI());
  // Off and on again, so the effect gets a fresh activation even if it is still active from the
  // last roll.
  if (engine::GameObject* effect = _ChangeEffectUI.Get()) {
    effect->SetActive(false);
    effect->SetActive(true);
  }
  ShowCashCost();
  ShowItemDetailUI();
  // A picker that is still open lists the piece as it was before the roll.
  if (engine::GameObject* root = MyUtil::GetMainUI())
    for (EquipmentListUI* picker : root->GetComponentsInChildren<EquipmentListUI>())
      picker->ShowEquipmentItemList();
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("Lightning");
}

void RevalueDetailUI::DestroyUI() { engine::Destroy(&GetGameObject()); }

void RevalueDetailUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPickerPath), [] {
    return &EquipmentListUI::BuildPicker("RevalueUI", EquipmentListUI::kRevalue, 500);
  });
  engine::Resources::Register(std::string(EquipmentListUI::kRevalueDetailPath), [] {
    engine::GameObject& root = TemplateParts::Screen("RevalueDetailUI", kDialogDepth);
    auto& dialog = root.AddComponent<RevalueDetailUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {640, 620}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Revalue_Title_01"), 2, {0, 280},
                        {400, 50});
    // Holds nothing but the sheet: ShowItemDetailUI destroys every child under it.
    engine::GameObject& pos = engine::GameObject::Create("DetailUIPos", &ui);
    pos.GetTransform().SetLocalPosition(engine::Vector2{0, 80});
    dialog._DetailUIPos = &pos;
    TemplateParts::Text(ui, "CashCaption", MyUtil::GetLocalizeTextWithKey("Top_Cash_01"), 3, {-80, -170},
                        {120, 36});
    dialog._CashCostLabel = &TemplateParts::Text(ui, "CashCost", "", 3, {60, -170}, {160, 36});
    engine::GameObject& ani =
        TemplateParts::Text(ui, "Ani", MyUtil::GetLocalizeTextWithKey("Revalue_Rolling_01"), 6, {0, 80},
                            {400, 60})
            .GetGameObject();
    ani.SetActive(false);
    dialog._Ani = &ani;
    engine::GameObject& change =
        TemplateParts::Picture(ui, "ChangeEffect", "Glow_Gold", 5, {300, 300}).GetGameObject();
    change.GetTransform().SetLocalPosition({0, 80, 0});
    change.SetActive(false);
    dialog._ChangeEffectUI = &change;
    TemplateParts::CaptionButton(ui, "StartBtn", "Revalue_Start_01", 4, {-200, -260})
        .onClick.Add(&dialog, &RevalueDetailUI::TouchStartBtn);
    TemplateParts::CaptionButton(ui, "BookBtn", "MakeItem_Book_01", 4, {0, -260})
        .onClick.Add(&dialog, &RevalueDetailUI::TouchShowEquipmentBook);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 4, {200, -260})
        .onClick.Add(&dialog, &RevalueDetailUI::DestroyUI);
    return &root;
  });
}

}  // namespace qv
