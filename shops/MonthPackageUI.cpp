/*
 * Pays out the daily rewards of the player's month packages and shows them in a row of slots.
 * Packages live as comma-separated texts in the user's _EventCodeList: name, next date, end date,
 * then rewards such as "Coin(500)". On Start, CheckMonthPackage pays the entries that are due,
 * moves their next date on, drops the ones that have ended and saves. CustomMonthPackage pays and
 * shows a single entry without touching that list.
 */
#include "shops/MonthPackageUI.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <vector>

#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"

namespace qv {

namespace {

// Keeps empty parts: "a,,b" gives "a", "" and "b". Empty text gives one empty part, so the first
// element can be read without a check.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find(separator, begin);
    parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return parts;
    begin = end + 1;
  }
}

std::string Join(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? "," : "") + parts[i];
  return text;
}

// Server time cut down to the day, so comparisons with the entries' dates ignore the hour.
std::chrono::local_days Today() { return std::chrono::floor<std::chrono::days>(MyServerTime::_CurrentTime); }

// The entry's next and end dates as days; empty when it has no two readable dates.
std::optional<std::pair<std::chrono::local_days, std::chrono::local_days>> Dates(
    const std::vector<std::string>& parts) {
  if (parts.size() < 3) return std::nullopt;
  const std::optional<LocalDateTime> next = DateText::Parse(parts[1]);
  const std::optional<LocalDateTime> end = DateText::Parse(parts[2]);
  if (!next || !end) return std::nullopt;
  return std::make_pair(std::chrono::floor<std::chrono::days>(*next),
                        std::chrono::floor<std::chrono::days>(*end));
}

engine::Label* LabelAt(engine::GameObject& parent, std::string_view name) {
  engine::Transform* child = parent.GetTransform().Find(std::string(name));
  return child ? child->GetGameObject().GetComponent<engine::Label>() : nullptr;
}

engine::GameObject* BuildSlot() {
  engine::GameObject& root = engine::GameObject::Create("MonthPackageSlot");
  TemplateParts::Picture(root, "BG", "Shop_Slot", 7, {140, 160});
  // Both currency pictures start hidden and GrantRewards reveals the matching one. It finds the
  // children of this slot by name, so the names here and there must agree.
  TemplateParts::Picture(root, "Cash", "Icon_Cash", 8, {60, 60}).GetGameObject().SetActive(false);
  TemplateParts::Picture(root, "Coin", "Icon_Coin", 8, {60, 60}).GetGameObject().SetActive(false);
  engine::GameObject::Create("Icon", &root);
  TemplateParts::Text(root, "Name", "", 9, {0, -50}, {140, 30});
  TemplateParts::Text(root, "Count", "", 9, {0, -75}, {140, 30});
  return &root;
}

}  // namespace

void MonthPackageUI::Build(engine::GameObject& parent) {
  engine::GameObject& root = engine::GameObject::Create("MonthPackageUI", &parent);
  root.GetTransform().SetLocalPosition({0, -230, 0});
  auto& month = root.AddComponent<MonthPackageUI>();
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("MonthPackage_Title_01"), 6, {-400, 0},
                      {200, 40});
  engine::GameObject& grid = engine::GameObject::Create("Grid", &root);
  grid.GetTransform().SetLocalPosition({-250, 0, 0});
  auto& cells = grid.AddComponent<engine::Grid>();
  cells.cellWidth = 150.0f;
  cells.maxPerLine = 5;
  month._Grid = &cells;
  month._LateDateLabel = &TemplateParts::Text(root, "LateDate", "", 6, {300, 0}, {240, 40});
  engine::GameObject& none =
      TemplateParts::Text(root, "NoPackage", MyUtil::GetLocalizeTextWithKey("MonthPackage_None_01"), 6,
                          {0, 0}, {400, 40})
          .GetGameObject();
  none.SetActive(false);
  month._NoPackage = &none;
  TemplateParts::CaptionButton(root, "MonthCloseBtn", "MonthPackage_Close_01", 6, {470, 0})
      .onClick.Add(&month, &MonthPackageUI::TouchDestroyUI);
}

void MonthPackageUI::Start() { CheckMonthPackage(); }

void MonthPackageUI::CheckMonthPackage() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  // A reference, so the new dates and removals below change the user's data directly.
  std::vector<std::string>& codes = owner->_QVUserData._EventCodeList;
  std::vector<std::string> granted;
  for (std::string& code : codes) {
    if (code.find(kMarker) == std::string::npos) continue;
    std::vector<std::string> parts = SplitAt(code, ',');
    const auto dates = Dates(parts);
    if (!dates) {
      engine::Log::Warning("MonthPackageUI: the dates of \"" + code + "\" do not read; it is left as it is");
      continue;
    }
    // Due from the next date onward: an entry whose next date is the 5th is passed over on the 4th
    // and paid on the 5th.
    if (Today() < dates->first) continue;
    // Copied before the next date is rewritten. The name and end date, which the removal below
    // needs, are the same in both texts.
    granted.push_back(code);
    GrantRewards(code);
    ShowLateDate(code);
    // Counted from now, not from the old date, so missed days are not made up: an entry due on the
    // 3rd and opened on the 7th pays once and is next due on the 8th.
    parts[1] = DateText::FormatShortDate(MyServerTime::_CurrentTime + std::chrono::days(1));
    code = Join(parts);
  }
  // An entry already paid today is not due again, so it also leads here when the screen is
  // reopened.
  if (granted.empty()) {
    if (engine::GameObject* none = _NoPackage.Get()) none->SetActive(true);
    if (engine::Label* label = _LateDateLabel.Get()) label->SetText("--");
  }
  // Removal waits for its own loop, because erasing from codes while the loop above walks it would
  // break that loop's iterators. An entry ending on the 10th is still paid on the 10th and then
  // removed.
  for (const std::string& entry : granted) {
    const std::vector<std::string> parts = SplitAt(entry, ',');
    const auto dates = Dates(parts);
    if (!dates || Today() < dates->second) continue;
    // Only this package's own entries: "month_package_1" never takes "month_package_10".
    std::erase_if(codes, [&](const std::string& code) { return SplitAt(code, ',')[0] == parts[0]; });
  }
  // One save after both loops keeps the rewards, the new dates and the removals together.
  owner->SaveUserData();
}

// Neither checks nor advances the dates, and does not save; both are left to the caller.
void MonthPackageUI::CustomMonthPackage(const std::string& Code) {
  GrantRewards(Code);
  ShowLateDate(Code);
}

void MonthPackageUI::GrantRewards(const std::string& entry) {
  UserMgr* owner = UserMgr::Singleton.Get();
  const std::vector<std::string> parts = SplitAt(entry, ',');
  if (owner == nullptr || parts.size() < 4) return;
  // Parts 0 to 2 are the name and the two dates, so rewards begin at index 3. An entry with fewer
  // than four parts has none.
  for (std::size_t i = 3; i < parts.size(); ++i) {
    std::string reward = parts[i];
    // For "Coin(500)" this leaves "Coin(500"; the text before the bracket is the code and the text
    // after it is the count, 500.
    std::erase(reward, ')');
    const std::size_t open = reward.find('(');
    const std::string code = reward.substr(0, open);
    std::int32_t count = 0;
    const char* begin = open == std::string::npos ? nullptr : reward.data() + open + 1;
    const char* end = reward.data() + reward.size();
    // The number must fill the rest of the text: "Coin", "Coin()" and "Coin(5x)" are all skipped,
    // as is a negative count. The missing bracket is tested first so that from_chars never gets a
    // null start.
    if (begin == nullptr || std::from_chars(begin, end, count).ptr != end || begin == end || count < 0) {
      engine::Log::Warning("MonthPackageUI: the reward \"" + parts[i] + "\" does not read; it is skipped");
      continue;
    }
    // The slot is for display only. If it cannot be made, the labels stay null and the reward is
    // still paid below.
    engine::GameObject* slot =
        SimpleScript::MakeObjectWithParent(kSlotPath, _Grid ? &_Grid->GetGameObject() : nullptr);
    engine::Label* name = slot ? LabelAt(*slot, "Name") : nullptr;
    engine::Label* shown = slot ? LabelAt(*slot, "Count") : nullptr;
    const auto show = [&](const std::string& text, const std::string& amount) {
      if (name != nullptr) name->SetText(text);
      if (shown != nullptr) shown->SetText(amount);
    };
    const auto reveal = [&](std::string_view child) {
      if (engine::Transform* found = slot ? slot->GetTransform().Find(std::string(child)) : nullptr)
        found->GetGameObject().SetActive(true);
    };
    if (code == "Cash") {
      reveal("Cash");
      show(MyUtil::GetLocalizeTextWithKey("루비"), engine::Format::N0(count));
      owner->AddCash(count);
    } else if (code == "Coin") {
      reveal("Coin");
      show(MyUtil::GetLocalizeTextWithKey("돈 (Gold)"), engine::Format::N0(count));
      owner->AddCoin(count);
    } else {
      show(MyUtil::GetItemName(code), MyUtil::GetLocalizeTextWithKey("value개", engine::Format::N0(count)));
      engine::Transform* icon = slot ? slot->GetTransform().Find("Icon") : nullptr;
      if (ItemIcon* made = icon ? ItemIcon::MakeIn(&icon->GetGameObject()) : nullptr)
        made->SetItemIconWithItemCode(MyItemIconType::Sprite, code);
      // Items go to the mailbox by code and count, while cash and coins are added to the user at
      // once.
      owner->AddItemToMessage(code, count);
    }
  }
  if (_Grid) _Grid->Reposition();
}

// Called once for each entry paid, so with several packages the label keeps the days of the last
// one.
void MonthPackageUI::ShowLateDate(const std::string& entry) {
  const auto dates = Dates(SplitAt(entry, ','));
  engine::Label* label = _LateDateLabel.Get();
  if (label == nullptr || !dates) return;
  // Calendar days, so the day before the end still reads one day.
  const auto days = (dates->second - Today()).count();
  label->SetText(days <= 0 ? MyUtil::GetLocalizeTextWithKey("No_Package_01")
                           : MyUtil::GetLocalizeTextWithKey("MonthPackage_01", std::to_string(days)));
}

void MonthPackageUI::TouchDestroyUI() { engine::Destroy(&GetGameObject()); }

// Registers the reward slot alone; the panel itself is not made by path but put into its parent by
// Build.
void MonthPackageUI::RegisterTemplates() { engine::Resources::Register(std::string(kSlotPath), BuildSlot); }

}  // namespace qv
