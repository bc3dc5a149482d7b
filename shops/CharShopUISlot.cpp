/*
 * Runs one character's card in the shop: what it shows, which button it offers, and what its
 * buttons do. Build creates the parts and wires the clicks, then Start fills them from the user's
 * record and the character table, using the object's name as the base code. SetState works out
 * whether the character is unowned, owned or active, and ShowBtn turns that into one visible
 * button. Buying and equipping change the user's record, have the shop reload its slots, and then
 * save. The remaining buttons open popups or the shop's detail panel.
 */
#include "shops/CharShopUISlot.h"

#include <string>

#include "core/AlertType.h"
#include "core/ETCMenuUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "items/MyInventoryUI.h"
#include "items/MyItemIconType.h"
#include "online/LobbyCharMgr.h"
#include "online/LobbyMainUI.h"
#include "shops/CharData.h"
#include "shops/CharShopUI.h"
#include "shops/SkinUI.h"
#include "stages/IllustUI.h"
#include "tables/Char_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr const char* kWho = "CharShopUISlot";
constexpr std::string_view kIllustPath = "UI/Lobby/IllustUI";
// Indexed by the item type's number in Start and used as child names in Build, so the order must
// match item types 0, 1 and 2.
constexpr const char* kSlotNames[] = {"Weapon", "Shield", "Accessori"};

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

// Gives null when the parent, the child or its label is missing, so callers can pass an unset
// Ref's pointer and test just the result.
engine::Label* LabelAt(engine::GameObject* parent, std::string_view path) {
  engine::GameObject* child = engine::FindChild(parent, path);
  return child != nullptr ? child->GetComponent<engine::Label>() : nullptr;
}

// A small captioned button of the slot.
engine::Button& SmallButton(engine::GameObject& parent, const char* name, std::string_view captionKey,
                            int depth, engine::Vector2 at, engine::Vector2 size = {150, 40}) {
  engine::Sprite& face = TemplateParts::Picture(parent, name, "Button_01", depth, size);
  face.GetTransform().SetLocalPosition(at);
  TemplateParts::Text(face.GetGameObject(), "Label", MyUtil::GetLocalizeTextWithKey(captionKey), depth + 1,
                      {}, {size.x - 10, size.y - 6});
  // The Button sits on the same object as the face, so hiding that object hides picture, caption
  // and click target together.
  return face.GetGameObject().AddComponent<engine::Button>();
}

}  // namespace

// The order matters: the state decides which table row is read, and the price must be known before
// ShowBtn can choose between the buy button and the not-for-sale mark.
void CharShopUISlot::Start() {
  const std::string base = _gameObject().Name();
  _CharData = MyUtil::GetCharDataWithCharBaseCode(base);
  SetState();
  // _CharData is read only when the state is not NoGet. Get rests on the same lookup that filled
  // _CharData; an unowned character has no record, so its level-1 code is used.
  const std::string levelKey =
      _State == CharShopState::NoGet ? MyUtil::GetCharDBCode(base, 1) : _CharData->GetCharDBCode();
  _CharDB = TableRegistry::_Char_DB->GetRow(levelKey);
  // An unowned character is left out because its key already was the level-1 code; a second lookup
  // would ask for the same row.
  if (_CharDB == nullptr && _State != CharShopState::NoGet) {
    // A level without its row: the level-1 row names the character instead.
    engine::Log::Warning("CharShopUISlot: " + levelKey + " has no row; the slot shows level 1");
    _CharDB = TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode(base, 1));
  }
  if (engine::Label* level = _LvLabel.Get())
    level->SetText(_State == CharShopState::NoGet ? "Lv. 1" : "Lv. " + engine::Format::N0(_CharData->_Level));
  // The price comes from the level-1 row whatever level the character has. Without that row the
  // cost is -1, which makes ShowBtn show the not-for-sale mark and TouchBuyBtn refuse.
  const Char_DbRow* first = TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode(base, 1));
  _Cost = first != nullptr ? first->_CashPrice : -1;
  if (engine::Label* cost = LabelAt(_BuyBtn.Get(), "Cost")) cost->SetText(engine::Format::N0(_Cost));
  ShowBtn();
  if (engine::Label* name = _NameLabel.Get())
    name->SetText(_CharDB != nullptr ? MyUtil::GetLocalizeTextWithKey(_CharDB->_Name) : base);
  // The label's own text, such as "17" from Build, is the argument of the localized phrase that
  // then replaces it. Running this twice would feed the finished phrase back in as the age.
  if (engine::Label* age = _AgeLabel.Get())
    age->SetText(MyUtil::GetLocalizeTextWithKey("char_age", age->Text()));
  if (_CharData) {
    engine::GameObject* potions = _PotionSlot.Get();
    // Bounded by both the equipped potions and the places in the template. Build makes three
    // places, so a fourth potion would end the loop at i = 3 without an icon.
    for (std::size_t i = 0; potions != nullptr && i < _CharData->_Equip_Potion.size(); ++i) {
      if (static_cast<int>(i) >= potions->GetTransform().ChildCount()) break;
      if (ItemIcon* icon =
              ItemIcon::MakeIn(&potions->GetTransform().GetChild(static_cast<int>(i))->GetGameObject()))
        icon->SetItemIconWithItemCode(MyItemIconType::Sprite, _CharData->_Equip_Potion[i]);
    }
  }
  // With no table row at all, the skill icon, its name and the slot count stay as Build left them,
  // and the name label falls back to the base code.
  if (_CharDB != nullptr) {
    if (ItemIcon* icon = ItemIcon::MakeIn(_SkillSlot.Get()))
      icon->SetItemIconWithItemCode(MyItemIconType::Sprite, _CharDB->_Skill_Code);
    if (engine::Label* skill = LabelAt(_SkillSlot.Get(), "SkillName"))
      skill->SetText(MyUtil::GetItemName(_CharDB->_Skill_Code));
    if (engine::Label* count = _SkillSlotCount.Get())
      count->SetText(MyUtil::GetLocalizeTextWithKey("value개", std::to_string(_CharDB->_Skill_Slot)));
  }
  if (_State != CharShopState::NoGet) {
    for (const auto& entry : _CharData->_Equip_Item) {
      // An equipped entry is resolved to the item itself through its unique ID. An empty entry
      // yields a null item and type -1, and so is skipped below.
      const std::shared_ptr<ItemData> item =
          entry ? MyUtil::GetItemDataWithUniqueID(entry->_UniqueId) : nullptr;
      const int type = entry ? static_cast<int>(entry->_ItemType) : -1;
      // Keeps the type within kSlotNames: 0, 1 and 2 have a place on the card, while a larger
      // value would index past the array.
      if (!item || type < 0 || type > 2) continue;
      if (ItemIcon* icon = ItemIcon::MakeIn(engine::FindChild(_EquipmentUI.Get(), kSlotNames[type]))) {
        icon->SetItemIconWithItemData(MyItemIconType::Sprite, item);
        icon->HideBuffSprite();
        icon->HideAdditivePassiveIcon();
        icon->HideUnique();
      }
    }
  }
  // An owned character shows the code its record gives, an unowned one the skin code for index 0.
  // The path is doubled because Build puts the picture "Char" inside a holder of the same name.
  if (engine::GameObject* portrait = engine::FindChild(&_gameObject(), "Char/Char"))
    if (auto* sprite = portrait->GetComponent<engine::Sprite>())
      sprite->SetSpriteName(_CharData ? _CharData->GetCharCode() : MyUtil::GetSkinCode(base, 0));
  StartRoutine("CenterNextFrame", CenterNextFrame());
}

// Each slot starts this routine, but only the active character's slot gets past the name test, so
// a single slot scrolls the list to itself. The one-frame wait lets the opening frame finish
// before the list is moved.
engine::Routine CharShopUISlot::CenterNextFrame() {
  co_await engine::NextFrame{};
  const std::shared_ptr<CharData> active = MyUtil::GetCurrentCharData();
  if (!active || active->_CharBaseCode != _gameObject().Name()) co_return;
  // The parent is the shop's "Grid" object, which carries the CenterOnChild. Under another parent
  // without one, nothing happens.
  if (engine::Transform* parent = _transform().Parent())
    if (auto* center = parent->GetGameObject().GetComponent<engine::CenterOnChild>())
      center->CenterOn(&_transform());
}

// Fetches _CharData again as well as the state, so a slot whose character has just been bought
// stops holding a null record.
void CharShopUISlot::SetState() {
  const std::string base = _gameObject().Name();
  _CharData = MyUtil::GetCharDataWithCharBaseCode(base);
  _State = CharShopUI::CheckHaveChar(base) ? CharShopState::Get : CharShopState::NoGet;
  const std::shared_ptr<CharData> active = MyUtil::GetCurrentCharData();
  // Tested last so that it overrides Get: the active character is owned too, and would otherwise
  // be offered the equip button.
  if (active && active->_CharBaseCode == base) _State = CharShopState::Equip;
}

// Hides the four choices first and then shows one, since they lie on the same spot. For an unowned
// character, a cost of -1 gives the NoBuy mark and any other cost the buy button.
void CharShopUISlot::ShowBtn() {
  for (auto* button : {&_EquipBtn, &_BuyBtn, &_InUseBtn, &_NoBuyBtn}) SetActive(*button, false);
  switch (_State) {
    case CharShopState::NoGet: SetActive(_Cost == -1 ? _NoBuyBtn : _BuyBtn, true); break;
    case CharShopState::Get: SetActive(_EquipBtn, true); break;
    case CharShopState::Equip: SetActive(_InUseBtn, true); break;
  }
}

void CharShopUISlot::TouchBuyBtn() {
  UserMgr* owner = UserMgr::Singleton.Get();
  const std::string base = _gameObject().Name();
  // Tested here, not by the button showing: an owned or unsold character is never bought.
  if (owner == nullptr || CharShopUI::CheckHaveChar(base) || _Cost < 0) return;
  // The payment comes before the character: if SubCash reports failure, nothing has been added and
  // nothing is saved.
  if (!owner->SubCash(_Cost)) return;
  MyUtil::AddNewChar(base);
  SimpleScript::MakeObjectWithParent(ETCMenuUI::kFlashPath, LobbyMainUI::EffectsOrMainUI());
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "NewChar_01");
  // Reloading this slot is what swaps its buy button for the equip button; the character now
  // counts as owned.
  if (CharShopUI* shop = GetComponentInParent<CharShopUI>()) shop->ReloadAllSlot();
  // Saved last, so that the stored record holds both the payment and the new character.
  owner->SaveUserData();
}

// Makes the first owned character with this base code the active one. If none matches, the loop
// runs out and nothing changes.
void CharShopUISlot::TouchEquipBtn() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  const std::string base = _gameObject().Name();
  const auto& list = owner->_QVUserData._CharList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i] || list[i]->_CharBaseCode != base) continue;
    // The active character is kept as a position in _CharList, not as a code. It has to be set
    // before the reloads below, because the slots compare themselves with the current character.
    owner->_QVUserData._CurrentCharIndex = static_cast<std::int32_t>(i);
    SimpleScript::MakeObjectWithParent(ETCMenuUI::kFlashPath, LobbyMainUI::EffectsOrMainUI());
    if (LobbyCharMgr* town = LobbyCharMgr::Find()) town->ReloadCharObj();
    if (CharShopUI* shop = GetComponentInParent<CharShopUI>()) shop->ReloadAllSlot();
    owner->SaveUserData();
    // The inventory screen may not exist while the shop is open, so each link is tested; if it is
    // there, it is told to reload its item info.
    if (LobbyMainUI* lobby = LobbyMainUI::Singleton.Get())
      if (engine::GameObject* inventory = lobby->_MyInventory.Get())
        if (auto* screen = inventory->GetComponent<MyInventoryUI>()) screen->ReloadItemInfo();
    if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kEquipSound);
    return;
  }
}

// The popup displays an item, so one is made from the character's skill code. Without a table row
// there is no code, and the touch does nothing.
void CharShopUISlot::TouchSkillInfo() {
  if (_CharDB == nullptr) return;
  std::shared_ptr<ItemData> skill = MyUtil::MakeNewItemData(_CharDB->_Skill_Code);
  if (!skill) return;
  engine::GameObject* popup = SimpleScript::MakeObjectWithParent(ItemInfoUI::kPath, MyUtil::GetMainUI());
  if (ItemInfoUI* info = popup != nullptr ? popup->GetComponent<ItemInfoUI>() : nullptr)
    info->SetItemData(skill);
}

// There is no ownership test here, so the skin list also opens for characters the user does not
// have.
void CharShopUISlot::ShowSkinUI() {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(SkinUI::kPath, MyUtil::GetMainUI());
  if (SkinUI* list = made != nullptr ? made->GetComponent<SkinUI>() : nullptr)
    list->SetCharBaseCode(_gameObject().Name(), true);
}

void CharShopUISlot::ShowIllust() {
  // Checked before anything is made, so an illustration template that is not ready opens no
  // viewer. kWho names this class as the one asking.
  if (!ScreenCheck::TemplateReady(kIllustPath, kWho)) return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(kIllustPath, MyUtil::GetMainUI());
  if (IllustUI* viewer = made != nullptr ? made->GetComponent<IllustUI>() : nullptr)
    viewer->SetCharCode(_gameObject().Name());
}

void CharShopUISlot::ShowCharInfo() {
  // Passes its own object because the shop reads both the name and the portrait from it.
  if (CharShopUI* shop = GetComponentInParent<CharShopUI>()) shop->ShowCharInfo(&_gameObject(), _State);
}

// Fills the Refs that Start and ShowBtn use later. Several child names are also part of the
// contract, because Start finds them by path: "Char/Char", "SkillName", "Cost" and the names in
// kSlotNames.
engine::GameObject& CharShopUISlot::Build(engine::GameObject& parent, const std::string& baseCode,
                                          int depth) {
  // The characters' ages are the template's own texts.
  static constexpr std::pair<std::string_view, std::string_view> kAges[] = {
      {"Char_01", "17"}, {"Char_02", "19"}, {"Char_03", "23"}, {"Char_04", "16"}, {"Char_05", "210"}};
  engine::GameObject& root = engine::GameObject::Create(baseCode, &parent);
  auto& face = root.AddComponent<engine::Sprite>();
  face.SetSpriteName("Slot_BG");
  face.SetDepth(depth);
  face.SetSize({180, 440});
  auto& slot = root.AddComponent<CharShopUISlot>();
  engine::GameObject& portrait = engine::GameObject::Create("Char", &root);
  portrait.GetTransform().SetLocalPosition({0, 150, 0});
  // The sprite name is left empty here; Start sets it once it knows whether the character is
  // owned. Touching the portrait opens the illustration.
  TemplateParts::Picture(portrait, "Char", "", depth + 1, {110, 110})
      .GetGameObject()
      .AddComponent<engine::Button>()
      .onClick.Add(&slot, &CharShopUISlot::ShowIllust);
  slot._NameLabel = &TemplateParts::Text(root, "Name", "", depth + 1, {0, 80}, {170, 28});
  slot._LvLabel = &TemplateParts::Text(root, "Lv", "", depth + 1, {-40, 52}, {90, 26});
  // A base code missing from kAges leaves the age empty, and Start then passes that empty text to
  // the localized phrase.
  std::string age;
  for (const auto& [code, years] : kAges)
    if (code == baseCode) age = years;
  slot._AgeLabel = &TemplateParts::Text(root, "Age", age, depth + 1, {45, 52}, {90, 26});
  slot._SkillSlotCount = &TemplateParts::Text(root, "SkillSlotCount", "", depth + 1, {45, 20}, {90, 26});
  engine::GameObject& ui = engine::GameObject::Create("UI", &root);
  engine::GameObject& skill =
      TemplateParts::Picture(ui, "SkillSlot", "Slot_BG", depth + 1, {60, 60}).GetGameObject();
  skill.GetTransform().SetLocalPosition({-45, 10, 0});
  skill.AddComponent<engine::Button>().onClick.Add(&slot, &CharShopUISlot::TouchSkillInfo);
  TemplateParts::Text(skill, "SkillName", "", depth + 1, {0, -40}, {120, 24});
  slot._SkillSlot = &skill;
  engine::GameObject& potions = engine::GameObject::Create("Potion", &ui);
  potions.GetTransform().SetLocalPosition({0, -60, 0});
  // Three places 55 apart around the centre: i = 0, 1, 2 gives x = -55, 0, 55. They are empty
  // holders that Start puts icons into by index, so their order is the order of the equipped
  // potions.
  for (int i = 0; i < 3; ++i)
    engine::GameObject::Create("Potion_" + std::to_string(i + 1), &potions)
        .GetTransform()
        .SetLocalPosition({static_cast<float>(-55 + 55 * i), 0, 0});
  slot._PotionSlot = &potions;
  engine::GameObject& equipment = engine::GameObject::Create("EquipmentUI", &root);
  equipment.GetTransform().SetLocalPosition({0, -110, 0});
  // The same spacing as the potions, but Start finds these holders by name, not by index.
  for (int i = 0; i < 3; ++i)
    engine::GameObject::Create(kSlotNames[i], &equipment)
        .GetTransform()
        .SetLocalPosition({static_cast<float>(-55 + 55 * i), 0, 0});
  slot._EquipmentUI = &equipment;
  // Equip, Buy, InUse and NoBuy all sit at this holder's origin, which is why ShowBtn must leave
  // just one of them active.
  engine::GameObject& buttons = engine::GameObject::Create("Btn", &ui);
  buttons.GetTransform().SetLocalPosition({0, -160, 0});
  SmallButton(buttons, "Equip", "CharShop_Equip_01", depth + 2, {})
      .onClick.Add(&slot, &CharShopUISlot::TouchEquipBtn);
  slot._EquipBtn = engine::FindChild(&buttons, "Equip");
  engine::Button& buy = SmallButton(buttons, "Buy", "CharShop_Buy_01", depth + 2, {});
  buy.onClick.Add(&slot, &CharShopUISlot::TouchBuyBtn);
  // Moves the caption 35 to the left to make room for the price, which is placed 35 to the right
  // on the same button. SmallButton has just created "Label", so the lookup is used without a
  // test.
  engine::FindChild(&buy.GetGameObject(), "Label")->GetTransform().SetLocalPosition({-35, 0, 0});
  TemplateParts::Text(buy.GetGameObject(), "Cost", "", depth + 3, {35, 0}, {70, 30});
  slot._BuyBtn = &buy.GetGameObject();
  // Makes a plain picture with a caption and no Button, so InUse and NoBuy have no click handler.
  const auto mark = [&](const char* name, const char* caption) {
    engine::GameObject& object =
        TemplateParts::Picture(buttons, name, "Button_Off", depth + 2, {150, 40}).GetGameObject();
    TemplateParts::Text(object, "Label", MyUtil::GetLocalizeTextWithKey(caption), depth + 3, {}, {140, 34});
    return &object;
  };
  slot._InUseBtn = mark("InUse", "CharShop_InUse_01");
  slot._NoBuyBtn = mark("NoBuy", "CharShop_NoBuy_01");
  // Info and Skin hang on the root, outside the "Btn" holder, so ShowBtn does not touch them and
  // they stay available in each state.
  SmallButton(root, "InfoBtn", "CharShop_Info_01", depth + 2, {-45, -205}, {85, 34})
      .onClick.Add(&slot, &CharShopUISlot::ShowCharInfo);
  SmallButton(root, "SkinBtn", "CharShop_Skin_01", depth + 2, {45, -205}, {85, 34})
      .onClick.Add(&slot, &CharShopUISlot::ShowSkinUI);
  return root;
}

}  // namespace qv
