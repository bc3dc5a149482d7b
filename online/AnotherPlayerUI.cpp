/*
 * Builds the screen for another player's profile and fills it. RegisterTemplates makes the layout
 * and wires the labels and holders; SetServerPlayer then copies the profile into _PlayerData, from
 * which the figure, the information with the worn pieces, and the play time are each drawn. The
 * profile's skin, item codes and play time are checked before use, and a bad value leaves out its
 * own part while the rest of the screen is still filled.
 */
#include "online/AnotherPlayerUI.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "battle/MyCharType.h"
#include "battle/Player.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/render/MapSymbol.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"
#include "items/MyItemType.h"
#include "shops/CharData.h"
#include "shops/CharPassiveUI.h"
#include "shops/MyCharUI.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 330;
constexpr std::string_view kWho = "AnotherPlayerUI";
constexpr std::string_view kFigurePrefix = "Character/MyChar/";
// The order must follow the numeric values of MyItemType from 0 to 2, because ShowEquipment uses
// the type as the index into the holders created under these names.
constexpr const char* kSlotNames[] = {"Weapon", "Shield", "Accessori"};

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
  if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

// Item codes come from another player: only a code of the item table is made.
bool IsItemCode(std::string_view code) {
  // Without an item table no code passes, so no worn piece is made.
  return !code.empty() && TableRegistry::_Item_DB && TableRegistry::_Item_DB->FindRow(code) != nullptr;
}

}  // namespace

std::optional<std::string> AnotherPlayerUI::PlayTimeText(std::string_view minutes) {
  std::int64_t total = 0;
  // The parse must use up the whole text. "90" passes; "90m" stops before the end, " 90" and "+90"
  // do not start with a digit, "-5" is negative, and a number too large for 64 bits reports an
  // error, so these all give none.
  const auto [end, error] = std::from_chars(minutes.data(), minutes.data() + minutes.size(), total);
  if (minutes.empty() || error != std::errc() || end != minutes.data() + minutes.size() || total < 0)
    return std::nullopt;
  return MyCharUI::PlayTimeText(minutes);
}

void AnotherPlayerUI::SetServerPlayer(const ServerPlayer& player) {
  // The copy comes first because the steps below dereference _PlayerData without a null check.
  _PlayerData = player.Clone();
  MakeModel();
  ShowInfo();
  ShowPlayTime();
}

void AnotherPlayerUI::MakeModel() {
  engine::GameObject* place = _CharPos.Get();
  if (place == nullptr) return;
  const ServerPlayer& player = *_PlayerData;
  const std::string model = std::string(kFigurePrefix) + player.SkinCode;
  // An empty skin code would leave only the folder prefix as the path, so it is refused before the
  // lookup. The rest of the profile still shows without a figure.
  if (player.SkinCode.empty() || !engine::Resources::Exists(model)) {
    engine::Log::Warning(std::string(kWho) + ": no figure \"" + model + "\" for " + player.Nick);
    return;
  }
  engine::GameObject* figure = SimpleScript::MakeObjectWithParent(model, place);
  if (figure == nullptr) return;
  // The negative x scale mirrors the figure; the position and rotation set at the end leave it in
  // place.
  figure->GetTransform().SetLocalScale({-1, 1, 1});
  if (Player* unit = figure->GetComponent<Player>()) {
    unit->SetJustSprite();
    auto data = std::make_shared<CharData>();
    data->_PassiveData = player.Passive;
    unit->SetCharDataWithCharType(data, MyCharType::Player);
    for (const auto& item : player.EquipItemData)
      if (item && IsItemCode(item->ItemCode)) unit->SetCustomEquipment(item->ItemCode);
    unit->_AtkStop = true;
  }
  // A figure on a screen, not a walker of the town's map.
  if (auto* symbol = figure->GetComponent<engine::MapSymbol>()) symbol->SetEnabled(false);
  figure->GetTransform().SetLocalPosition({0, 0, 0});
  figure->GetTransform().SetLocalEulerAngles({0, 0, 0});
}

void AnotherPlayerUI::ShowInfo() {
  const ServerPlayer& player = *_PlayerData;
  SetText(_LvLabel, "Lv." + std::to_string(player.Lv));
  SetText(_NickLabel, player.Nick);
  if (engine::GameObject* holder = _PassivePos.Get()) {
    // Removes the sheet of an earlier profile, so that two never lie on top of each other.
    engine::DestroyChildren(holder);
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(CharPassiveUI::kPath, holder);
    if (CharPassiveUI* sheet = made != nullptr ? made->GetComponent<CharPassiveUI>() : nullptr) {
      CharData data;
      data._Level = player.Lv;
      data._PassiveData = player.Passive;
      sheet->SetCharData(data);
    }
    // Done after the new sheet is in place, so a scroll position left from earlier content does
    // not carry over.
    if (auto* view = holder->GetComponentInParent<engine::ScrollView>()) view->ResetPosition();
  }
  if (engine::Label* comment = _LobbyCommentLabel.Get()) {
    if (player._LobbyComment.empty()) {
      comment->SetText(MyUtil::GetLocalizeTextWithKey(kNoCommentKey));
      comment->SetAlpha(kNoCommentAlpha);
    } else {
      comment->SetText(player._LobbyComment);
      // Set again on purpose: the label may still carry the fainter alpha of an earlier empty
      // comment.
      comment->SetAlpha(1.0f);
    }
  }
  ShowEquipment();
}

void AnotherPlayerUI::ShowEquipment() {
  for (const auto& entry : _PlayerData->EquipItemData) {
    if (!entry || entry->ItemCode.empty()) continue;
    if (!IsItemCode(entry->ItemCode)) {
      engine::Log::Warning(std::string(kWho) + ": the worn piece \"" + entry->ItemCode +
                           "\" is no item; it is not shown");
      continue;
    }
    std::shared_ptr<ItemData> item = MyUtil::MakeNewItemData(entry->ItemCode);
    if (!item) continue;
    item->_EnchantCount = entry->EnchantCount;
    // Slot i gets crystal i; codes beyond the item's slots are dropped.
    for (std::size_t i = 0; i < item->_AdditivePassive.size() && i < entry->CrystalList.size(); ++i) {
      const std::string& crystal = entry->CrystalList[i];
      // An empty code is written and leaves the slot empty. An unknown code is skipped, so the
      // slot keeps what the newly made item had there.
      if (crystal.empty() || IsItemCode(crystal)) item->_AdditivePassive[i]._ItemCode = crystal;
    }
    const MyItemType type = MyUtil::GetItemTypeWithItemCode(entry->ItemCode);
    const int index = static_cast<int>(type);
    // The type picks the holder: value 1 goes to the second one, "Shield". Other item types have
    // no holder on this screen and are passed over.
    if (index < 0 || index > 2) continue;
    engine::GameObject* parent = _EquipItemPos[static_cast<std::size_t>(index)].Get();
    if (parent == nullptr) continue;
    engine::Transform* slot = parent->GetTransform().Find("Icon");
    if (ItemIcon* icon = ItemIcon::MakeIn(slot ? &slot->GetGameObject() : nullptr))
      icon->SetItemIconWithItemData(MyItemIconType::Sprite, item);
    if (engine::Transform* name = parent->GetTransform().Find("Name"))
      if (auto* label = name->GetGameObject().GetComponent<engine::Label>())
        label->SetText(MyUtil::GetItemName(*item));
  }
}

void AnotherPlayerUI::ShowPlayTime() {
  const std::string& minutes = _PlayerData->_PlayTime;
  // An empty play time is normal and logs nothing; the "-" from the template stays.
  if (minutes.empty()) return;
  if (std::optional<std::string> text = PlayTimeText(minutes)) {
    SetText(_PlayTimeLabel, *text);
  } else {
    // Free text of another player's profile: the template's text stays.
    engine::Log::Warning(std::string(kWho) + ": the play time \"" + minutes.substr(0, 32) +
                         "\" is not a count of minutes");
  }
}

// The component sits on the template's root, so closing removes the whole screen.
void AnotherPlayerUI::TouchClose() { engine::Destroy(&_gameObject()); }

void AnotherPlayerUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("AnotherPlayerUI", kPanelDepth);
    auto& screen = root.AddComponent<AnotherPlayerUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {860, 620}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("AnotherPlayer_Title_01"), 2, {0, 275},
                        {500, 40});
    screen._LvLabel = &TemplateParts::Text(ui, "Lv", "", 2, {-330, 225}, {120, 36});
    screen._NickLabel = &TemplateParts::Text(ui, "Nick", "", 2, {-170, 225}, {240, 36});
    // UI units are a hundred world units: the figure's (-1, 1, 1) stays its own.
    engine::GameObject& charPos = engine::GameObject::Create("CharPos", &ui);
    charPos.GetTransform().SetLocalPosition({-250, 40, 0});
    // MakeModel's figure with scale (-1, 1, 1) comes to (-100, 100, 100) in the panel's units.
    charPos.GetTransform().SetLocalScale({100, 100, 100});
    screen._CharPos = &charPos;

    engine::GameObject& view = engine::GameObject::Create("PassiveScroll", &ui);
    view.GetTransform().SetLocalPosition({220, 40, 0});
    auto& clip = view.AddComponent<engine::Panel>();
    // One above the screen's own depth, 331 against 330, so the clipped sheet draws over the
    // popup.
    clip.SetDepth(kPanelDepth + 1);
    clip.SetClipping({360, 360});
    view.AddComponent<engine::ScrollView>();
    engine::GameObject& sheet = engine::GameObject::Create("PassivePos", &view);
    sheet.GetTransform().SetLocalPosition({0, 160, 0});
    screen._PassivePos = &sheet;

    for (std::size_t i = 0; i < screen._EquipItemPos.size(); ++i) {
      engine::GameObject& slot = engine::GameObject::Create(kSlotNames[i], &ui);
      // The slots stand 130 apart, at x -380, -250 and -120. ShowEquipment finds the children made
      // below by their names "Icon" and "Name".
      slot.GetTransform().SetLocalPosition({-380.0f + 130.0f * static_cast<float>(i), -170, 0});
      engine::GameObject::Create("Icon", &slot);
      TemplateParts::Text(slot, "Name", "", 3, {0, -60}, {125, 30});
      screen._EquipItemPos[i] = &slot;
    }
    TemplateParts::Text(ui, "PlayTimeCaption", MyUtil::GetLocalizeTextWithKey("AnotherPlayer_PlayTime_01"), 2,
                        {60, -150}, {160, 30});
    screen._PlayTimeLabel = &TemplateParts::Text(ui, "PlayTime", "-", 2, {240, -150}, {200, 30});
    screen._LobbyCommentLabel = &TemplateParts::Text(ui, "LobbyComment", "", 2, {150, -200}, {400, 40});
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -265})
        .onClick.Add(&screen, &AnotherPlayerUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
