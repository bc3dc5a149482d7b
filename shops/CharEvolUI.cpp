/*
 * Builds the evolution screen and carries out the purchase. Start turns away a character whose cap
 * has no room left in the level table; otherwise ShowCost prices the next step and ShowLabels
 * fills in the levels. TouchStart charges the amounts ShowCost last stored in _CostA_Cost and
 * _Coin_Cost, so ShowCost has to run again whenever the cap changes. StartEvol then raises the
 * cap, saves, waits for the effect and refreshes the screen.
 */
#include "shops/CharEvolUI.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/MyInventoryUI.h"
#include "items/MyItemIconType.h"
#include "shops/CharData.h"
#include "shops/MakeCharInUI.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 330;

// Stops at the limits of 32 bits instead of wrapping: 3000000000 becomes 2147483647.
std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
  if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

// Without a configuration the default is 0, and GetEvolCount then returns the character's whole
// cap.
int Default(const Config_DbRow* config) { return config != nullptr ? config->_Default_CharMaxLv : 0; }

// C0, C1, C2, C3 of the configuration; zeros when the list is short.
std::int64_t Cost(const Config_DbRow* config, std::size_t i) {
  return config != nullptr && i < config->_Char_Evol_Cost.size() ? config->_Char_Evol_Cost[i] : 0;
}

// Takes the stones from every entry of the code in inventory order, so a split stack pays in full.
void RemoveStones(UserMgr& owner, const std::string& code, std::int32_t count) {
  std::int32_t left = count;
  // Each round searches again for the first stack that still holds stones. A cost of 7 with stacks
  // of 5 and 4 takes 5, then 2. Since first is positive, left falls every round and the loop ends.
  while (left > 0) {
    std::int32_t first = 0;
    for (const std::shared_ptr<InventoryData>& entry : owner._QVUserData._Inventory)
      if (entry && entry->_ItemData && entry->_ItemData->_ItemCode == code && entry->_Count > 0) {
        first = entry->_Count;
        break;
      }
    // No stack is left, so the rest stays unpaid; TouchStart compares the total with the cost
    // beforehand to avoid this.
    if (first <= 0) return;
    const std::int32_t take = std::min(left, first);
    owner.RemoveItem(code, take);
    left -= take;
  }
}

// Fixed captions are localised here. Labels that depend on the character are created empty and
// stored in the screen's refs, for Start, ShowCost and ShowLabels to fill.
engine::GameObject* BuildScreen() {
  engine::GameObject& root = TemplateParts::Screen("CharEvolUI", kPanelDepth);
  auto& screen = root.AddComponent<CharEvolUI>();
  TemplateParts::Backdrop(root, 0);
  engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {720, 560}).GetGameObject();
  TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("CharEvol_Title_01"), 2, {0, 240},
                      {400, 44});
  screen._CharNameLabel = &TemplateParts::Text(ui, "CharName", "", 2, {-180, 190}, {280, 36});
  engine::GameObject& place = engine::GameObject::Create("CharPos", &ui);
  place.GetTransform().SetLocalPosition({-180, 40, 0});
  screen._CharPos = &place;
  TemplateParts::Text(ui, "NowCaption", MyUtil::GetLocalizeTextWithKey("CharEvol_Now_01"), 2, {100, 170},
                      {220, 30});
  screen._CurrentLvLabel = &TemplateParts::Text(ui, "CurrentLv", "", 2, {260, 170}, {100, 30});
  TemplateParts::Text(ui, "NextCaption", MyUtil::GetLocalizeTextWithKey("CharEvol_Next_01"), 2, {100, 130},
                      {220, 30});
  screen._MaxLvLabel = &TemplateParts::Text(ui, "MaxLv", "", 2, {260, 130}, {100, 30});
  engine::GameObject& stone = engine::GameObject::Create("CostA", &ui);
  stone.GetTransform().SetLocalPosition({120, 40, 0});
  screen._CostA_ItemIcon = ItemIcon::MakeIn(&stone);
  screen._CostA_NameLabel = &TemplateParts::Text(ui, "CostA_Name", "", 2, {120, -20}, {260, 30});
  screen._CostA_ValueLabel = &TemplateParts::Text(ui, "CostA_Value", "", 2, {120, -55}, {200, 30});
  TemplateParts::Picture(ui, "CoinIcon", "Icon_Coin", 2, {30, 30})
      .GetTransform()
      .SetLocalPosition({40, -100, 0});
  screen._CoinCostLabel = &TemplateParts::Text(ui, "CoinCost", "", 2, {140, -100}, {160, 30});
  engine::GameObject& effect = engine::GameObject::Create("EffectUI", &ui);
  effect.SetActive(false);
  screen._EffectUI = &effect;
  TemplateParts::CaptionButton(ui, "StartBtn", "CharEvol_Start_01", 3, {-110, -220})
      .onClick.Add(&screen, &CharEvolUI::TouchStart);
  TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {110, -220})
      .onClick.Add(&screen, &CharEvolUI::Close);
  return &root;
}

}  // namespace

// With a default cap of 30 and a character cap of 32 this gives 2. The result is -1 without a
// character, and it is also negative when the cap lies below the default; ShowCost treats both as
// nothing to evolve.
int CharEvolUI::GetEvolCount() const {
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  return character ? character->_MaxLv - Default(MyUtil::GetConfigDB()) : -1;
}

void CharEvolUI::Start() {
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  if (!character) {
    Close();
    return;
  }
  // This _MaxLv is the last level in the character's table, while character->_MaxLv is its present
  // cap. Equal values are refused too, because the cap needs at least one more level to grow into.
  _MaxLv = MyUtil::GetCharTableMaxLevel(character->_CharBaseCode);
  if (character->_MaxLv >= _MaxLv) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Evol_001");
    Close();
    return;
  }
  if (engine::GameObject* place = _CharPos.Get()) {
    engine::DestroyChildren(place);
    MakeCharInUI::MakeModel(*place, "CharEvolUI");
  }
  SetText(_CharNameLabel, MyUtil::GetCharName(*character));
  // On false, ShowCost has already shown the alert and closed the screen.
  if (!ShowCost()) return;
  ShowLabels();
}

bool CharEvolUI::ShowCost() {
  if (ItemIcon* icon = _CostA_ItemIcon.Get())
    icon->SetItemIconWithItemCode(MyItemIconType::Sprite, _CostA_ItemCode);
  SetText(_CostA_NameLabel, MyUtil::GetItemName(_CostA_ItemCode));
  const int k = GetEvolCount();
  if (k < 0) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Evol_001");
    Close();
    return false;
  }
  const Config_DbRow* config = MyUtil::GetConfigDB();
  // The price grows by a fixed step per evolution done: with C0 = 10, C1 = 5 and k = 2 it is 20
  // stones. Coins use C2 and C3 in the same way. Cost returns 64 bits, so the sum is formed in 64
  // bits before it is clamped.
  _CostA_Cost = Clamp32(Cost(config, 0) + k * Cost(config, 1));
  _Coin_Cost = Clamp32(Cost(config, 2) + k * Cost(config, 3));
  const int owned = MyUtil::GetItemCountFromInventory(_CostA_ItemCode);
  // A shortage puts a colour code in front: 3 owned of 20 gives "[FF3333](3/20)".
  SetText(_CostA_ValueLabel, std::string(owned < _CostA_Cost ? "[FF3333]" : "") + "(" +
                                 engine::Format::N0(owned) + "/" + engine::Format::N0(_CostA_Cost) + ")");
  SetText(_CoinCostLabel, engine::Format::N0(_Coin_Cost));
  return true;
}

void CharEvolUI::ShowLabels() {
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  if (!character) return;
  SetText(_CurrentLvLabel, "Lv." + std::to_string(character->_Level));
  // Shows the cap the next evolution would give, so a cap of 30 reads "Lv.31". Widening before the
  // addition keeps the largest 32-bit value from overflowing.
  SetText(_MaxLvLabel, "Lv." + engine::Format::N0(static_cast<std::int64_t>(character->_MaxLv) + 1));
}

void CharEvolUI::TouchStart() {
  UserMgr* owner = UserMgr::Singleton.Get();
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  // One evolution at a time: the next press waits for the effect to end.
  if (busy_ || owner == nullptr || !character) return;
  // Only a character standing at its cap may evolve; below it, nothing is charged.
  if (character->_Level < character->_MaxLv) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Char_Evol_01");
    return;
  }
  if (MyUtil::GetItemCountFromInventory(_CostA_ItemCode) < _CostA_Cost) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Evol_02");
    return;
  }
  // Placed after the stone check and before the stones are taken, so a refusal here ends the press
  // with no stones spent.
  if (!owner->SubCoin(_Coin_Cost)) return;
  RemoveStones(*owner, _CostA_ItemCode, _CostA_Cost);
  owner->SaveUserData();
  StartRoutine("StartEvol", StartEvol());
}

engine::Routine CharEvolUI::StartEvol() {
  busy_ = true;
  if (engine::GameObject* effect = _EffectUI.Get()) {
    // Nothing switches the effect off after an evolution, so it may still be active from the last
    // one; turning it off and on gives it a new activation.
    effect->SetActive(false);
    effect->SetActive(true);
  }
  // The cap is raised and saved before the wait, so closing the screen during the effect does not
  // lose the evolution.
  if (const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData()) ++character->_MaxLv;
  MyUtil::ReloadCharStat();
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
  co_await engine::WaitSeconds(kEffectSeconds);
  MyInventoryUI::ReloadShown();
  busy_ = false;
  // The cap has changed and with it the price. There is no wait between clearing busy_ and this
  // call, so no press can slip in and pay the old amount.
  if (ShowCost()) ShowLabels();
}

void CharEvolUI::Close() { engine::Destroy(&GetGameObject()); }

void CharEvolUI::RegisterTemplates() { engine::Resources::Register(std::string(kPath), BuildScreen); }

}  // namespace qv
