/*
 * Builds the character panel in code and fills it from the current character of the player's
 * record. Start raises the level caps and then calls ReloadMyCharUI, which draws the equipment
 * first and goes on to the info, model and stat sheet only if no worn piece was missing. Each of
 * these steps fetches the current character anew, so a reload is enough after a change of
 * character or gear. The buttons open further screens, some of which replace the panel. Once Close
 * has set closing_, neither Start nor a reload draws anything more.
 */
#include "shops/MyCharUI.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"
#include "items/MyItemType.h"
#include "online/LobbyMainUI.h"
#include "shops/CharData.h"
#include "shops/CharPassiveUI.h"
#include "shops/MakeCharInUI.h"
#include "shops/SkinUI.h"
#include "stages/ItemListUI.h"
#include "stages/ItemListUIType.h"
#include "stages/LevelUpInfoUI.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 300;
constexpr const char* kWho = "MyCharUI";
// The position in this list is the numeric item type that ShowEquipItems uses as an index, so 0 is
// Weapon and 2 is Accessori. Each name is also the slot's object name, the middle of its caption
// key (MyChar_Weapon_01) and the text ShowItemList converts to an item type, so a change of order
// or spelling breaks those uses.
constexpr const char* kSlotNames[] = {"Weapon", "Shield", "Accessori"};

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
  if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

engine::GameObject* BuildPanel() {
  engine::GameObject& root = TemplateParts::Screen("MyCharUI", kPanelDepth);
  auto& panel = root.AddComponent<MyCharUI>();
  TemplateParts::Backdrop(root, 0);
  engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {900, 640}).GetGameObject();
  panel._DetailUI = &ui;
  panel._CharNameLabel = &TemplateParts::Text(ui, "CharName", "", 3, {-250, 270}, {300, 40});
  TemplateParts::Text(ui, "LevelCaption", MyUtil::GetLocalizeTextWithKey("MyChar_Level_01"), 3, {-350, 225},
                      {100, 34});
  panel._LevelLabel = &TemplateParts::Text(ui, "Level", "", 3, {-220, 225}, {200, 34});
  engine::GameObject& bar = engine::GameObject::Create("ExpProgress", &ui);
  bar.GetTransform().SetLocalPosition({-250, 190, 0});
  auto& progress = bar.AddComponent<engine::ProgressBar>();
  TemplateParts::Picture(bar, "Back", "Progress_Back", 3, {280, 18}, engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
  progress.foreground = &TemplateParts::Picture(bar, "Fill", "Progress_Fill", 4, {280, 18});
  panel._ExpProgress = &progress;
  panel._ExpPercentLabel = &TemplateParts::Text(ui, "ExpPercent", "", 5, {-250, 190}, {100, 24});
  panel._CurrentExp = &TemplateParts::Text(ui, "CurrentExp", "", 3, {-250, 160}, {300, 28});
  panel._UpExpValue = &engine::GameObject::Create("UpExpValue", &ui);

  engine::GameObject& place = engine::GameObject::Create("CharPos", &ui);
  place.GetTransform().SetLocalPosition({-250, 20, 0});
  panel._CharPos = &place;

  // The three equipment slots, each a button named after the kind it lists, and the skin.
  engine::GameObject& equipment = engine::GameObject::Create("EquipItemUI", &ui);
  equipment.GetTransform().SetLocalPosition({-250, -170, 0});
  // The slot lambda advances this by 100 per call, so the three item slots sit at -150, -50 and 50
  // and the skin slot at 150.
  float x = -150;
  const auto slot = [&](const char* name, std::string captionKey) -> engine::Button& {
    engine::Sprite& face = TemplateParts::Picture(equipment, name, "Slot_BG", 3, {90, 90});
    face.GetTransform().SetLocalPosition({x, 0, 0});
    x += 100;
    TemplateParts::Text(face.GetGameObject(), "Caption", MyUtil::GetLocalizeTextWithKey(captionKey), 4,
                        {0, -58}, {96, 24});
    return face.GetGameObject().AddComponent<engine::Button>();
  };
  for (const char* name : kSlotNames) {
    engine::Button& button = slot(name, std::string("MyChar_") + name + "_01");
    // The button's own object is bound as the argument, which is how one handler serves all three
    // kinds.
    button.onClick.Add(&panel, &MyCharUI::ShowItemList, &button.GetGameObject());
  }
  engine::Button& skin = slot("Skin", "MyChar_Skin_01");
  skin.onClick.Add(&panel, &MyCharUI::ShowSkinUI);
  // ShowEquipItems finds this picture by the path Skin/Mask/Icon, so the nesting and the names
  // must stay as they are.
  engine::GameObject& mask = engine::GameObject::Create("Mask", &skin.GetGameObject());
  TemplateParts::Picture(mask, "Icon", "", 4, {70, 70});
  panel._EquipItemUI = &equipment;

  panel._NickLabel = &TemplateParts::Text(ui, "Nick", "", 3, {80, 270}, {220, 40});
  panel._PlayTimeLabel = &TemplateParts::Text(ui, "PlayTime", "", 3, {300, 270}, {200, 40});
  engine::GameObject& view = engine::GameObject::Create("StatScroll", &ui);
  view.GetTransform().SetLocalPosition({220, 20, 0});
  auto& clip = view.AddComponent<engine::Panel>();
  clip.SetDepth(kPanelDepth + 1);
  clip.SetClipping({360, 400});
  view.AddComponent<engine::ScrollView>();
  engine::GameObject& sheet = engine::GameObject::Create("CharStatUI", &view);
  sheet.GetTransform().SetLocalPosition({0, 180, 0});
  panel._CharStatUI = &sheet;
  panel._ActionPointUI = &engine::GameObject::Create("ActionPointUI", &ui);
  panel._CommentUIEffect = &engine::GameObject::Create("CommentUIEffect", &ui);

  const auto button = [&](const char* name, const char* caption, engine::Vector2 at,
                          void (MyCharUI::*press)()) {
    TemplateParts::CaptionButton(ui, name, caption, 4, at).onClick.Add(&panel, press);
  };
  button("LevelUpInfoBtn", "MyChar_LevelUpInfo_01", {0, -225}, &MyCharUI::ShowLevelUpInfoUI);
  button("ChangeCharBtn", "MyChar_ChangeChar_01", {210, -225}, &MyCharUI::TouchChangeCharBtn);
  button("CommentBtn", "MyChar_Comment_01", {0, -290}, &MyCharUI::ShowSetCommentUI);
  button("CloseBtn", "Item_Close_01", {210, -290}, &MyCharUI::Close);

  // Depths decide what covers what: the panel is at 300, its stat list at 301, the item picker at
  // 320 and the level table page at 330.
  panel._ItemListUI = &ItemListUI::Build(root, ItemListUIType::MyCharUI, kPanelDepth + 20);
  // The level table as a page over the panel, closed by its own button.
  if (engine::Resources::Exists(LevelUpInfoUI::kPath)) {
    engine::GameObject& page = engine::GameObject::Create("LevelUpInfo", &root);
    page.AddComponent<engine::Panel>().SetDepth(kPanelDepth + 30);
    TemplateParts::Backdrop(page, 0);
    engine::GameObject& frame = TemplateParts::Picture(page, "UI", "Popup_BG", 1, {520, 600}).GetGameObject();
    SimpleScript::MakeObjectWithParent(LevelUpInfoUI::kPath, &frame);
    engine::Button& close = TemplateParts::CaptionButton(frame, "CloseBtn", "Item_Close_01", 4, {0, -250});
    close.onClick.Add(&panel, &MyCharUI::CloseLevelUpInfoUI);
    page.SetActive(false);
    // Set only when the level table's template was registered before this panel is built;
    // otherwise the reference stays empty and ShowLevelUpInfoUI opens nothing.
    panel._LevelUpInfoUI = &page;
  }
  return &root;
}

}  // namespace

// Only raises, never lowers: with a default cap of 50, a character capped at 30 goes to 50 and one
// at 70 keeps 70. Without an owner or a configuration nothing changes.
void MyCharUI::RaiseLevelCaps() {
  UserMgr* owner = UserMgr::Singleton.Get();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (owner == nullptr || config == nullptr) return;
  for (const std::shared_ptr<CharData>& character : owner->_QVUserData._CharList)
    if (character && character->_MaxLv <= config->_Default_CharMaxLv)
      character->_MaxLv = config->_Default_CharMaxLv;
}

// The whole text must be one non-negative number. "135" gives 2 hours and 15 minutes; "12x" stops
// before the end and "-5" is below 0, so both are logged and shown as 0. An empty text also counts
// as 0 but is not logged.
std::string MyCharUI::PlayTimeText(std::string_view minutes) {
  std::int64_t total = 0;
  const auto [end, error] = std::from_chars(minutes.data(), minutes.data() + minutes.size(), total);
  if (error != std::errc() || end != minutes.data() + minutes.size() || total < 0) {
    if (!minutes.empty())
      engine::Log::Warning("MyCharUI: the play time \"" + std::string(minutes) +
                           "\" is not a count of minutes");
    total = 0;
  }
  return engine::Format::N0(total / 60) + MyUtil::GetLocalizeTextWithKey("Hour_01") + " " +
         std::to_string(total % 60) + MyUtil::GetLocalizeTextWithKey("Min_01");
}

void MyCharUI::Start() {
  // Comes before the first drawing, because ShowCharInfo compares the level with the cap to choose
  // between progress and the capped display.
  RaiseLevelCaps();
  ReloadMyCharUI();
  if (closing_) return;
  if (const UserMgr* owner = UserMgr::Singleton.Get()) {
    SetText(_NickLabel, owner->_QVUserData._Nick);
    SetText(_PlayTimeLabel, PlayTimeText(owner->_QVUserData._PlayTime));
  }
}

void MyCharUI::OnDestroy() {
  // Leaving the lobby destroys the panel too; the owner outlives the scene.
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

void MyCharUI::ReloadMyCharUI() {
  // Equipment goes first because it can find a missing piece and close the panel, after which
  // drawing the rest would be wasted.
  if (closing_ || !ShowEquipItems()) return;
  ShowCharInfo();
  ShowCharModel();
  ShowCharStat();
}

bool MyCharUI::ShowEquipItems() {
  engine::GameObject* equipment = _EquipItemUI.Get();
  for (const char* name : kSlotNames) {
    // Icons from the previous drawing are removed, inactive ones included, so that a reload does
    // not stack a second icon in a slot.
    if (engine::GameObject* holder = engine::FindChild(equipment, name))
      for (ItemIcon* icon : holder->GetComponentsInChildren<ItemIcon>(true))
        engine::Destroy(&icon->GetGameObject());
  }
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  // No character still counts as success: the slots are simply left empty, and the later steps
  // make the same test and return by themselves.
  if (!character) return true;
  for (std::size_t i = 0; i < character->_Equip_Item.size(); ++i) {
    const std::shared_ptr<EquipItemData>& entry = character->_Equip_Item[i];
    const std::shared_ptr<ItemData> item =
        entry ? MyUtil::GetItemDataWithUniqueID(entry->_UniqueId) : nullptr;
    if (!item) {
      engine::Log::Warning(
          "MyCharUI: a worn piece is gone from the inventory; it comes off and the panel closes");
      // The erase makes the reference entry invalid and shifts the later pieces, so the loop must
      // not go on from here. One call drops one missing piece; a second one is found when the
      // equipment is next drawn. The shortened list reaches the saved record through OnDestroy.
      character->_Equip_Item.erase(character->_Equip_Item.begin() + static_cast<std::ptrdiff_t>(i));
      Close();
      return false;
    }
    const int type = static_cast<int>(entry->_ItemType);
    // A type without a slot is passed over for display only; the piece stays in the character's
    // equipment.
    if (type < 0 || type > 2) continue;
    ItemIcon* icon = ItemIcon::MakeIn(engine::FindChild(equipment, kSlotNames[type]));
    if (icon == nullptr) continue;
    icon->SetUniqueID(entry->_UniqueId);
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, item);
    if (engine::GameObject* worn = icon->_EquipIcon.Get()) worn->SetActive(false);
  }
  if (engine::GameObject* skin = engine::FindChild(equipment, "Skin/Mask/Icon"))
    if (auto* sprite = skin->GetComponent<engine::Sprite>()) sprite->SetSpriteName(character->GetCharCode());
  return true;
}

void MyCharUI::ShowCharInfo() {
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  if (!character) return;
  SetText(_CharNameLabel, MyUtil::GetCharName(*character));
  std::string level = engine::Format::N0(character->_Level);
  // Two limits are at work here. This mark means the level table has no further row for the
  // character, while the test below uses the character's own cap. A character at its cap with more
  // rows in the table shows a plain level, yet a full bar and the Need_Evol_Lv_01 text instead of
  // experience figures.
  if (!MyUtil::HasNextCharLevel(character->_CharBaseCode, character->_Level)) level += "[8a8a8a](Max)";
  SetText(_LevelLabel, level);
  engine::ProgressBar* bar = _ExpProgress.Get();
  if (character->_Level >= character->_MaxLv) {
    if (bar != nullptr) bar->SetValue(1.0f);
    SetText(_ExpPercentLabel, "Max");
    SetText(_CurrentExp, MyUtil::GetLocalizeTextWithKey("Need_Evol_Lv_01"));
    return;
  }
  const int maxExp = MyUtil::GetCurrentMaxExp();
  // A level without its row has no maximum: an empty bar rather than a division by 0.
  const float share = maxExp > 0 ? static_cast<float>(static_cast<double>(character->_Exp) / maxExp) : 0.0f;
  if (bar != nullptr) bar->SetValue(share);
  // The cast cuts the fraction off rather than rounding: 995 of 1000 experience shows 99%, and
  // 100% appears only when the share has reached 1.
  SetText(_ExpPercentLabel, std::to_string(static_cast<int>(share * 100.0f)) + "%");
  SetText(_CurrentExp, "(" + engine::Format::N0(character->_Exp) + "/" + engine::Format::N0(maxExp) + ")");
}

void MyCharUI::ShowCharModel() {
  engine::GameObject* place = _CharPos.Get();
  if (place == nullptr) return;
  engine::DestroyChildren(place);
  // The negative x scale mirrors the model left to right; the size is the same 100 on every axis.
  // MakeModel may return null, and then the place stays empty.
  if (engine::GameObject* made = MakeCharInUI::MakeModel(*place, kWho))
    made->GetTransform().SetLocalScale({-100, 100, 100});
}

void MyCharUI::ShowCharStat() {
  engine::GameObject* holder = _CharStatUI.Get();
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  if (holder == nullptr || !character) return;
  // The old sheet goes before a new one is made from the template, so the holder carries one sheet
  // at a time.
  engine::DestroyChildren(holder);
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(CharPassiveUI::kPath, holder);
  if (CharPassiveUI* sheet = made != nullptr ? made->GetComponent<CharPassiveUI>() : nullptr)
    sheet->SetCharData(*character);
  // BuildPanel puts the holder under the object with the scroll view, hence the search among the
  // parents. The position is reset because the content has just been replaced.
  if (auto* view = holder->GetComponentInParent<engine::ScrollView>()) view->ResetPosition();
}

void MyCharUI::ShowItemList(engine::GameObject* slot) {
  ItemListUI* picker = _ItemListUI.Get();
  if (slot == nullptr || picker == nullptr) return;
  picker->GetGameObject().SetActive(true);
  picker->ShowItemList(MyUtil::StringConvertItemType(slot->Name()));
}

void MyCharUI::ShowLevelUpInfoUI() {
  engine::GameObject* table = _LevelUpInfoUI.Get();
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  if (table == nullptr || !character) {
    ScreenCheck::TemplateReady(LevelUpInfoUI::kPath, kWho);
    return;
  }
  table->SetActive(true);
  // The page is built once and reused, so the code is set at each press; the table then follows a
  // character changed since the last time.
  if (auto* info = table->GetComponentInChildren<LevelUpInfoUI>(true))
    info->SetCharCode(character->GetCharDBCode());
}

void MyCharUI::CloseLevelUpInfoUI() {
  if (engine::GameObject* table = _LevelUpInfoUI.Get()) table->SetActive(false);
}

void MyCharUI::ShowSkinUI() {
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  // Unlike the shop and comment buttons, this one leaves the panel open beneath the new screen.
  if (!character || !ScreenCheck::TemplateReady(kSkinUIPath, kWho)) return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(kSkinUIPath, MyUtil::GetMainUI());
  if (SkinUI* list = made != nullptr ? made->GetComponent<SkinUI>() : nullptr)
    list->SetCharBaseCode(character->_CharBaseCode, false);
}

void MyCharUI::TouchChangeCharBtn() {
  // Checked before anything else, so that a screen without a template leaves the player on this
  // panel instead of closing it with nothing in its place.
  if (!ScreenCheck::TemplateReady(kCharShopPath, kWho)) return;
  SimpleScript::MakeObjectWithParent(kCharShopPath, LobbyMainUI::ScreensOrMainUI());
  Close();
}

void MyCharUI::ShowSetCommentUI() {
  if (!ScreenCheck::TemplateReady(kCommentPath, kWho)) return;
  SimpleScript::MakeObjectWithParent(kCommentPath, MyUtil::GetMainUI());
  Close();
}

void MyCharUI::Close() {
  // Set before the destroy call, so that a Start or reload still on the call stack, or one made
  // later, sees that the panel is going and stops.
  closing_ = true;
  engine::Destroy(&GetGameObject());
}

void MyCharUI::RegisterTemplates() {
  // ShowCharStat makes its sheet from this template, so it is registered together with the panel.
  CharPassiveUI::RegisterTemplates();
  engine::Resources::Register(std::string(kPath), BuildPanel);
}

}  // namespace qv
