/*
 * Dismantles a marked list of inventory entries behind a timed progress display and then shows
 * what was gained. SetUniqueIDList stores the ids and starts the Progress routine, which fills the
 * bar frame by frame, calls DestroyAll once and hands its total to ShowSummary. The id list and
 * the piece code are the state these steps share. Entries are checked again at the moment of
 * dismantling, because the player's inventory can change while the bar runs.
 */
#include "items/BatchDestroyUI.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"
#include "items/MyInventoryUI.h"
#include "meta/MyQuestCode.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 600;
constexpr int kShadowSlots = 5;

// Goes from the inventory entry to its item row, so it has to be asked while the entry still
// exists. A missing item or row gives an empty string, which callers take as no piece known.
std::string PieceOf(std::int32_t uniqueId) {
  std::shared_ptr<ItemData> item = MyUtil::GetItemDataWithUniqueID(uniqueId);
  const Item_DbRow* row = item ? TableRegistry::_Item_DB->GetRow(item->_ItemCode) : nullptr;
  return row ? row->_DestroyGetItem : std::string();
}

void PlaySound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

}  // namespace

void BatchDestroyUI::SetUniqueIDList(std::vector<std::int32_t> UniqueIDList) {
  _UniqueIDList = std::move(UniqueIDList);
  // A first guess from the front of the list; DestroyAll replaces it with the first piece really
  // obtained.
  _GetItemCode = _UniqueIDList.empty() ? std::string() : PieceOf(_UniqueIDList.front());
  StartRoutine("Progress", Progress());
}

engine::Routine BatchDestroyUI::Progress() {
  PlaySound("OpenUI_01");
  engine::GameObject* progress = _ProgressUI.Get();
  if (progress) progress->SetActive(true);
  float elapsed = 0.0f;
  float value = 0.0f;
  while (true) {
    // Capped at 1 because the last frame usually overshoots. At 0.5 seconds the share is 0.5 / 2 =
    // 0.25 and the text reads 25%.
    value = std::min(elapsed / kSeconds, 1.0f);
    // The reference is resolved again on each pass, since the routine resumes in a later frame and
    // the object may be gone by then.
    if (engine::GameObject* bar = engine::FindChild(_ProgressUI.Get(), "Progress"))
      if (auto* shown = bar->GetComponent<engine::ProgressBar>()) shown->SetValue(value);
    if (engine::GameObject* text = engine::FindChild(_ProgressUI.Get(), "Value"))
      if (auto* label = text->GetComponent<engine::Label>())
        label->SetText(engine::Format::Fixed(value * 100.0f, 0) + "%");
    // Tested after the bar is set and before waiting, so the dismantling follows in the same step
    // that reaches 100%.
    if (value >= 1.0f) break;
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime;
  }
  PlaySound("Fail_01");
  const int total = DestroyAll();
  if (engine::GameObject* shown = _ProgressUI.Get()) shown->SetActive(false);
  ShowSummary(total);
}

int BatchDestroyUI::DestroyAll() {
  int total = 0;
  int dismantled = 0;
  std::string firstPiece;
  for (std::int32_t id : _UniqueIDList) {
    // Two seconds passed since the marking: a piece sold, dismantled or put on meanwhile stays.
    if (!MyUtil::GetInventoryDataWithUniqueID(id) || MyUtil::CheckEquipItem(id)) {
      engine::Log::Warning("BatchDestroyUI: entry " + std::to_string(id) + " is gone or worn; skipped");
      continue;
    }
    // Read before DestroyItem, because afterwards the entry may no longer be there to look up.
    const std::string piece = PieceOf(id);
    const int pieces = MyUtil::DestroyItem(id);
    // No pieces means nothing was dismantled, so the entry counts neither for the total nor for
    // the quest.
    if (pieces < 1) continue;
    if (firstPiece.empty()) firstPiece = piece;
    total += pieces;
    ++dismantled;
  }
  // If every entry was skipped, the guess from SetUniqueIDList stays and the summary shows it with
  // x0.
  if (!firstPiece.empty()) _GetItemCode = firstPiece;
  // The quest counts dismantled entries, not pieces: two entries giving 3 and 4 pieces make a
  // total of 7 but two calls. The save comes after the loop, so one write covers the whole batch.
  for (int i = 0; i < dismantled; ++i) MyUtil::CheckQuestCode(MyQuestCode::Item_Destroy_01);
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
  return total;
}

void BatchDestroyUI::ShowSummary(int total) {
  engine::GameObject* summary = _SuccessUI.Get();
  if (!summary) return;
  summary->SetActive(true);
  engine::GameObject* stones = engine::FindChild(summary, "UI/InfoUI/StoneGrid");
  engine::GameObject* shadows = engine::FindChild(summary, "UI/InfoUI/ShadowGrid");
  // All shadows go off first, and the front one is switched on again below, as the summary shows a
  // single icon.
  if (shadows)
    for (engine::Transform* child : shadows->GetTransform().Children())
      child->GetGameObject().SetActive(false);
  if (stones && !_GetItemCode.empty()) {
    // Icons from an earlier summary are removed before the new one is made, and the grid is laid
    // out only after that.
    engine::DestroyChildren(stones);
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(ItemIcon::kPath, stones);
    if (auto* icon = made ? made->GetComponent<ItemIcon>() : nullptr)
      icon->SetItemIconWithItemCode(MyItemIconType::SpriteWithCount, _GetItemCode, total);
    if (engine::GameObject* name = engine::FindChild(summary, "UI/InfoUI/Name"))
      if (auto* label = name->GetComponent<engine::Label>())
        label->SetText(MyUtil::GetItemName(_GetItemCode) + " x" + engine::Format::N0(total));
  }
  if (shadows && !shadows->GetTransform().Children().empty())
    shadows->GetTransform().Children().front()->GetGameObject().SetActive(true);
  if (stones)
    if (auto* grid = stones->GetComponent<engine::Grid>()) grid->Reposition();
  MyInventoryUI::ReloadShown();
}

void BatchDestroyUI::DestroyUI() { engine::Destroy(&GetGameObject()); }

void BatchDestroyUI::HideSuccessUI() {
  if (engine::GameObject* summary = _SuccessUI.Get()) summary->SetActive(false);
}

// The names given here are a contract: Progress and ShowSummary find the bar, texts and grids by
// these child names and paths, and skip a part they cannot find. Renaming one silently stops its
// updates.
void BatchDestroyUI::RegisterTemplates() {
  engine::Resources::Register(std::string(MyInventoryUI::kBatchDestroyPath), [] {
    engine::GameObject& root = TemplateParts::Screen("BatchDestroyUI", kPanelDepth);
    auto& batch = root.AddComponent<BatchDestroyUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& progress = engine::GameObject::Create("ProgressUI", &root);
    TemplateParts::Text(progress, "Title", MyUtil::GetLocalizeTextWithKey("Destroy_Batch_01"), 2, {0, 60},
                        {400, 40});
    engine::GameObject& bar =
        TemplateParts::Picture(progress, "Progress", "Bar_BG", 2, {400, 30}).GetGameObject();
    bar.AddComponent<engine::ProgressBar>();
    TemplateParts::Text(progress, "Value", "0%", 3, {0, -50}, {120, 30});
    progress.SetActive(false);
    batch._ProgressUI = &progress;

    engine::GameObject& success = engine::GameObject::Create("SuccessUI", &root);
    engine::GameObject& ui = TemplateParts::Picture(success, "UI", "Popup_BG", 1, {480, 360}).GetGameObject();
    engine::GameObject& info = engine::GameObject::Create("InfoUI", &ui);
    TemplateParts::Text(info, "Title", MyUtil::GetLocalizeTextWithKey("Destroy_Done_01"), 2, {0, 130},
                        {400, 40});
    engine::GameObject& stones = engine::GameObject::Create("StoneGrid", &info);
    stones.AddComponent<engine::Grid>().cellWidth = 100;
    engine::GameObject& shadows = engine::GameObject::Create("ShadowGrid", &info);
    // The shadows stand at x = 0, 100, 200, 300 and 400, the same step as the stone grid's cell
    // width.
    for (int i = 0; i < kShadowSlots; ++i)
      TemplateParts::Picture(shadows, "Shadow_" + std::to_string(i), "ItemSlot_Shadow", 2, {90, 90})
          .GetTransform()
          .SetLocalPosition({100.0f * static_cast<float>(i), 0, 0});
    TemplateParts::Text(info, "Name", "", 3, {0, -70}, {400, 30});
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -140})
        .onClick.Add(&batch, &BatchDestroyUI::DestroyUI);
    success.SetActive(false);
    batch._SuccessUI = &success;
    return &root;
  });
}

}  // namespace qv
