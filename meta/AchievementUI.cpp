/*
 * Builds the achievement screen, fills it with rows from the user's achievement list and claims
 * over all rows with one button. The builder stores the grid in _Grid, which Awake fills and
 * TouchAllDone later walks. The rows do their own claiming; the screen only gathers their answers
 * into one alert and one save.
 */
#include "meta/AchievementUI.h"

#include <string>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "meta/AchievementSlot.h"
#include "meta/MyAchievementData.h"

namespace qv {

namespace {
constexpr int kPanelDepth = 300;

engine::GameObject* BuildList() {
  engine::GameObject& root = TemplateParts::Screen("AchievementUI", kPanelDepth);
  auto& screen = root.AddComponent<AchievementUI>();
  TemplateParts::Backdrop(root, 0);
  engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {680, 620}).GetGameObject();
  TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Achievement_Title_01"), 2, {0, 270},
                      {400, 50});
  engine::GameObject& view = engine::GameObject::Create("Scroll", &ui);
  view.AddComponent<engine::Panel>().SetDepth(kPanelDepth + 1);
  view.AddComponent<engine::ScrollView>();
  engine::GameObject& list = engine::GameObject::Create("Grid", &view);
  list.GetTransform().SetLocalPosition({0, 190, 0});
  auto& grid = list.AddComponent<engine::Grid>();
  grid.arrangement = engine::Grid::Arrangement::Vertical;
  grid.cellWidth = 600;
  grid.cellHeight = 110;
  screen._Grid = &grid;
  TemplateParts::CaptionButton(ui, "AllDoneBtn", "Achievement_AllGet_01", 4, {-120, -270})
      .onClick.Add(&screen, &AchievementUI::TouchAllDone);
  TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 4, {120, -270})
      .onClick.Add(&screen, &AchievementUI::TouchClose);
  return &root;
}
}  // namespace

void AchievementUI::Awake() {
  // Without a user or a grid the screen stays empty, so the builder has to set _Grid for rows to
  // appear.
  const UserMgr* owner = UserMgr::Singleton.Get();
  engine::Grid* grid = _Grid.Get();
  if (owner == nullptr || grid == nullptr) return;
  for (const auto& entry : owner->_QVUserData._AchievementList) {
    // An entry without a row gets no row (logged by the lookup).
    if (!entry || AchievementSlot::RowOf(*entry) == nullptr) continue;
    engine::GameObject* row =
        SimpleScript::MakeObjectWithParent(AchievementSlot::kPath, &grid->GetGameObject());
    if (AchievementSlot* slot = row != nullptr ? row->GetComponent<AchievementSlot>() : nullptr)
      slot->SetAchievementData(entry);
  }
  // Laid out once, after the last row is in, as the rows are added without positions of their own.
  grid->Reposition();
}

void AchievementUI::TouchAllDone() {
  engine::Grid* grid = _Grid.Get();
  if (grid == nullptr) return;
  const engine::Transform& rows = grid->GetTransform();
  // The count is fixed before the first claim, so rows added meanwhile are not visited; the loop's
  // second bound keeps GetChild in range if the claims leave fewer rows.
  const int count = rows.ChildCount();
  bool paid = false;
  // A row that moves to the top passes only rows already visited, so each is visited once.
  for (int i = 0; i < count && i < rows.ChildCount(); ++i) {
    // The slot's call has to stand left of the ||: with paid first, the short circuit would skip
    // the claim of each row after the first that paid. Answers of false, true, false leave paid
    // true with all three rows asked.
    if (auto* slot = rows.GetChild(i)->GetGameObject().GetComponent<AchievementSlot>())
      paid = slot->TouchAllDone() || paid;
  }
  if (!paid) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Achievement_Alert_01");
    return;
  }
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "UseItem_03");
  // One save covers the claims of the whole pass; a pass that paid nothing returns above without
  // saving.
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

void AchievementUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void AchievementUI::RegisterTemplates() {
  AchievementSlot::RegisterTemplates();
  engine::Resources::Register(std::string(kPath), BuildList);
}

}  // namespace qv
