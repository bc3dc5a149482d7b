/*
 * Shows how much of the equipment has been collected and fills a scrolling grid with one slot for
 * each listed code. Start writes the two counters at once, hides the list and starts
 * ShowAllEquipment, which makes the slots over several frames and then swaps the loading mark for
 * the finished grid. The totals and the slots come from the same three static UserMgr lists, so
 * they agree as long as those lists stay unchanged.
 */
#include "items/EquipmentBookUI.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "items/BookSlot.h"

namespace qv {

namespace {
constexpr int kPanelDepth = 400;
}  // namespace

std::string EquipmentBookUI::CountText(int owned, int total) {
  return "[ff3333](" + engine::Format::N0(owned) + " / " + engine::Format::N0(total) + ")";
}

// Takes the share with a floor of one percent: 85 of 340 gives 0.25 and "25.00%", while 2 of 340
// gives about 0.0059, which is raised to 0.01 and reads "1.00%". The casts to double matter, since
// 85 / 340 in integers would be 0.
std::string EquipmentBookUI::PercentText(int owned, int total) {
  // An empty table owns nothing of nothing: the floor, not a division by zero.
  const double share = total > 0 ? static_cast<double>(owned) / static_cast<double>(total) : 0.0;
  return engine::Format::Fixed(100.0 * std::max(share, 0.01), 2) + "%";
}

// The list stays hidden until it is complete, so half-filled rows are not seen.
void EquipmentBookUI::Start() {
  if (engine::GameObject* list = _List.Get()) list->SetActive(false);
  if (engine::GameObject* loading = _LoadingUI.Get()) loading->SetActive(true);
  ShowCurrentCount();
  StartRoutine("ShowAllEquipment", ShowAllEquipment());
}

// The owned count needs a loaded user and is 0 without one; the total comes from static lists and
// does not.
void EquipmentBookUI::ShowCurrentCount() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  const int owned = owner ? static_cast<int>(owner->_QVUserData._EquipmentBookList.size()) : 0;
  const int total = static_cast<int>(UserMgr::_AllWeaponList.size() + UserMgr::_AllShieldList.size() +
                                     UserMgr::_AllAccessoriList.size());
  if (engine::Label* label = _CurrentCount.Get()) label->SetText(CountText(owned, total));
  if (engine::Label* label = _CompletePercentLabel.Get()) label->SetText(PercentText(owned, total));
}

engine::Routine EquipmentBookUI::ShowAllEquipment() {
  // Copies: the lists are static and a reset may replace them while the grid is built.
  const std::vector<std::vector<std::string>> lists = {UserMgr::_AllWeaponList, UserMgr::_AllShieldList,
                                                       UserMgr::_AllAccessoriList};
  for (const std::vector<std::string>& codes : lists) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      // Read again on each pass, because the book can be closed while the routine waits for a
      // frame. Without a grid there is nothing left to fill.
      engine::Grid* grid = _Grid.Get();
      if (!grid) co_return;
      engine::GameObject* made = SimpleScript::MakeObjectWithParent(BookSlot::kPath, &grid->GetGameObject());
      if (BookSlot* slot = made ? made->GetComponent<BookSlot>() : nullptr)
        slot->SetItemData(MyUtil::MakeNewItemData(codes[i]));
      // The index starts over with each list, so a list of 25 codes pauses after its 1st, 11th and
      // 21st slot. The few left at its end run on into the first slot of the next list, which
      // keeps the work between two pauses at ten slots or fewer.
      if (i % kSlotsPerFrame == 0) co_await engine::NextFrame{};
    }
  }
  // One layout after the last slot places them together, and it comes before the list is shown.
  if (engine::Grid* grid = _Grid.Get()) grid->Reposition();
  if (engine::GameObject* list = _List.Get()) list->SetActive(true);
  if (engine::GameObject* loading = _LoadingUI.Get()) loading->SetActive(false);
}

void EquipmentBookUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void EquipmentBookUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("EquipmentBookUI", kPanelDepth);
    auto& book = root.AddComponent<EquipmentBookUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {1100, 660}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Book_Title_01"), 2, {-300, 290},
                        {300, 40});
    book._CurrentCount = &TemplateParts::Text(ui, "Count", "", 2, {0, 290}, {260, 40});
    book._CompletePercentLabel = &TemplateParts::Text(ui, "Percent", "", 2, {200, 290}, {160, 40});
    engine::GameObject& list = engine::GameObject::Create("List", &ui);
    list.GetTransform().SetLocalPosition({-480, 200, 0});
    // One above the screen's own depth, so the scrolling content lies over the popup.
    list.AddComponent<engine::Panel>().SetDepth(kPanelDepth + 1);
    list.AddComponent<engine::ScrollView>();
    book._List = &list;
    engine::GameObject& gridObject = engine::GameObject::Create("Grid", &list);
    auto& grid = gridObject.AddComponent<engine::Grid>();
    grid.cellWidth = 130;
    grid.cellHeight = 160;
    // Eight columns 130 apart run from -480 to -480 + 7 * 130 = 430, which keeps a row inside the
    // 1100 wide popup.
    grid.maxPerLine = 8;
    book._Grid = &grid;
    // Hangs under the popup and not under the list, so it stays visible while Start keeps the list
    // switched off.
    book._LoadingUI =
        &TemplateParts::Text(ui, "LoadingUI", MyUtil::GetLocalizeTextWithKey("Wait_01"), 3, {}, {400, 40})
             .GetGameObject();
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 4, {440, 290})
        .onClick.Add(&book, &EquipmentBookUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
