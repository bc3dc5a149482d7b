/*
 * Lists a character's skins side by side in a clipped scroll view, one SkinSlotUI each. After the
 * screen is made, SetCharBaseCode has to be called to fill it: it counts the skins, makes the
 * slots and lays them out. Buying and wearing are left to the slots, which reach this screen
 * through their parents.
 */
#include "shops/SkinUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "shops/SkinSlotUI.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 340;

engine::GameObject* BuildList() {
  engine::GameObject& root = TemplateParts::Screen("SkinUI", kPanelDepth);
  auto& list = root.AddComponent<SkinUI>();
  TemplateParts::Backdrop(root, 0);
  engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {900, 560}).GetGameObject();
  TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Skin_Title_01"), 2, {0, 240}, {400, 44});
  engine::GameObject& view = engine::GameObject::Create("Scroll", &ui);
  auto& clip = view.AddComponent<engine::Panel>();
  clip.SetDepth(kPanelDepth + 1);
  clip.SetClipping({860, 400});
  view.AddComponent<engine::ScrollView>();
  engine::GameObject& slots = engine::GameObject::Create("Grid", &view);
  // A 205-wide slot centred here spans -422.5 to -217.5, just inside the clip's left edge at -430.
  slots.GetTransform().SetLocalPosition({-320, 0, 0});
  auto& grid = slots.AddComponent<engine::Grid>();
  grid.cellWidth = 215;
  grid.cellHeight = 380;
  list._SlotGrid = &grid;
  TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -240})
      .onClick.Add(&list, &SkinUI::Close);
  return &root;
}

}  // namespace

int SkinUI::GetSkinCount() const {
  int n = 0;
  while (engine::Resources::Exists("Character/MyChar/" + MyUtil::GetSkinCode(_BaseCode, n))) ++n;
  // Numbering must have no gaps: with models 0, 1 and 3 the count is 2.
  return n;
}

void SkinUI::SetCharBaseCode(std::string_view BaseCode, bool IsNoneBtn) {
  _BaseCode = std::string(BaseCode);
  _IsNoneBtn = IsNoneBtn;
  engine::Grid* grid = _SlotGrid.Get();
  if (grid == nullptr) return;
  // Clears slots from an earlier call, so a second character's skins don't join the first's.
  engine::DestroyChildren(&grid->GetGameObject());
  _SlotCount = GetSkinCount();
  for (int n = 0; n < _SlotCount; ++n) {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(SkinSlotUI::kPath, &grid->GetGameObject());
    if (SkinSlotUI* slot = made != nullptr ? made->GetComponent<SkinSlotUI>() : nullptr)
      slot->SetSkinSlotData(MyUtil::GetSkinCode(_BaseCode, n), _IsNoneBtn);
  }
  // Laid out once all slots exist; the scroll position is reset afterwards, against the final
  // layout.
  grid->Reposition();
  if (auto* view = grid->GetComponentInParent<engine::ScrollView>()) view->ResetPosition();
}

void SkinUI::Close() { engine::Destroy(&GetGameObject()); }

void SkinUI::RegisterTemplates() {
  // The list makes its slots from this template, so both are registered together.
  SkinSlotUI::RegisterTemplates();
  engine::Resources::Register(std::string(kPath), BuildList);
}

}  // namespace qv
