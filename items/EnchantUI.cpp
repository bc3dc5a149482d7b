/*
 * Runs one enchant attempt on one inventory piece and builds the dialog it happens in. SetItemData
 * turns the piece into an _EnchantDBCode, whose table row supplies the costs and the base chance
 * that GetEnchantPercent looks up again on demand. The catalyst buttons change _UseCatalystCount,
 * and ShowPercent redraws the chance from it. EnchantStart recounts what is held, takes the
 * payment, settles the outcome and saves before ShowEnchantEffect starts, so that routine just
 * carries a finished result to the success or failure panel. Awake has to run before SetItemData,
 * because it makes the two stat sheets that SetItemData fills.
 */
#include "items/EnchantUI.h"

#include <algorithm>
#include <string>

#include "core/ETCMenuUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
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
#include "engine/ui/TweenAlpha.h"
#include "items/BlackSmithUI.h"
#include "items/EnchantFailUI.h"
#include "items/EnchantSuccessUI.h"
#include "items/EquipmentListUI.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "tables/Config_Db.h"
#include "tables/Enchant_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// Higher than the 500 the enchant picker is built with, so the dialog lies over the list it was
// opened from.
constexpr int kDialogDepth = 560;

void PlaySound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

// Switching off first makes the second call a real activation even if the effect is still showing
// from the previous touch.
void Replay(engine::GameObject* effect) {
  if (effect == nullptr) return;
  effect->SetActive(false);
  effect->SetActive(true);
}

// Finds the anchor by name, so a slot without a child called DetailUIPos gives null. Callers pass
// that null on to Sheet, which turns it into a skipped sheet.
engine::GameObject* SheetUnder(engine::GameObject* slot) {
  engine::Transform* pos = slot ? slot->GetTransform().Find("DetailUIPos") : nullptr;
  return pos ? SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, &pos->GetGameObject()) : nullptr;
}

ItemDetailInfo* Sheet(engine::GameObject* sheet) {
  return sheet ? sheet->GetComponent<ItemDetailInfo>() : nullptr;
}

// The count of the first inventory entry of the code: a split stack counts its first part only.
int FirstEntryCount(std::string_view code) {
  // With no user loaded the count is 0, which EnchantStart then treats as too few stones.
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return 0;
  for (const auto& entry : owner->_QVUserData._Inventory)
    if (entry && entry->_ItemData && entry->_ItemData->_ItemCode == code) return entry->_Count;
  return 0;
}

// Falls back to the main UI when there is no blacksmith hub or the hub has no main UI.
// EquipmentListUI.cpp picks the parent of the dialogs in the same way; keep the two in step, so
// that the picker made after a success lands beside them.
engine::GameObject* SmithRoot() {
  BlackSmithUI* hub = BlackSmithUI::Singleton.Get();
  engine::GameObject* root = hub ? hub->_MainUI.Get() : nullptr;
  return root ? root : MyUtil::GetMainUI();
}

}  // namespace

void EnchantUI::Awake() {
  _BeforeSheet = SheetUnder(_BeforeSlot.Get());
  _AfterSheet = SheetUnder(_AfterSlot.Get());
}

// Loads the dialog for one piece. UniqueID is the inventory entry that a successful attempt
// overwrites, so it must belong to the same piece as ItemData. The costs, the catalyst value and
// the counts set here are what the later button handlers work from.
void EnchantUI::SetItemData(std::shared_ptr<ItemData> ItemData, int UniqueID) {
  _UniqueID = UniqueID;
  _ItemData = std::move(ItemData);
  if (!_ItemData) return;
  _EnchantDBCode = MyUtil::GetEnchantDBCode(*_ItemData);
  // The last step of a level has no next row: expected, so no lookup error.
  const Enchant_DbRow* row = TableRegistry::_Enchant_DB->FindRow(_EnchantDBCode);
  // Without a row there is no cost or chance to show, so the dialog explains itself and closes
  // before any label is filled.
  if (row == nullptr) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_12");
    DestroyUI();
    return;
  }
  if (ItemDetailInfo* before = Sheet(_BeforeSheet.Get())) before->SetItemData(_ItemData);
  if (ItemDetailInfo* after = Sheet(_AfterSheet.Get())) {
    // The preview comes from the same call that builds the real result in EnchantStart.
    after->SetItemData(MyUtil::GetEnchantItemDataWithItemData(*_ItemData));
    after->SetHighLightPassive();
  }
  const int catalysts = MyUtil::GetItemCountFromInventory(_CatalystItemCode);
  if (engine::Label* label = _MaxCatalystCountLabel.Get())
    label->SetText("(Max : " + std::to_string(catalysts) + ")");
  if (const Item_DbRow* stone = TableRegistry::_Item_DB->GetRow(_EnchantStoneCode))
    for (const auto& sprite : _StoneSprite)
      if (engine::Sprite* shown = sprite.Get()) shown->SetSpriteName(stone->_Name_SpriteName);
  // A figure for display: EnchantStart counts again before it compares the stones with the cost.
  _CurrentStoneCount = FirstEntryCount(_EnchantStoneCode);
  if (engine::Label* label = _CurrentStoneLabel.Get()) label->SetText(engine::Format::N0(_CurrentStoneCount));
  _CostStone = row->_Need_Item_Cost;
  _CostCoin = row->_Need_Coin;
  if (engine::Label* label = _CostStoneLabel.Get()) label->SetText(engine::Format::N0(_CostStone));
  if (engine::Label* label = _CostCoinLabel.Get()) label->SetText(engine::Format::N0(_CostCoin));
  // If the catalyst has no row it is worth 0 points, so adding one leaves the chance as it was.
  const Item_DbRow* catalyst = TableRegistry::_Item_DB->GetRow(_CatalystItemCode);
  _CatalystValue = catalyst ? catalyst->_Etc_Value : 0.0f;
  _MaxCatalystCount = catalysts;
  // Starts from no catalysts, so a choice made for an earlier piece does not carry over into this
  // one's price.
  _UseCatalystCount = 0;
  if (engine::Label* name = _CatalystNameLabel.Get()) name->SetText(MyUtil::GetItemName(_CatalystItemCode));
  if (ItemIcon* icon = ItemIcon::MakeIn(_CatalystSlot.Get()))
    icon->SetItemIconWithItemCode(MyItemIconType::Sprite, _CatalystItemCode);
  // Comes last because the chance depends on the row code, the catalyst value and the count set
  // above.
  ShowPercent();
}

// Adds the catalysts to the row's base chance, in percent points, and holds the sum between 0 and
// 100. A base of 40 with 3 catalysts worth 5 gives 40 + 3 * 5 = 55; a base of 95 with 2 of them
// gives 105, held at 100. A missing row counts as a base of 0.
float EnchantUI::GetEnchantPercent() const {
  const Enchant_DbRow* row = TableRegistry::_Enchant_DB->FindRow(_EnchantDBCode);
  const float base = row ? row->_Percent : 0.0f;
  return std::max(std::min(base + static_cast<float>(_UseCatalystCount) * _CatalystValue, 100.0f), 0.0f);
}

// Call this after a change to _UseCatalystCount: both labels are plain text and do not follow the
// field. A chance of 55 reads as "55.0%".
void EnchantUI::ShowPercent() {
  if (engine::Label* label = _EnchantPercentLabel.Get())
    label->SetText(engine::Format::Fixed(GetEnchantPercent(), 1) + "%");
  if (engine::Label* label = _CatalystCountLabel.Get()) label->SetText(std::to_string(_UseCatalystCount));
}

void EnchantUI::UseCatalysItem() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  // Without a config row the cap is 100. GetEnchantPercent can reach that value but not pass it,
  // so the test below still stops there.
  const float cap = config ? config->_MaxUseCatalystValue : 100.0f;
  // Equality is enough because the count is kept between 0 and the maximum. A player who holds no
  // catalysts has 0 == 0 and gets this alert on the first touch.
  if (_UseCatalystCount == _MaxCatalystCount) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "No_Catalyst_02");
    return;
  }
  // Compares the chance as it stands, before the new catalyst is counted. With a cap of 80, a
  // chance of 80 is refused and 75 is accepted.
  if (cap <= GetEnchantPercent()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "No_Catalyst_01",
                                     std::to_string(SimpleScript::ConvertInt(cap)));
    return;
  }
  _UseCatalystCount = std::min(_UseCatalystCount + 1, _MaxCatalystCount);
  ShowPercent();
  Replay(_CatalystEffect.Get());
  PlaySound("Potal_01");
}

// Takes one catalyst off and stops at 0: from 3 to 2, and from 0 to -1, which is raised back to 0.
// Nothing is returned to the inventory, since catalysts are removed from it in EnchantStart and
// not when they are chosen.
void EnchantUI::CatalysDOWN() {
  _UseCatalystCount = std::max(std::min(_UseCatalystCount - 1, _MaxCatalystCount), 0);
  ShowPercent();
  Replay(_CatalystEffect.Get());
}

// Lowers the count at once and then every 0.2 seconds, so holding the button for half a second
// takes off three: at 0, 0.2 and 0.4. The loop has no end of its own and goes on at a count of 0
// until StopAutoCatalystDown ends it.
engine::Routine EnchantUI::AutoCatalystDown() {
  while (true) {
    CatalysDOWN();
    co_await engine::WaitSeconds(kCatalystRepeatSeconds);
  }
}

// Restarting under a name keeps a second press from adding a second loop, which would lower the
// count twice as fast. StopAutoCatalystDown must use the same name.
void EnchantUI::StartAutoCatalystDown() { RestartRoutine("AutoCatalystDown", AutoCatalystDown()); }

void EnchantUI::StopAutoCatalystDown() { StopRoutine("AutoCatalystDown"); }

// The checks come first, then the payment, then the roll. Every early return leaves the inventory
// and the coins untouched, so a new check belongs above SubCoin.
void EnchantUI::EnchantStart() {
  UserMgr* owner = UserMgr::Singleton.Get();
  // _running stays set while the effect plays, so a second touch in that time cannot pay for a
  // second attempt.
  if (_running || owner == nullptr || !_ItemData) return;
  // Zero is also the value _CostStone has before SetItemData has found a row, so an attempt
  // without a loaded price is refused here.
  if (_CostStone == 0) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_02");
    return;
  }
  // Held now, not when the dialog opened: stones and catalysts may have gone meanwhile.
  _CurrentStoneCount = FirstEntryCount(_EnchantStoneCode);
  if (_CurrentStoneCount < _CostStone) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_03");
    return;
  }
  // Lowers the choice to what is still held: 5 chosen with 3 left becomes 3. This has to precede
  // the chance below, so that the roll counts exactly the catalysts that are removed.
  _MaxCatalystCount = MyUtil::GetItemCountFromInventory(_CatalystItemCode);
  _UseCatalystCount = std::min(_UseCatalystCount, _MaxCatalystCount);
  const float chance = GetEnchantPercent();
  // The last step that can refuse. It stands before the RemoveItem calls so that a refusal costs
  // no stones or catalysts.
  if (!owner->SubCoin(_CostCoin)) return;
  // Ends a down button that is still held, which would otherwise go on lowering _UseCatalystCount
  // before and during the effect.
  StopAutoCatalystDown();
  owner->RemoveItem(_EnchantStoneCode, _CostStone);
  if (_UseCatalystCount > 0) owner->RemoveItem(_CatalystItemCode, _UseCatalystCount);

  // Decided and stored now: closing the dialog during the effect loses nothing.
  const bool success = SimpleScript::CheckProbability(chance);
  // Stays null on a failure, where the piece keeps its present data and the failure panel is given
  // _ItemData instead.
  std::shared_ptr<ItemData> result;
  if (success) {
    result = MyUtil::GetEnchantItemDataWithItemData(*_ItemData);
    MyUtil::OverwriteInventoryItem(_UniqueID, result);
    // Follows the overwrite, so that the reload can take in the piece's new data.
    MyUtil::ReloadCharStat();
    MyUtil::AddAchievementValue("Achievement_03");
  }
  // Runs for both outcomes, since a failed attempt has spent coins and stones too.
  owner->SaveUserData();
  _running = true;
  // The routine takes the result by value, so it is held in the coroutine's frame through the
  // wait, after this method has returned.
  StartRoutine(ShowEnchantEffect(success, std::move(result)));
}

// Plays the flash, waits, then swaps the dialog's main page for an outcome panel. It decides
// nothing: success and result were fixed by EnchantStart.
engine::Routine EnchantUI::ShowEnchantEffect(bool success, std::shared_ptr<ItemData> result) {
  PlaySound("Lightning");
  if (engine::GameObject* effect = _EnchantEffectObj.Get()) {
    effect->SetActive(true);
    if (auto* fade = effect->GetComponentInChildren<engine::TweenAlpha>()) {
      // Rewinds the fade, so that a repeated attempt starts from the full flash and not from the
      // faded end of the last one.
      fade->ResetToBeginning();
      fade->PlayForward();
    }
  }
  co_await engine::WaitSeconds(kEffectSeconds);
  // The references are read again after the wait instead of being kept across it, because the
  // objects can go away in the meantime.
  if (engine::GameObject* effect = _EnchantEffectObj.Get()) effect->SetActive(false);
  // Hides the page but not the outcome panels, which RegisterTemplates places beside "UI" under
  // the root and not inside it.
  if (engine::Transform* ui = GetTransform().Find("UI")) ui->GetGameObject().SetActive(false);
  _running = false;
  if (success) {
    if (EnchantSuccessUI* panel = _EnchantSuccessUI.Get()) {
      panel->GetGameObject().SetActive(true);
      panel->SetItemData(result);
    }
    // A fresh picker shows the piece's new step.
    if (engine::GameObject* root = SmithRoot()) {
      // The true also finds inactive pickers. The old ones go before a new one is made, so the
      // list does not end up on screen twice.
      for (EquipmentListUI* picker : root->GetComponentsInChildren<EquipmentListUI>(true))
        engine::Destroy(&picker->GetGameObject());
      SimpleScript::MakeObjectWithParent(kPickerPath, root);
    }
    PlaySound("Tada_01");
  } else {
    if (EnchantFailUI* panel = _EnchantFailUI.Get()) {
      panel->GetGameObject().SetActive(true);
      panel->SetItemData(_ItemData);
    }
    PlaySound("Fail_01");
  }
}

void EnchantUI::DestroyUI() { engine::Destroy(&GetGameObject()); }

// Registers a builder for each of two paths. The picker's path is the one ShowEnchantEffect asks
// for, and the dialog's is the one EquipmentListUI opens in enchant mode.
void EnchantUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPickerPath), [] {
    return &EquipmentListUI::BuildPicker("EnchantUI", EquipmentListUI::kEnchant, 500);
  });
  engine::Resources::Register(std::string(EquipmentListUI::kEnchantDetailPath), [] {
    engine::GameObject& root = TemplateParts::Screen("EnchantDetailUI", kDialogDepth);
    auto& dialog = root.AddComponent<EnchantUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {900, 620}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Enchant_Title_01"), 2, {0, 280},
                        {400, 50});
    // Makes an anchor for one stat sheet. The child's name has to stay DetailUIPos, since
    // SheetUnder searches for it; under another name both sheets would be missing and SetItemData
    // would skip them.
    const auto slot = [&](std::string name, float x) {
      engine::GameObject& holder = engine::GameObject::Create(std::move(name), &ui);
      holder.GetTransform().SetLocalPosition(engine::Vector2{x, 90});
      engine::GameObject::Create("DetailUIPos", &holder);
      return &holder;
    };
    dialog._BeforeSlot = slot("BeforeSlot", -220);
    dialog._AfterSlot = slot("AfterSlot", 220);
    TemplateParts::Text(ui, "Arrow", "->", 3, {0, 90}, {60, 40});

    const auto text = [&](std::string name, std::string value, engine::Vector2 at) {
      return &TemplateParts::Text(ui, std::move(name), std::move(value), 4, at, {180, 34});
    };
    text("CoinCaption", MyUtil::GetLocalizeTextWithKey("MakeItem_Cost_01"), {-330, -100});
    dialog._CostCoinLabel = text("CostCoin", "0", {-180, -100});
    // A list, so more pictures of the stone can be added here and SetItemData will give them the
    // same sprite.
    dialog._StoneSprite.emplace_back(&TemplateParts::Picture(ui, "StoneSprite", "", 4, {40, 40}));
    dialog._StoneSprite.back()->GetTransform().SetLocalPosition({-330, -145, 0});
    dialog._CostStoneLabel = text("CostStone", "0", {-180, -145});
    text("HeldCaption", MyUtil::GetLocalizeTextWithKey("Enchant_Held_01"), {-330, -190});
    dialog._CurrentStoneLabel = text("CurrentStone", "0", {-180, -190});
    text("ChanceCaption", MyUtil::GetLocalizeTextWithKey("Enchant_Chance_01"), {100, -100});
    dialog._EnchantPercentLabel = text("Percent", "", {260, -100});

    engine::GameObject& catalystSlot = engine::GameObject::Create("CatalystSlot", &ui);
    catalystSlot.GetTransform().SetLocalPosition(engine::Vector2{60, -170});
    dialog._CatalystSlot = &catalystSlot;
    dialog._CatalystNameLabel = text("CatalystName", "", {60, -230});
    dialog._CatalystCountLabel = text("CatalystCount", "0", {260, -160});
    dialog._MaxCatalystCountLabel = text("MaxCatalyst", "", {260, -200});
    engine::GameObject& glow =
        TemplateParts::Picture(ui, "CatalystEffect", "Glow_Blue", 3, {120, 120}).GetGameObject();
    glow.GetTransform().SetLocalPosition({60, -170, 0});
    // Starts hidden; Replay shows it when the catalyst count is changed.
    glow.SetActive(false);
    dialog._CatalystEffect = &glow;
    TemplateParts::CaptionButton(ui, "CatalystUpBtn", "Enchant_CatalystUp_01", 5, {380, -150})
        .onClick.Add(&dialog, &EnchantUI::UseCatalysItem);
    engine::Button& down =
        TemplateParts::CaptionButton(ui, "CatalystDownBtn", "Enchant_CatalystDown_01", 5, {380, -220});
    // Adding works by single clicks, while this button repeats for as long as it is held, hence
    // press and release instead of onClick.
    down.onPress.Add(&dialog, &EnchantUI::StartAutoCatalystDown);
    down.onRelease.Add(&dialog, &EnchantUI::StopAutoCatalystDown);

    TemplateParts::CaptionButton(ui, "EnchantBtn", "Enchant_Start_01", 5, {-120, -280})
        .onClick.Add(&dialog, &EnchantUI::EnchantStart);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 5, {120, -280})
        .onClick.Add(&dialog, &EnchantUI::DestroyUI);

    engine::GameObject& effect = engine::GameObject::Create("EnchantEffect", &root);
    // Depth 20 lies above the page's parts, which end at 5, and below the outcome panels at 30.
    engine::Sprite& flash = TemplateParts::Picture(effect, "Flash", "White_BG", 20, {4000, 4000});
    auto& fade = flash.GetGameObject().AddComponent<engine::TweenAlpha>();
    fade.from = 1.0f;
    fade.to = 0.0f;
    // Shares its length with the wait in ShowEnchantEffect, so the flash has faded out just as the
    // page is swapped. Change both through the constant.
    fade.duration = kEffectSeconds;
    effect.SetActive(false);
    dialog._EnchantEffectObj = &effect;

    // A child of the root, because "UI" is switched off before this panel is shown.
    engine::GameObject& success =
        TemplateParts::Picture(root, "EnchantSuccessUI", "Popup_BG", 30, {600, 560}).GetGameObject();
    auto& won = success.AddComponent<EnchantSuccessUI>();
    TemplateParts::Text(success, "Text", MyUtil::GetLocalizeTextWithKey("Enchant_Success_01"), 31, {0, 230},
                        {500, 50});
    engine::GameObject& detail = engine::GameObject::Create("DetailUI", &success);
    engine::GameObject::Create("DetailUIPos", &detail);
    won._DetailUI = &detail;
    TemplateParts::CaptionButton(success, "DoneBtn", "MakeItem_OK_01", 32, {0, -230})
        .onClick.Add(&won, &EnchantSuccessUI::Done);
    success.SetActive(false);
    dialog._EnchantSuccessUI = &won;

    engine::GameObject& failure =
        TemplateParts::Picture(root, "EnchantFailUI", "Popup_BG", 30, {600, 400}).GetGameObject();
    auto& lost = failure.AddComponent<EnchantFailUI>();
    TemplateParts::Text(failure, "Text", MyUtil::GetLocalizeTextWithKey("Enchant_Fail_01"), 31, {0, 150},
                        {500, 50});
    engine::GameObject& icon = engine::GameObject::Create("Slot", &failure);
    icon.GetTransform().SetLocalPosition(engine::Vector2{0, 40});
    lost._Slot = &icon;
    lost._ItemNameLabel = &TemplateParts::Text(failure, "Name", "", 31, {0, -40}, {400, 40});
    TemplateParts::CaptionButton(failure, "RetryBtn", "Enchant_Retry_01", 32, {-120, -140})
        .onClick.Add(&lost, &EnchantFailUI::ReStartEnchant);
    // Closes the whole dialog, not just the failure panel, so the handler is the dialog's own
    // DestroyUI.
    TemplateParts::CaptionButton(failure, "CloseBtn", "Item_Close_01", 32, {120, -140})
        .onClick.Add(&dialog, &EnchantUI::DestroyUI);
    failure.SetActive(false);
    dialog._EnchantFailUI = &lost;
    return &root;
  });
}

}  // namespace qv
