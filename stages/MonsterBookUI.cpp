/*
 * Fills the monster book from the save record and shows the stages of a chosen monster beside it.
 * Start makes one slot per recorded monster, and a touched slot calls ShowDetailUI, which restarts
 * a routine that builds the stage rows over several frames. The stage grid stays hidden and the
 * loading text visible until the rows are complete. Closing the details stops that routine, so the
 * two paths share the same objects without working against each other.
 */
#include "stages/MonsterBookUI.h"

#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "stages/MonsterBookSlot.h"
#include "stages/StageSlot.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 450;
// The number of theme pictures built into each stage row. A stage of a higher theme still gets its
// texts, but no picture is found for it.
constexpr int kBaseThemes = 4;

// Gives null when the parent, the path or the component is missing, so callers need a single test.
template <class T>
T* Child(engine::GameObject* parent, std::string_view path) {
  engine::Transform* found = parent != nullptr ? parent->GetTransform().Find(path) : nullptr;
  return found != nullptr ? found->GetGameObject().GetComponent<T>() : nullptr;
}

void SetLabel(engine::GameObject* parent, std::string_view path, std::string text) {
  if (auto* label = Child<engine::Label>(parent, path)) label->SetText(std::move(text));
}

}  // namespace

void MonsterBookUI::Start() {
  engine::Grid* grid = _Grid.Get();
  const UserMgr* owner = UserMgr::Singleton.Get();
  // A missing user record is treated as an empty book, so the page shows its empty note instead of
  // failing.
  const std::vector<std::string> book =
      owner != nullptr ? owner->_QVUserData._MonsterBookList : std::vector<std::string>{};
  if (engine::GameObject* none = _NoSlot.Get()) none->SetActive(book.empty());
  if (grid == nullptr) return;
  for (const std::string& name : book) {
    engine::GameObject* made =
        SimpleScript::MakeObjectWithParent(MonsterBookSlot::kPath, &grid->GetGameObject());
    // The slot is already under the grid at this point, which its number depends on.
    if (MonsterBookSlot* slot = made != nullptr ? made->GetComponent<MonsterBookSlot>() : nullptr)
      slot->SetMonsterPrefabName(name);
  }
  grid->Reposition();
}

void MonsterBookUI::ShowDetailUI(std::string prefabName) {
  // Restarting under one name means that touching a second monster replaces the first one's
  // unfinished list, so rows of two monsters do not mix.
  RestartRoutine("IE_ShowDetail", IE_ShowDetail(std::move(prefabName)));
}

// The name is taken by value because the routine outlives the call that started it; a reference
// would dangle after the first wait.
engine::Routine MonsterBookUI::IE_ShowDetail(std::string prefabName) {
  engine::GameObject* detail = _DetailUI.Get();
  if (detail == nullptr) co_return;
  if (engine::GameObject* loading = _Loading.Get()) loading->SetActive(true);
  detail->SetActive(true);
  if (auto* icon = Child<engine::Sprite>(detail, "UI/Icon")) icon->SetSpriteName(prefabName);
  SetLabel(detail, "UI/Name", MyUtil::GetMonsterNameWithPrefabName(prefabName));
  engine::Grid* stages = Child<engine::Grid>(detail, "UI/List/Grid");
  if (stages == nullptr) co_return;
  // Hidden while it fills, so that rows not yet laid out are not seen.
  stages->GetGameObject().SetActive(false);
  // Removes the rows of the monster shown before, or those of a list that was cut short.
  engine::DestroyChildren(&stages->GetGameObject());

  for (const std::string& code : MyUtil::GetMonsterBookStageList(prefabName)) {
    // Looked up again on each pass, because a frame has gone by since the last one and the objects
    // may be gone.
    stages = Child<engine::Grid>(_DetailUI.Get(), "UI/List/Grid");
    if (stages == nullptr) co_return;
    engine::GameObject* row = SimpleScript::MakeObjectWithParent(kDetailSlotPath, &stages->GetGameObject());
    if (row != nullptr) {
      const int theme = StageSlot::ThemeOf(code);
      SetLabel(row, "StageName", MyUtil::GetStageName(code));
      SetLabel(row, "StageCode",
               "Stage " + std::to_string(theme) + "-" + std::to_string(StageSlot::StageOf(code)));
      // The row carries a picture for each base theme, all hidden, and only the matching one is
      // switched on: theme 3 turns on "Theme/3".
      if (engine::Transform* art = row->GetTransform().Find("Theme/" + std::to_string(theme)))
        art->GetGameObject().SetActive(true);
    }
    // One row is made per frame, so a monster with 12 stages takes 12 frames to list and the work
    // is spread out.
    co_await engine::NextFrame{};
  }
  stages = Child<engine::Grid>(_DetailUI.Get(), "UI/List/Grid");
  if (stages != nullptr) {
    // The order matters: the grid is shown, the rows are placed, and only then does the scroll
    // view return to its start, based on the final layout.
    stages->GetGameObject().SetActive(true);
    stages->Reposition();
    if (auto* scroll = stages->GetComponentInParent<engine::ScrollView>(true)) scroll->ResetPosition();
  }
  if (engine::GameObject* loading = _Loading.Get()) loading->SetActive(false);
}

void MonsterBookUI::CloseDetailUI() {
  // Stopped first, or the routine would go on filling a closed view. Its own last step is then
  // never reached, so the loading text has to be hidden here.
  StopRoutine("IE_ShowDetail");
  if (engine::GameObject* loading = _Loading.Get()) loading->SetActive(false);
  if (engine::GameObject* detail = _DetailUI.Get()) detail->SetActive(false);
}

void MonsterBookUI::TouchClose() { engine::Destroy(&_gameObject()); }

// Registers the slot, the stage row and the page, all of which are made by path and so must be
// registered before a book is opened.
void MonsterBookUI::RegisterTemplates() {
  MonsterBookSlot::RegisterTemplates();
  engine::Resources::Register(std::string(kDetailSlotPath), [] {
    engine::GameObject& row = engine::GameObject::Create("MonsterBookDetailSlot");
    auto& face = row.AddComponent<engine::Sprite>();
    face.SetSpriteName("Slot_BG");
    face.SetDepth(3);
    face.SetSize({380, 60});
    engine::GameObject& themes = engine::GameObject::Create("Theme", &row);
    // The children are named "1" to "4" because IE_ShowDetail finds them by the theme number.
    for (int base = 1; base <= kBaseThemes; ++base) {
      engine::Sprite& art = TemplateParts::Picture(themes, std::to_string(base),
                                                   "Stage_Theme_0" + std::to_string(base), 4, {60, 50});
      art.GetTransform().SetLocalPosition({-150, 0, 0});
      art.GetGameObject().SetActive(false);
    }
    TemplateParts::Text(row, "StageCode", "", 5, {-60, 0}, {110, 30});
    TemplateParts::Text(row, "StageName", "", 5, {90, 0}, {200, 30});
    return &row;
  });
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("MonsterBookUI", kPanelDepth);
    auto& book = root.AddComponent<MonsterBookUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {1100, 640}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("MonsterBook_Title_01"), 2, {0, 290},
                        {400, 40});
    engine::GameObject& view = engine::GameObject::Create("Scroll", &ui);
    view.GetTransform().SetLocalPosition({-250, 0, 0});
    auto& panel = view.AddComponent<engine::Panel>();
    // One above the page's own depth, so the list is drawn over the page, while the clipping keeps
    // scrolled slots inside the view.
    panel.SetDepth(kPanelDepth + 1);
    panel.SetClipping({560, 500});
    view.AddComponent<engine::ScrollView>();
    engine::GameObject& list = engine::GameObject::Create("Grid", &view);
    list.GetTransform().SetLocalPosition({-140, 210, 0});
    auto& grid = list.AddComponent<engine::Grid>();
    grid.arrangement = engine::Grid::Arrangement::Vertical;
    // Cells are a little larger than the 260 by 80 slot, which leaves gaps of 20 across and 5
    // down.
    grid.cellWidth = 280;
    grid.cellHeight = 85;
    grid.maxPerLine = 6;
    book._Grid = &grid;
    book._NoSlot = &TemplateParts::Text(ui, "NoSlot", MyUtil::GetLocalizeTextWithKey("MonsterBook_Empty_01"),
                                        2, {-250, 0}, {400, 40})
                        .GetGameObject();
    book._NoSlot->SetActive(false);

    // The chosen monster and its stages.
    engine::GameObject& detail = engine::GameObject::Create("DetailUI", &ui);
    detail.GetTransform().SetLocalPosition({300, 0, 0});
    // The names "UI", "List" and "Grid" down this branch form the path "UI/List/Grid" that the
    // detail routine searches for.
    engine::GameObject& inner =
        TemplateParts::Picture(detail, "UI", "Popup_BG", 5, {440, 560}).GetGameObject();
    TemplateParts::Picture(inner, "Icon", "", 6, {80, 80}).GetTransform().SetLocalPosition({-150, 220, 0});
    TemplateParts::Text(inner, "Name", "", 6, {40, 220}, {260, 36});
    engine::GameObject& stages = engine::GameObject::Create("List", &inner);
    stages.AddComponent<engine::Panel>().SetDepth(kPanelDepth + 2);
    stages.AddComponent<engine::ScrollView>();
    engine::GameObject& rows = engine::GameObject::Create("Grid", &stages);
    rows.GetTransform().SetLocalPosition({0, 140, 0});
    auto& rowGrid = rows.AddComponent<engine::Grid>();
    rowGrid.arrangement = engine::Grid::Arrangement::Vertical;
    rowGrid.cellWidth = 400;
    rowGrid.cellHeight = 65;
    TemplateParts::CaptionButton(inner, "CloseDetailBtn", "Item_Close_01", 7, {0, -240})
        .onClick.Add(&book, &MonsterBookUI::CloseDetailUI);
    detail.SetActive(false);
    book._DetailUI = &detail;
    // Hangs on the page and not on the detail view, so hiding the details does not hide it;
    // CloseDetailUI switches it off separately.
    engine::GameObject& loading =
        TemplateParts::Text(ui, "Loading", MyUtil::GetLocalizeTextWithKey("Wait_01"), 8, {300, 0}, {300, 40})
            .GetGameObject();
    loading.SetActive(false);
    book._Loading = &loading;
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {-250, -280})
        .onClick.Add(&book, &MonsterBookUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
