/*
 * Shows the items of a draw in a grid and runs the one extra draw that goes with a larger package.
 * SetItemDataList is the way in: it keeps the list and has ShowItemList make a slot for each item,
 * then the item count decides between the Done and Bonus buttons. GetBonus draws, mails and saves
 * its item, and hands over to Done, which closes the screen. RegisterTemplates has to run first,
 * since the screen and its slots are made by path.
 */
#include "shops/GachaResultUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "items/ItemInfoUI.h"
#include "shops/GachaMainUI.h"
#include "shops/GachaSlot.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 450;

engine::GameObject* BuildScreen() {
  engine::GameObject& root = TemplateParts::Screen("GachaResultUI", kPanelDepth);
  auto& screen = root.AddComponent<GachaResultUI>();
  TemplateParts::Backdrop(root, 0);
  engine::GameObject& ui = engine::GameObject::Create("UI", &root);
  TemplateParts::Picture(ui, "UI", "Popup_BG", 1, {1000, 520});
  TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Gacha_Result_Title_01"), 2, {0, 220},
                      {600, 50});
  // SetSmallUI finds this holder by the path "UI/Grid" and scales it, so its name and its place
  // under "UI" must stay in step with that lookup.
  engine::GameObject& holder = engine::GameObject::Create("Grid", &ui);
  engine::GameObject& grid = engine::GameObject::Create("List", &holder);
  grid.GetTransform().SetLocalPosition({-340, 80, 0});
  auto& layout = grid.AddComponent<engine::Grid>();
  layout.cellWidth = 170.0f;
  layout.cellHeight = 210.0f;
  layout.maxPerLine = 5;
  screen._Grid = &grid;
  // Done and Bonus are built at the same spot, so ShowItemList and ShowDone switch one on as they
  // switch the other off.
  engine::Button& done = TemplateParts::CaptionButton(root, "DoneBtn", "Gacha_Done_01", 3, {0, -220});
  done.onClick.Add(&screen, &GachaResultUI::DestroyUI);
  screen._DoneBtn = &done.GetGameObject();
  engine::Button& bonus = TemplateParts::CaptionButton(root, "BonusBtn", "Gacha_Bonus_01", 3, {0, -220});
  bonus.onClick.Add(&screen, &GachaResultUI::GetBonus);
  screen._BonusBtn = &bonus.GetGameObject();
  return &root;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void OpenItemInfo(std::shared_ptr<ItemData> item) {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(ItemInfoUI::kPath, MyUtil::GetMainUI());
  if (ItemInfoUI* info = made ? made->GetComponent<ItemInfoUI>() : nullptr)
    info->SetItemData(std::move(item));
}

}  // namespace

void GachaResultUI::SetItemDataList(std::vector<std::shared_ptr<ItemData>> list) {
  _ItemDataList = std::move(list);
  ShowItemList();
}

// Slots are added to whatever the grid already holds; nothing is cleared, so a second call on the
// same screen would repeat the items.
void GachaResultUI::ShowItemList() {
  engine::GameObject* grid = _Grid.Get();
  if (grid == nullptr) return;
  for (const std::shared_ptr<ItemData>& item : _ItemDataList) {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(GachaSlot::kPath, grid);
    if (GachaSlot* slot = made ? made->GetComponent<GachaSlot>() : nullptr) slot->SetItemData(item);
  }
  if (_ItemDataList.size() == 1) {
    SetSmallUI();
    SetShown(_DoneBtn, true);
    SetShown(_BonusBtn, false);
  } else {
    SetShown(_DoneBtn, false);
    SetShown(_BonusBtn, true);
  }
  // Laid out after the last slot is made. With five cells a line, ten items take two lines.
  if (auto* layout = grid->GetComponent<engine::Grid>()) layout->Reposition();
}

// Narrows the background from 1000 to 940, keeping its height, and enlarges the list to 1.6 times
// its size for a single item.
void GachaResultUI::SetSmallUI() {
  if (engine::Transform* back = GetTransform().Find("UI/UI"))
    if (auto* sprite = back->GetGameObject().GetComponent<engine::Sprite>())
      sprite->SetSize({kSmallWidth, sprite->Height()});
  if (engine::Transform* holder = GetTransform().Find("UI/Grid"))
    holder->SetLocalScale({kSmallScale, kSmallScale, kSmallScale});
}

void GachaResultUI::ShowDone() {
  SetShown(_DoneBtn, true);
  SetShown(_BonusBtn, false);
}

// The active Bonus button is what marks the draw as unused. Every path past the first check ends
// in ShowDone, which hides that button, so a further call returns at once.
void GachaResultUI::GetBonus() {
  // One bonus a package: the button goes before anything can fail.
  if (engine::GameObject* bonus = _BonusBtn.Get(); bonus == nullptr || !bonus->ActiveSelf()) return;
  UserMgr* owner = UserMgr::Singleton.Get();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  const std::vector<std::string> codes = MyUtil::RunMyGacha(GachaMainUI::kPool, 1);
  if (owner == nullptr || config == nullptr || codes.empty()) {
    engine::Log::Error("GachaResultUI: the bonus draw gave no code; nothing is given");
    ShowDone();
    return;
  }
  // The configured range becomes one value, and BonusFactor turns that into the factor the item is
  // made with.
  const float v = SimpleScript::RangeConvertToValue(config->_GachaEquipment_Range);
  std::shared_ptr<ItemData> item = MyUtil::MakeNewItemData(codes[0], GachaMainUI::BonusFactor(v));
  if (!item) {
    engine::Log::Error("GachaResultUI: the bonus code \"" + codes[0] + "\" makes no item; nothing is given");
    ShowDone();
    return;
  }
  // The test is a case-sensitive substring search: a code with "Crystal" anywhere in it keeps the
  // buff points it was made with.
  if (codes[0].find("Crystal") == std::string::npos) item->_BuffPoint = config->_MaxBuffCount;
  owner->AddItemToMessage(item, 1);
  // Kept at once: a bonus left to the next save would be lost by closing the game now.
  owner->SaveUserData();
  // Opened after the item is mailed and saved, so a popup that cannot be made costs the player
  // nothing.
  OpenItemInfo(item);
  ShowDone();
  SimpleScript::MakeObjectWithParent(kBonusEffectPath, MyUtil::GetMainUI());
}

void GachaResultUI::DestroyUI() { engine::Destroy(&GetGameObject()); }

void GachaResultUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), BuildScreen);
  GachaSlot::RegisterTemplates();
}

}  // namespace qv
