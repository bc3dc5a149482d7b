/*
 * Builds the daily reward calendar from the config table and pays out the current day's reward.
 * Start copies the slot template once per configured day and FillSlot fills each copy; the copy's
 * object name holds its zero-based day, which TouchSlot reads back and compares with _LoginDay in
 * the user record. A successful claim sets _Check, which blocks another claim and lets TouchDone
 * close the screen. The calendar is fetched again from the config wherever it is needed, so no
 * copy is kept in the component.
 */
#include "shops/DailyLoginRewardUI.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/AlertType.h"
#include "core/CodeParts.h"
#include "core/MyAudioMgr.h"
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
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 650;
constexpr int kFlashDepth = 900;
constexpr float kFlashSeconds = 0.4f;
constexpr int kDaysPerLine = 4;

struct DayReward {
  std::string code;
  int count = 0;
};

// "Cash(10)" or "Item_000500(3)"; false for a cell of another shape.
bool ReadReward(std::string_view text, DayReward& reward) {
  // For "Item_000500(3)" the bracket is at index 11 of 14 characters, so the code is the first 11
  // and the count is the 14 - 11 - 2 = 1 character between the brackets. A cell that starts with
  // the bracket has no code and is refused.
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos || open == 0 || !text.ends_with(')')) return false;
  // The code is stored before the count is read, so after a false result the reward can be half
  // filled and must not be used.
  reward.code = std::string(text.substr(0, open));
  return CodeParts::ReadNumber(text.substr(open + 1, text.size() - open - 2), reward.count);
}

// Without a config row the result is an empty list, which callers see as a calendar of zero days.
std::vector<std::string> Calendar() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return config ? config->_Daily_Login_Reward : std::vector<std::string>{};
}

// A null result makes Show and SetText do nothing, so a slot that lacks a part is still filled as
// far as it goes.
engine::GameObject* Child(engine::GameObject& slot, std::string_view name) {
  engine::Transform* child = slot.GetTransform().Find(std::string(name));
  return child ? &child->GetGameObject() : nullptr;
}

void Show(engine::GameObject& slot, std::string_view name, bool shown) {
  if (engine::GameObject* child = Child(slot, name)) child->SetActive(shown);
}

// Reads the child's own active flag; a missing child counts as not shown.
bool Shown(engine::GameObject& slot, std::string_view name) {
  engine::GameObject* child = Child(slot, name);
  return child && child->ActiveSelf();
}

void SetText(engine::GameObject& slot, std::string_view name, std::string text) {
  if (engine::GameObject* child = Child(slot, name))
    if (auto* label = child->GetComponent<engine::Label>()) label->SetText(std::move(text));
}

// Slot and SlotEnd are inactive templates that Start copies into List. They hang under the root
// and not under List, so the grid does not lay them out as cells.
engine::GameObject* BuildScreen() {
  engine::GameObject& root = TemplateParts::Screen("DailyLoginRewardUI", kPanelDepth);
  auto& screen = root.AddComponent<DailyLoginRewardUI>();
  TemplateParts::Backdrop(root, 0);
  TemplateParts::Picture(root, "BG", "Popup_BG", 1, {1000, 640});
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("DailyLogin_Title_01"), 2, {0, 270},
                      {600, 50});

  engine::GameObject& list = engine::GameObject::Create("List", &root);
  // Four columns 220 wide starting at x -330 fall at -330, -110, 110 and 330, which centres the
  // lines on the panel.
  list.GetTransform().SetLocalPosition({-330, 150, 0});
  auto& grid = list.AddComponent<engine::Grid>();
  grid.cellWidth = 220.0f;
  grid.cellHeight = 200.0f;
  grid.maxPerLine = kDaysPerLine;
  screen._List = &list;

  engine::GameObject& slot = engine::GameObject::Create("Slot", &root);
  TemplateParts::Picture(slot, "BG", "Slot_BG", 3, {200, 180});
  TemplateParts::Text(slot, "Day", "", 4, {0, 70}, {190, 36});
  // The cash parts and the item parts share the same space, so both start hidden and FillSlot
  // shows the pair that fits the reward.
  TemplateParts::Picture(slot, "Cash", "Cash_Icon", 4, {60, 60}).GetGameObject().SetActive(false);
  TemplateParts::Text(slot, "CashCount", "", 4, {0, -20}, {190, 36}).GetGameObject().SetActive(false);
  engine::GameObject& item = engine::GameObject::Create("Item", &slot);
  item.SetActive(false);
  TemplateParts::Text(slot, "ItemName", "", 4, {0, -20}, {190, 36}).GetGameObject().SetActive(false);
  TemplateParts::CaptionButton(slot, "Btn", "DailyLogin_Claim_01", 5, {0, -60});
  TemplateParts::Text(slot, "HERE", MyUtil::GetLocalizeTextWithKey("DailyLogin_Here_01"), 6, {0, 30},
                      {190, 36})
      .GetGameObject()
      .SetActive(false);
  TemplateParts::Text(slot, "Done", MyUtil::GetLocalizeTextWithKey("DailyLogin_Done_01"), 6, {0, 30},
                      {190, 36})
      .GetGameObject()
      .SetActive(false);
  slot.SetActive(false);
  screen._Slot = &slot;

  engine::GameObject& end = engine::GameObject::Create("SlotEnd", &root);
  TemplateParts::Text(end, "Text", MyUtil::GetLocalizeTextWithKey("DailyLogin_End_01"), 4, {}, {200, 60});
  end.SetActive(false);
  screen._SlotEnd = &end;

  // The close button can be bound here, but the slot buttons are bound in FillSlot because each
  // has to pass its own copy.
  TemplateParts::CaptionButton(root, "CloseBtn", "DailyLogin_Close_01", 7, {0, -280})
      .onClick.Add(&screen, &DailyLoginRewardUI::TouchDone);
  return &root;
}

engine::GameObject* BuildFlash() {
  return &TemplateParts::WhiteFlash("WhiteEffect_03", kFlashDepth, 0.8f, kFlashSeconds);
}

}  // namespace

void DailyLoginRewardUI::Start() {
  UserMgr* owner = UserMgr::Singleton.Get();
  engine::GameObject* list = _List.Get();
  engine::GameObject* slotTemplate = _Slot.Get();
  if (!owner || !list || !slotTemplate) {
    engine::Log::Error("DailyLoginRewardUI: no record owner, _List or _Slot; the calendar stays empty");
    return;
  }
  const std::vector<std::string> calendar = Calendar();
  const int days = static_cast<int>(calendar.size());
  std::int32_t& loginDay = owner->_QVUserData._LoginDay;
  // Starts the calendar over once it has been run through: with 7 days, a _LoginDay of 7 becomes
  // 0. The reference writes this into the user record, so TouchSlot later compares with the same
  // value.
  if (loginDay >= days) loginDay = 0;
  for (int day = 0; day < days; ++day) {
    engine::GameObject* slot = SimpleScript::MakeObjectWithParent(*slotTemplate, list);
    if (!slot) continue;
    slot->SetActive(true);
    FillSlot(*slot, day, loginDay);
    // TouchSlot parses this name to learn the day, so it must stay a plain zero-based number.
    slot->SetName(std::to_string(day));
  }
  // Added after the days so that it takes the cell behind the last one; the grid is laid out once
  // all the cells exist.
  if (engine::GameObject* end = _SlotEnd.Get()) {
    if (engine::GameObject* copy = SimpleScript::MakeObjectWithParent(*end, list)) copy->SetActive(true);
  }
  if (auto* grid = list->GetComponent<engine::Grid>()) grid->Reposition();
}

// The day must be a valid index into the calendar, which the loop in Start ensures; the text shown
// to the player is one higher.
void DailyLoginRewardUI::FillSlot(engine::GameObject& slot, int day, int loginDay) {
  const std::string dayText = std::to_string(day + 1);
  SetText(slot, "Day", MyUtil::GetLocalizeTextWithKey("Day_01", dayText));
  const std::vector<std::string> calendar = Calendar();
  DayReward reward;
  // A cell that does not read leaves the slot without a reward picture, but its button and markers
  // are still set up.
  if (!ReadReward(calendar[static_cast<std::size_t>(day)], reward)) {
    engine::Log::Warning("DailyLoginRewardUI: day " + dayText + "'s reward \"" +
                         calendar[static_cast<std::size_t>(day)] + "\" does not read as code(count)");
  } else if (reward.code == "Cash") {
    Show(slot, "Cash", true);
    Show(slot, "CashCount", true);
    SetText(slot, "CashCount", engine::Format::N0(reward.count));
  } else {
    Show(slot, "Item", true);
    Show(slot, "ItemName", true);
    SetText(slot, "ItemName", MyUtil::GetItemName(reward.code));
    if (ItemIcon* icon = ItemIcon::MakeIn(Child(slot, "Item")))
      icon->SetItemIconWithItemCode(MyItemIconType::SpriteWithCount, reward.code, reward.count);
  }
  // The handler is given the slot and not the button, since the slot carries the day name and the
  // markers TouchSlot needs.
  if (engine::GameObject* btn = Child(slot, "Btn")) {
    if (auto* button = btn->GetComponent<engine::Button>())
      button->onClick.Add(this, &DailyLoginRewardUI::TouchSlot, &slot);
    // The caption names the day, so each button can be told from the others.
    SetText(*btn, "Label", MyUtil::GetLocalizeTextWithKey("DailyLogin_Claim_01", dayText));
  }
  // With loginDay 2, slots 0 and 1 show "Done", slot 2 shows "HERE" and later slots show neither.
  Show(slot, "HERE", day == loginDay);
  Show(slot, "Done", day < loginDay);
}

void DailyLoginRewardUI::TouchSlot(engine::GameObject* sender) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!sender || !owner) return;
  // Passed and claimed days end here without a message, so the alert below is left for days still
  // to come.
  if (Shown(*sender, "Done")) return;
  int day = -1;
  if (!CodeParts::ReadNumber(sender->Name(), day)) return;
  const std::int32_t loginDay = owner->_QVUserData._LoginDay;
  if (day != loginDay) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Day_02");
    return;
  }
  if (_Check) return;
  const std::vector<std::string> calendar = Calendar();
  DayReward reward;
  // Tested before _Check is set, so a day without a readable reward does not count as claimed.
  if (day < 0 || static_cast<std::size_t>(day) >= calendar.size() ||
      !ReadReward(calendar[static_cast<std::size_t>(day)], reward)) {
    engine::Log::Warning("DailyLoginRewardUI: day " + std::to_string(day + 1) + " has no reward to give");
    return;
  }
  _Check = true;
  // Cash is added to the user directly, while an item goes out as a message; both are saved before
  // the effects below start.
  if (reward.code == "Cash") owner->AddCash(reward.count);
  else owner->AddItemToMessage(reward.code, reward.count);
  owner->SaveUserData();

  Show(*sender, "Done", true);
  SimpleScript::MakeObjectWithParent(kEffectPath, MyUtil::GetMainUI());
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kClaimSound);
  Show(*sender, "HERE", false);
  // On the last day, such as day 6 of a 7-day calendar, an extra message follows the claim.
  if (static_cast<std::size_t>(day) + 1 == calendar.size())
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "Day_03");
}

void DailyLoginRewardUI::TouchDone() {
  if (_Check) {
    engine::Destroy(&GetGameObject());
    return;
  }
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "NoGet_01");
}

void DailyLoginRewardUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), BuildScreen);
  // The effect path is registered only if it is still free, so a builder already registered there
  // is kept.
  if (!engine::Resources::Exists(kEffectPath))
    engine::Resources::Register(std::string(kEffectPath), BuildFlash);
}

}  // namespace qv
