/*
 * Builds the character shop screen and its detail panel in code, and fills that panel on request.
 * BuildShop makes one slot per base code inside a clipped, scrolling grid, then adds the hidden
 * panel and stores the parts needed later in the shop's Refs. A slot calls ShowCharInfo with its
 * own object, whose name is the base code used to look the character up. After a purchase or a
 * change of active character, a slot calls ReloadAllSlot so that its neighbours read the user's
 * record again.
 */
#include "shops/CharShopUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "shops/CharData.h"
#include "shops/CharPassiveUI.h"
#include "shops/CharShopUISlot.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 310;

// Takes either the object that carries the ScrollView or something inside it: the object itself is
// tried first, then its parents. ShowCharInfo relies on both cases.
void ResetView(engine::GameObject* inside) {
  if (inside == nullptr) return;
  if (auto* view = inside->GetComponent<engine::ScrollView>()) {
    view->ResetPosition();
  } else if (auto* parent = inside->GetComponentInParent<engine::ScrollView>()) {
    parent->ResetPosition();
  }
}

// The detail panel: portrait, level, stat sheet and the owned mark, over the list.
void BuildInfo(engine::GameObject& root, CharShopUI& shop) {
  engine::GameObject& info = engine::GameObject::Create("InfoUI", &root);
  // 310 + 20 = 330 puts the panel above the list's clip panel at 311. The stat sheet's own clip
  // panel then goes one higher, at 331.
  info.AddComponent<engine::Panel>().SetDepth(kPanelDepth + 20);
  TemplateParts::Backdrop(info, 0);
  engine::GameObject& ui = engine::GameObject::Create("UI", &info);
  // This frame is a "UI" inside another "UI", which is why ShowCharInfo searches under "UI/UI/".
  // Renaming either level breaks those lookups without an error, since a missing child is just
  // skipped.
  engine::GameObject& frame = TemplateParts::Picture(ui, "UI", "Popup_BG", 1, {640, 560}).GetGameObject();
  TemplateParts::Picture(frame, "Char", "", 2, {140, 140}).GetTransform().SetLocalPosition({-180, 120, 0});
  shop._LvLabel = &TemplateParts::Text(frame, "Lv", "", 2, {-180, 20}, {160, 30});
  // Have and NoHave share one position, so exactly one of them may be visible. ShowCharInfo
  // switches them as a pair.
  TemplateParts::Text(frame, "Have", MyUtil::GetLocalizeTextWithKey("CharShop_Have_01"), 2, {-180, -20},
                      {160, 30});
  TemplateParts::Text(frame, "NoHave", MyUtil::GetLocalizeTextWithKey("CharShop_NoHave_01"), 2, {-180, -20},
                      {160, 30});
  engine::GameObject& view = engine::GameObject::Create("Panel", &frame);
  view.GetTransform().SetLocalPosition({120, 20, 0});
  auto& clip = view.AddComponent<engine::Panel>();
  clip.SetDepth(kPanelDepth + 21);
  clip.SetClipping({340, 420});
  view.AddComponent<engine::ScrollView>();
  engine::GameObject& sheet = engine::GameObject::Create("CharStatUI", &view);
  sheet.GetTransform().SetLocalPosition({0, 190, 0});
  shop._CharStatUI = &sheet;
  TemplateParts::CaptionButton(frame, "CloseBtn", "Item_Close_01", 3, {0, -235})
      .onClick.Add(&shop, &CharShopUI::CloseCharInfo);
  // Stays hidden until a slot asks for it. Closing hides it again, so the same panel serves the
  // next character.
  info.SetActive(false);
  shop._InfoUI = &info;
}

engine::GameObject* BuildShop() {
  engine::GameObject& root = TemplateParts::Screen("CharShopUI", kPanelDepth);
  auto& shop = root.AddComponent<CharShopUI>();
  TemplateParts::Backdrop(root, 0);
  engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {960, 620}).GetGameObject();
  TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("CharShop_Title_01"), 2, {0, 275},
                      {400, 44});
  engine::GameObject& view = engine::GameObject::Create("Scroll", &ui);
  view.GetTransform().SetLocalPosition({0, 10, 0});
  auto& clip = view.AddComponent<engine::Panel>();
  clip.SetDepth(kPanelDepth + 1);
  clip.SetClipping({920, 460});
  view.AddComponent<engine::ScrollView>();
  engine::GameObject& list = engine::GameObject::Create("Grid", &view);
  // Five cells of 185 span 4 × 185 = 740 from first to last, so starting at -370 puts the middle
  // one at 0.
  list.GetTransform().SetLocalPosition({-370, 0, 0});
  auto& grid = list.AddComponent<engine::Grid>();
  grid.cellWidth = 185;
  grid.cellHeight = 450;
  list.AddComponent<engine::CenterOnChild>();
  // The base code becomes the slot object's name, and the slot finds its character by that name
  // alone.
  for (const char* code : CharShopUI::kBaseCodes) CharShopUISlot::Build(list, code, kPanelDepth + 2);
  shop._Grid = &grid;
  TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -270})
      .onClick.Add(&shop, &CharShopUI::Close);
  BuildInfo(root, shop);
  return &root;
}

}  // namespace

bool CharShopUI::CheckHaveChar(std::string_view baseCode) {
  return static_cast<bool>(MyUtil::GetCharDataWithCharBaseCode(baseCode));
}

// The result is never null, so callers may use it unchecked. The preview is a fresh object on each
// call and is not added to the user's list.
std::shared_ptr<CharData> CharShopUI::GetCharDataInCharList(std::string_view baseCode) {
  if (std::shared_ptr<CharData> owned = MyUtil::GetCharDataWithCharBaseCode(baseCode)) return owned;
  auto preview = std::make_shared<CharData>();
  preview->_CharBaseCode = std::string(baseCode);
  preview->_Level = 1;
  // The passive data is looked up by the code of the level-1 row, matching the _Level set above.
  preview->_PassiveData = MyUtil::GetCharPassiveDB(MyUtil::GetCharDBCode(baseCode, 1));
  if (const Config_DbRow* config = MyUtil::GetConfigDB()) preview->_MaxLv = config->_Default_CharMaxLv;
  return preview;
}

// Refreshes ownership and buttons only; the texts and icons that a slot set in Start stay as they
// are. SetState must come first, because ShowBtn chooses the button from the state.
void CharShopUI::ReloadAllSlot() {
  engine::Grid* grid = _Grid.Get();
  if (grid == nullptr) return;
  for (CharShopUISlot* slot : grid->GetGameObject().GetComponentsInChildren<CharShopUISlot>(true)) {
    slot->SetState();
    slot->ShowBtn();
  }
}

// The state argument is ignored: ownership is looked up again from the slot's name, so the panel
// follows the record even if the slot's state is behind it.
void CharShopUI::ShowCharInfo(engine::GameObject* slot, CharShopState) {
  engine::GameObject* info = _InfoUI.Get();
  if (slot == nullptr || info == nullptr) return;
  info->SetActive(true);
  // Copies the sprite the slot is already showing, so panel and list have the same portrait for
  // owned and unowned characters alike.
  engine::GameObject* from = engine::FindChild(slot, "Char/Char");
  engine::GameObject* to = engine::FindChild(info, "UI/UI/Char");
  if (from != nullptr && to != nullptr)
    if (auto* sprite = to->GetComponent<engine::Sprite>())
      if (auto* source = from->GetComponent<engine::Sprite>()) sprite->SetSpriteName(source->SpriteName());
  ResetView(engine::FindChild(info, "UI/UI/Panel"));
  const std::shared_ptr<CharData> character = GetCharDataInCharList(slot->Name());
  if (engine::GameObject* holder = _CharStatUI.Get()) {
    // The panel is reused, so the sheet of the previously viewed character has to go before a new
    // one is made under the same holder.
    engine::DestroyChildren(holder);
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(CharPassiveUI::kPath, holder);
    // The holder has no ScrollView of its own; the reset reaches the one on its parent "Panel".
    ResetView(holder);
    if (CharPassiveUI* sheet = made != nullptr ? made->GetComponent<CharPassiveUI>() : nullptr)
      sheet->SetCharData(*character);
  }
  if (engine::Label* level = _LvLabel.Get()) level->SetText("Lv." + std::to_string(character->_Level));
  const bool owned = CheckHaveChar(slot->Name());
  if (engine::GameObject* have = engine::FindChild(info, "UI/UI/Have")) have->SetActive(owned);
  if (engine::GameObject* none = engine::FindChild(info, "UI/UI/NoHave")) none->SetActive(!owned);
}

void CharShopUI::CloseCharInfo() {
  if (engine::GameObject* info = _InfoUI.Get()) info->SetActive(false);
}

// Destroys the whole screen, the detail panel included, whereas CloseCharInfo only hides the
// panel.
void CharShopUI::Close() { engine::Destroy(&GetGameObject()); }

void CharShopUI::RegisterTemplates() { engine::Resources::Register(std::string(kPath), BuildShop); }

}  // namespace qv
