/*
 * Fills one skin slot and carries out buying and wearing that skin for the active character.
 * SetSkinSlotData stores the code, passive and prices, and ShowBtn then picks which of four button
 * objects is visible. Buying goes from TouchBuyBtn through a confirmation dialog to BuySkin, which
 * pays and appends the code to the character's _Skin. Wearing copies the index found by ShowBtn
 * into _CurrentSkinIndex. The touch handlers work from the stored values, so SetSkinSlotData has
 * to run before the first tap.
 */
#include "shops/SkinSlotUI.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/AlertType.h"
#include "core/ETCMenuUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/SimpleScript.h"
#include "core/SystemAlertUI.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenPosition.h"
#include "online/LobbyCharMgr.h"
#include "online/LobbyMainUI.h"
#include "shops/CharData.h"
#include "shops/MyCharUI.h"
#include "shops/SkinUI.h"
#include "tables/Skin_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kDepth = 345;

// The bonus line's stats in the order the first positive one is looked for.
struct Bonus {
  // Localization key of the stat's name, not the text shown.
  std::string_view key;
  // Used only to test whether the stat is above zero, so whole-number fields can be cast to float
  // without touching the text.
  std::function<float(const Passive&)> value;
  // Formats the original field, with the unit or prefix that belongs to this stat.
  std::function<std::string(const Passive&)> text;
};
// The array order is the priority. A passive with _IncATK 5 and _CRI 2.5 shows the attack line
// alone, because attack comes earlier. The table is built on the first call and then reused by
// every slot.
const std::array<Bonus, 14>& Bonuses() {
  using engine::Format;
  static const std::array<Bonus, 14> bonuses = {{
      {"최대 HP 증가", [](const Passive& p) { return static_cast<float>(p._IncMaxHP); },
       [](const Passive& p) { return Format::N0(p._IncMaxHP); }},
      {"공격력 증가", [](const Passive& p) { return static_cast<float>(p._IncATK); },
       [](const Passive& p) { return Format::N0(p._IncATK); }},
      {"방어력 증가", [](const Passive& p) { return static_cast<float>(p._IncDEF); },
       [](const Passive& p) { return Format::N0(p._IncDEF); }},
      {"공격 속도", [](const Passive& p) { return p._ATKSpeed; },
       [](const Passive& p) { return Format::Fixed(p._ATKSpeed, 1); }},
      {"이동 속도 증가", [](const Passive& p) { return p._IncMoveSpeed; },
       [](const Passive& p) { return Format::Fixed(p._IncMoveSpeed, 1); }},
      {"치명타 확률", [](const Passive& p) { return p._CRI; },
       [](const Passive& p) { return Format::Fixed(p._CRI, 1); }},
      {"치명타 대미지 증가", [](const Passive& p) { return p._IncCRIDamage; },
       [](const Passive& p) { return Format::Fixed(p._IncCRIDamage, 1) + "%"; }},
      {"골드 획득 증가", [](const Passive& p) { return p._IncCoin; },
       [](const Passive& p) { return Format::Fixed(p._IncCoin, 1) + "%"; }},
      {"보스 추가 대미지", [](const Passive& p) { return static_cast<float>(p._BossAddDamage); },
       [](const Passive& p) { return Format::N0(p._BossAddDamage); }},
      {"탄막 대미지 감소", [](const Passive& p) { return p._DecBulletDamage; },
       [](const Passive& p) { return Format::Fixed(p._DecBulletDamage, 1) + "%"; }},
      {"추가 대미지", [](const Passive& p) { return p._DoubleDamage; },
       [](const Passive& p) { return Format::N0(p._DoubleDamage); }},
      {"적 방어력 관통", [](const Passive& p) { return p._Penetration; },
       [](const Passive& p) { return Format::Fixed(p._Penetration, 1) + "%"; }},
      {"회피 확률 증가", [](const Passive& p) { return p._Miss; },
       [](const Passive& p) { return Format::Fixed(p._Miss, 1) + "%"; }},
      {"추가 스킬 레벨", [](const Passive& p) { return static_cast<float>(p._IncSkillLv); },
       [](const Passive& p) { return "+ Lv." + std::to_string(p._IncSkillLv); }},
  }};
  return bonuses;
}

// A reference that yields no object is passed over, so callers needn't test each button.
void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

// Does nothing when there is no main UI or no MyCharUI under it, so buying and wearing also work
// without that panel.
void RedrawPanel() {
  if (engine::GameObject* ui = MyUtil::GetMainUI())
    if (auto* panel = ui->GetComponentInChildren<MyCharUI>()) panel->ReloadMyCharUI();
}

}  // namespace

// Expects a newly made slot, as SkinUI gives it. The bob's duration is multiplied in place and the
// bonus labels are written only when a bonus is found, so both rely on the template's starting
// values.
void SkinSlotUI::SetSkinSlotData(std::string_view SkinCode, bool IsNoneBtn) {
  _SkinCode = std::string(SkinCode);
  _IsNoneBtn = IsNoneBtn;
  // May be null for a code without a row. The slot then shows the code as its name and both prices
  // become 0.
  _SkinDB = TableRegistry::_Skin_DB->GetRow(_SkinCode);
  _SkinPassive = MyUtil::GetSkinPassive(_SkinCode);
  if (engine::Sprite* sprite = _CharSprite.Get()) {
    // The skin code doubles as the sprite name. The template's one-second bob ends up between 0.7
    // and 1 second long.
    sprite->SetSpriteName(_SkinCode);
    // The slots bob out of step.
    if (auto* bob = sprite->GetGameObject().GetComponent<engine::TweenPosition>())
      bob->duration *= engine::Random::Range(0.7f, 1.0f);
  }
  if (engine::Label* name = _SkinNameLabel.Get())
    name->SetText(_SkinDB != nullptr ? MyUtil::GetLocalizeTextWithKey(_SkinDB->_Name) : _SkinCode);
  for (const Bonus& bonus : Bonuses()) {
    // Zero and negative values are skipped. If no stat passes, the loop ends without touching the
    // labels and the template's no-bonus text stays.
    if (bonus.value(_SkinPassive) <= 0.0f) continue;
    if (engine::Label* label = _BuffNameLabel.Get())
      label->SetText(MyUtil::GetLocalizeTextWithKey(bonus.key));
    if (engine::Label* label = _BuffValueLabel.Get()) label->SetText(bonus.text(_SkinPassive));
    // Cleared because this text lies across the same area as the two bonus lines.
    if (engine::Label* label = _NoBuffLabel.Get()) label->SetText("");
    break;
  }
  // Needs _SkinCode and _IsNoneBtn, both set above.
  ShowBtn();
  _CashPrice = _SkinDB != nullptr ? _SkinDB->_CashPrice : 0;
  _CoinPrice = _SkinDB != nullptr ? _SkinDB->_CoinPrice : 0;
  engine::GameObject* buy = _BuyBtn.Get();
  engine::GameObject* coin = engine::FindChild(buy, "Coin");
  engine::GameObject* cash = engine::FindChild(buy, "Cash");
  // Both holders go dark first, so at most one currency is visible afterwards.
  if (coin != nullptr) coin->SetActive(false);
  if (cash != nullptr) cash->SetActive(false);
  const auto price = [](engine::GameObject* holder, int value) {
    if (holder == nullptr) return;
    holder->SetActive(true);
    if (auto* label = holder->GetComponentInChildren<engine::Label>())
      label->SetText(engine::Format::N0(value));
  };
  // A cash price wins over a coin price: with cash 300 and coins 5,000 the slot shows only the
  // 300. BuySkin makes the same choice, so the two must change together. With both at 0 no price
  // is shown.
  if (_CashPrice > 0) {
    price(cash, _CashPrice);
  } else if (_CoinPrice > 0) {
    price(coin, _CoinPrice);
  }
}

// Turns all four objects off and then at most one on. The order of the tests matters: look-only
// mode comes before ownership, and the worn skin before the owned ones. Without an active
// character all four stay off.
void SkinSlotUI::ShowBtn() {
  for (auto* button : {&_InUseBtn, &_BuyBtn, &_EquipBtn, &_NoneBtn}) SetActive(*button, false);
  if (_IsNoneBtn) {
    SetActive(_NoneBtn, true);
    return;
  }
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  if (!character) return;
  // The worn skin gets a plain mark that has no click handler. _SkinIndex isn't updated on this
  // path.
  if (character->GetCharCode() == _SkinCode) {
    SetActive(_InUseBtn, true);
    return;
  }
  const auto owned = std::find(character->_Skin.begin(), character->_Skin.end(), _SkinCode);
  if (owned != character->_Skin.end()) {
    // Position within the character's own list, which TouchEquipBtn later writes back. In a list
    // of A, B, C the skin C gives 2.
    _SkinIndex = static_cast<std::int32_t>(owned - character->_Skin.begin());
    SetActive(_EquipBtn, true);
  } else {
    SetActive(_BuyBtn, true);
  }
}

// Only asks; nothing is paid until the dialog's DoneMethod runs BuySkin.
void SkinSlotUI::TouchBuyBtn() {
  engine::GameObject* made =
      SimpleScript::MakeObjectWithParent(SystemAlertUI::kPath, LobbyMainUI::ScreensOrMainUI());
  SystemAlertUI* dialog = made != nullptr ? made->GetComponent<SystemAlertUI>() : nullptr;
  if (dialog == nullptr) return;
  // The question names the skin as the slot shows it, or by its code when there is no label.
  const std::string name = _SkinNameLabel ? _SkinNameLabel->Text() : _SkinCode;
  dialog->SetSystemAlert(MyUtil::GetLocalizeTextWithKey("구입 확인"),
                         MyUtil::GetLocalizeTextWithKey("SkinBuyText", "'" + name + "'"));
  // Holds a Ref rather than a bare pointer: the list can be closed and the slot destroyed while
  // the dialog is open, and the confirmation then does nothing.
  SystemAlertUI::DoneMethod.Add([self = engine::Ref<SkinSlotUI>(this)] {
    if (SkinSlotUI* slot = self.Get()) slot->BuySkin();
  });
}

// Looks up the owner and the active character afresh, since either may have changed while the
// dialog was open. Payment comes before the skin is added, and saving comes last so that it covers
// both.
void SkinSlotUI::BuySkin() {
  UserMgr* owner = UserMgr::Singleton.Get();
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  if (owner == nullptr || !character) return;
  // A second confirmation for a skin already bought pays nothing.
  if (std::find(character->_Skin.begin(), character->_Skin.end(), _SkinCode) != character->_Skin.end())
    return;
  // The currency shown is the one paid: cash when the skin has a cash price.
  const bool paid = _CashPrice > 0 ? owner->SubCash(_CashPrice) : owner->SubCoin(_CoinPrice);
  // A refused payment leaves the skin list as it was.
  if (!paid) return;
  // Appended at the end, so the indexes of skins already owned, _CurrentSkinIndex among them, keep
  // their meaning.
  character->_Skin.push_back(_SkinCode);
  if (SkinUI* list = GetComponentInParent<SkinUI>()) {
    list->GetGameObject().SetActive(false);
    list->GetGameObject().SetActive(true);
  }
  // Now finds the new code at the end of the list, stores its index and swaps the buy button for
  // the equip button.
  ShowBtn();
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "Buy_Skin_01");
  // Stats are reloaded before the panel is redrawn, so the panel doesn't draw from the old ones.
  MyUtil::ReloadCharStat();
  RedrawPanel();
  // Saved at once: a purchase must not wait for the panel to close.
  owner->SaveUserData();
}

void SkinSlotUI::TouchEquipBtn() {
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  // _SkinIndex starts at 0, so an empty skin list is stopped here as well (0 >= 0).
  if (!character || _SkinIndex < 0 || _SkinIndex >= static_cast<int>(character->_Skin.size())) return;
  // Set before the reloads below, which depend on the skin now worn.
  character->_CurrentSkinIndex = _SkinIndex;
  MyUtil::ReloadCharStat();
  // The list is hidden, not destroyed, so this slot is still alive for the remaining lines.
  if (SkinUI* list = GetComponentInParent<SkinUI>()) list->GetGameObject().SetActive(false);
  RedrawPanel();
  SimpleScript::MakeObjectWithParent(ETCMenuUI::kFlashPath, LobbyMainUI::EffectsOrMainUI());
  if (LobbyCharMgr* town = LobbyCharMgr::Find()) town->ReloadCharObj();
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kEquipSound);
}

void SkinSlotUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("SkinSlotUI");
    auto& face = root.AddComponent<engine::Sprite>();
    face.SetSpriteName("Slot_BG");
    face.SetDepth(kDepth);
    face.SetSize({205, 370});
    auto& slot = root.AddComponent<SkinSlotUI>();
    // Contents sit one depth above the slot's face, and the parts inside a button or mark sit one
    // higher still.
    engine::Sprite& portrait = TemplateParts::Picture(root, "CharSprite", "", kDepth + 1, {120, 120});
    portrait.GetTransform().SetLocalPosition({0, 100, 0});
    auto& bob = portrait.GetGameObject().AddComponent<engine::TweenPosition>();
    bob.from = {0, 100, 0};
    // Ten units above the start; with PingPong the portrait drifts up and back without a jump.
    bob.to = {0, 110, 0};
    bob.duration = 1.0f;
    bob.style = engine::Tweener::Style::PingPong;
    slot._CharSprite = &portrait;
    slot._SkinNameLabel = &TemplateParts::Text(root, "Name", "", kDepth + 1, {0, 20}, {190, 30});
    engine::GameObject& buff = engine::GameObject::Create("Buff", &root);
    buff.GetTransform().SetLocalPosition({0, -30, 0});
    slot._BuffNameLabel = &TemplateParts::Text(buff, "Name", "", kDepth + 1, {0, 0}, {190, 26});
    slot._BuffValueLabel = &TemplateParts::Text(buff, "Value", "", kDepth + 1, {0, -28}, {190, 26});
    // Written once here and left standing until SetSkinSlotData finds a bonus.
    slot._NoBuffLabel = &TemplateParts::Text(buff, "NoBuff", MyUtil::GetLocalizeTextWithKey("Skin_NoBuff_01"),
                                             kDepth + 1, {0, -14}, {190, 26});
    // The buttons share one position with the marks below. This works because ShowBtn shows no
    // more than one of the four.
    const auto button = [&](const char* name, const char* caption) -> engine::Button& {
      return TemplateParts::CaptionButton(root, name, caption, kDepth + 1, {0, -130});
    };
    engine::Button& buy = button("Buy", "Skin_Buy_01");
    buy.onClick.Add(&slot, &SkinSlotUI::TouchBuyBtn);
    // SetSkinSlotData finds these holders by the child names "Coin" and "Cash", and the icon's
    // sprite name is built from the same word, so a rename has to reach all three.
    for (const char* currency : {"Coin", "Cash"}) {
      engine::GameObject& holder = engine::GameObject::Create(currency, &buy.GetGameObject());
      holder.GetTransform().SetLocalPosition({0, 50, 0});
      TemplateParts::Picture(holder, "Icon", std::string("Icon_") + currency, kDepth + 2, {26, 26})
          .GetTransform()
          .SetLocalPosition({-50, 0, 0});
      TemplateParts::Text(holder, "Price", "", kDepth + 2, {20, 0}, {120, 26});
      holder.SetActive(false);
    }
    slot._BuyBtn = &buy.GetGameObject();
    engine::Button& equip = button("Equip", "Skin_Equip_01");
    equip.onClick.Add(&slot, &SkinSlotUI::TouchEquipBtn);
    slot._EquipBtn = &equip.GetGameObject();
    // Makes a picture with a caption but no Button, for the two states in which there is nothing
    // to tap.
    const auto mark = [&](const char* name, const char* caption) {
      engine::GameObject& object =
          TemplateParts::Picture(root, name, "Button_Off", kDepth + 1, {200, 72}).GetGameObject();
      object.GetTransform().SetLocalPosition({0, -130, 0});
      TemplateParts::Text(object, "Label", MyUtil::GetLocalizeTextWithKey(caption), kDepth + 2, {},
                          {190, 60});
      return &object;
    };
    slot._InUseBtn = mark("InUse", "Skin_InUse_01");
    slot._NoneBtn = mark("None", "Skin_None_01");
    return &root;
  });
}

}  // namespace qv
