/*
 * Redeems a typed coupon code through local checks, a server request, checks on the five-field
 * reply, and finally payment with a result panel. TouchDone starts CheckCoupon, which ends in an
 * alert, the used-by panel or ShowResultUI. Redeemed codes are kept as marks in the user's
 * _EventCodeList, which the checks before and after the request read and ShowResultUI extends
 * before it pays. The two builders set the child names by which later code finds its objects, so
 * names and lookups must change together.
 */
#include "meta/CouponUI.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <limits>
#include <vector>

#include "core/AlertType.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/TouchHide.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"
#include "tables/Item_Db.h"
#include "tables/TableCell.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 400;
constexpr int kEntryLimit = 32;
constexpr std::size_t kReplyFields = 5;

// Empty parts are kept, so the result has one part more than there are separators: "a$$b" gives
// "a", "" and "b", and empty text gives one empty part. CheckCoupon depends on this, since a blank
// field must not shift the fields after it.
std::vector<std::string> Split(std::string_view text, char by) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(by, start);
    parts.emplace_back(
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Points into the live user data, or is null without a user manager. The checks then let a code
// pass, but ShowResultUI grants nothing without an owner.
const std::vector<std::string>* EventCodes() {
  return UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData._EventCodeList : nullptr;
}

bool HasEventCode(std::string_view code) {
  const std::vector<std::string>* codes = EventCodes();
  if (codes == nullptr) return false;
  for (const std::string& held : *codes)
    if (held == code) return true;
  return false;
}

// Accepts only a whole, non-negative number that fits 32 bits. "10" and "0" pass; "", "10x", "+5",
// "-5" and "3000000000" give none.
std::optional<std::int32_t> ReadCount(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || value < 0) return std::nullopt;
  return value;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

engine::GameObject& Panel(engine::GameObject& root, std::string name, int depth) {
  engine::GameObject& panel = TemplateParts::Screen(std::move(name), depth);
  panel.GetTransform().SetParent(&root.GetTransform(), false);
  TemplateParts::Backdrop(panel, 0);
  return panel;
}

engine::GameObject* BuildDialog() {
  engine::GameObject& root = TemplateParts::Screen("CouponUI", kPanelDepth);
  CouponUI& dialog = root.AddComponent<CouponUI>();
  TemplateParts::Backdrop(root, 0);
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("Coupon_Title_01"), 2, {0, 160},
                      {560, 80});
  engine::InputField& field = TemplateParts::TextEntry(root, "CouponCodeInput", 2, {0, 40}, kEntryLimit);
  dialog._CouponCodeLabel = &field;
  TemplateParts::CaptionButton(root, "DoneBtn", "Coupon_Done_01", 2, {-120, -80})
      .onClick.Add(&dialog, &CouponUI::TouchDone);
  TemplateParts::CaptionButton(root, "CloseBtn", "Coupon_Close_01", 2, {120, -80})
      .onClick.Add(&dialog, &CouponUI::TouchDestroyUI);

  engine::GameObject& result = Panel(root, "ResultUI", kPanelDepth + 1);
  TemplateParts::Text(result, "Title", MyUtil::GetLocalizeTextWithKey("Coupon_Result_01"), 2, {0, 200},
                      {560, 60});
  // Builds UI, List and Grid inside one another, because ShowResultUI looks the grid up by the
  // path "UI/List/Grid".
  engine::GameObject& list = engine::GameObject::Create("List", &engine::GameObject::Create("UI", &result));
  engine::GameObject& grid = engine::GameObject::Create("Grid", &list);
  auto& cells = grid.AddComponent<engine::Grid>();
  cells.arrangement = engine::Grid::Arrangement::Vertical;
  cells.cellHeight = 90.0f;
  grid.GetTransform().SetLocalPosition({0, 120, 0});
  TemplateParts::CaptionButton(result, "CloseBtn", "Coupon_Close_01", 2, {0, -240})
      .onClick.Add(&dialog, &CouponUI::HideResultUI);
  result.SetActive(false);
  dialog._ResultUI = &result;

  engine::GameObject& used = Panel(root, "NoUI_A", kPanelDepth + 2);
  TemplateParts::Text(used, "Title", MyUtil::GetLocalizeTextWithKey("Coupon_UsedBy_01"), 2, {0, 100},
                      {560, 60});
  // CheckCoupon fills Nick and shows either You or Another, which share one position; it finds
  // them under "UI/", hence this extra parent.
  engine::GameObject& marks = engine::GameObject::Create("UI", &used);
  TemplateParts::Text(marks, "Nick", "", 2, {0, 30}, {400, 60});
  TemplateParts::Text(marks, "You", MyUtil::GetLocalizeTextWithKey("Coupon_You_01"), 2, {0, -30}, {400, 60});
  TemplateParts::Text(marks, "Another", MyUtil::GetLocalizeTextWithKey("Coupon_Another_01"), 2, {0, -30},
                      {400, 60});
  TemplateParts::CaptionButton(used, "CloseBtn", "Coupon_Close_01", 2, {0, -120})
      .GetGameObject()
      .AddComponent<TouchHide>()
      ._Target = &used;
  used.SetActive(false);
  dialog._NoUI_A = &used;
  return &root;
}

engine::GameObject* BuildSlot() {
  engine::GameObject& slot = engine::GameObject::Create("CouponSlot");
  // Both kinds are built into each slot and start hidden. ShowSlot turns on the child named after
  // the kind and its "Count" partner, such as "Cash" and "CashCount"; an item slot leaves them
  // hidden and puts an icon under ItemPos.
  for (const char* kind : {"Cash", "Coin"}) {
    TemplateParts::Text(slot, kind, MyUtil::GetLocalizeTextWithKey(std::string("Coupon_") + kind + "_01"), 3,
                        {-120, 0}, {200, 60})
        .GetGameObject()
        .SetActive(false);
    engine::GameObject& count = engine::GameObject::Create(std::string(kind) + "Count", &slot);
    count.GetTransform().SetLocalPosition({80, 0, 0});
    TemplateParts::Text(count, "Label", "", 3, {}, {200, 60});
    count.SetActive(false);
  }
  engine::GameObject::Create("ItemPos", &slot);
  return &slot;
}

}  // namespace

// Forms the mark stored for a redeemed code: type "Normal" and code "ABC" give
// "Coupon_Normal_ABC", and an empty type gives "Coupon__ABC". Stored marks are compared with this
// text, so a changed format would no longer recognize codes already redeemed.
std::string CouponUI::RedeemedCode(std::string_view type, std::string_view code) {
  return "Coupon_" + std::string(type) + "_" + std::string(code);
}

// Runs before the request, when the coupon's type is still unknown, so it tries only the empty and
// the "Normal" type. CheckCoupon repeats the test with the real type once the reply names it.
bool CouponUI::CheckCouponCode(std::string_view code) {
  // Exact marks only: a short code must not match a longer one, nor a product flag.
  return !HasEventCode(RedeemedCode("", code)) && !HasEventCode(RedeemedCode("Normal", code));
}

// Lets a user redeem one coupon per special type, whatever its code: a held "Coupon_Spring_ABC"
// refuses any further coupon of type "Spring". Empty and "Normal" types have no such limit.
bool CouponUI::CheckCouponType(std::string_view type) {
  if (type.empty() || type == "Normal") return true;
  const std::vector<std::string>* codes = EventCodes();
  if (codes == nullptr) return true;
  // An empty code leaves the mark ending in "_", so type "Spring" does not match marks of a type
  // "Spring2".
  const std::string mark = RedeemedCode(type, "");
  for (const std::string& held : *codes)
    if (held.starts_with(mark)) return false;
  return true;
}

std::optional<LocalDateTime> CouponUI::ParseExpiry(std::string_view text) {
  const std::string trimmed = TableCell::Trim(text);
  if (std::optional<LocalDateTime> parsed = DateText::Parse(trimmed)) return parsed;
  // Year-month-day, then an optional time of day after a space or a "T".
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  char tail = 0;
  const int read = std::sscanf(trimmed.c_str(), "%4d-%2u-%2u%c%2d:%2d:%2d", &year, &month, &day, &tail, &hour,
                               &minute, &second);
  // sscanf returns how many values it read. Three is a bare date, which keeps midnight; a time
  // needs at least hour and minute, that is six values, with seconds optional. So "2024-05-10
  // 15:30" is read and "2024-05-10 15" is refused.
  if (read < 3) return std::nullopt;
  if (read > 3 && ((tail != ' ' && tail != 'T') || read < 6)) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(month),
                                        std::chrono::day(day)};
  // The calendar check turns down dates that do not exist, such as 30 February, before they are
  // converted.
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return DateText::FromCivil(year, month, day, hour, minute, second);
}

void CouponUI::TouchDone() {
  const engine::InputField* field = _CouponCodeLabel.Get();
  const std::string code = field ? field->Value() : std::string();
  // Text of nothing but white space is refused like an empty field, without asking the server.
  if (TableCell::Trim(code).empty()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_Coupon_01");
    return;
  }
  if (!CheckCouponCode(code)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_Coupon_03");
    return;
  }
  StartRoutine("CheckCoupon", CheckCoupon(code));
}

engine::Ref<engine::GameObject> CouponUI::ShowLoading() {
  return SimpleScript::MakeObjectWithParent(MyUtil::kLoadingUIPath, MyUtil::GetMainUI());
}

// The code is taken by value because the routine outlives TouchDone: the copy lives in the
// coroutine's frame and is still there after the wait.
engine::Routine CouponUI::CheckCoupon(std::string code) {
  engine::Ref<engine::GameObject> loading = ShowLoading();
  const std::string nick = UserMgr::Singleton ? UserMgr::Singleton->_QVUserData._Nick : std::string();
  engine::HttpRequest reply = engine::Http::PostForm(
      kRequestPath, {{"countryCode", MyUtil::GetCountryCode()}, {"nick", nick}, {"code", code}});
  co_await reply;
  // A screen left covered would take every later touch.
  engine::Destroy(loading);
  if (reply.isError()) {
    engine::Log::Info("CouponUI: the coupon request got no answer (" + reply.Result().error + ")");
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_Coupon_05");
    co_return;
  }
  const std::string text = TableCell::Trim(reply.text());
  const std::vector<std::string> fields = Split(text, '$');
  // A reply has the form "0$Cash(100)$$2024-05-10$Normal": flag, reward, user, expiry and type.
  // The word "none" and a reply with too few fields get the same alert, but only the latter is
  // logged.
  if (text == "none" || fields.size() < kReplyFields) {
    if (text != "none") engine::Log::Warning("CouponUI: a coupon reply without its five fields: " + text);
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_Coupon_01");
    co_return;
  }
  const std::string& flag = fields[0];
  const std::string& reward = fields[1];
  const std::string& usedBy = fields[2];
  const std::string& expiry = fields[3];
  const std::string& type = fields[4];
  if (HasEventCode(RedeemedCode(type, code))) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_Coupon_03");
    co_return;
  }
  if (!CheckCouponType(type)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_Coupon_04");
    co_return;
  }
  // A flag of "0" goes straight to the reward. With any other flag, a named user opens the used-by
  // panel and ends the routine; without one the expiry date decides.
  if (flag != "0") {
    if (!usedBy.empty()) {
      if (engine::GameObject* used = _NoUI_A.Get()) {
        engine::Transform& marks = used->GetTransform();
        if (engine::Transform* name = marks.Find("UI/Nick"))
          if (auto* label = name->GetGameObject().GetComponent<engine::Label>()) label->SetText(usedBy);
        const bool mine = usedBy == nick;
        if (engine::Transform* you = marks.Find("UI/You")) you->GetGameObject().SetActive(mine);
        if (engine::Transform* another = marks.Find("UI/Another")) another->GetGameObject().SetActive(!mine);
        used->SetActive(true);
      }
      co_return;
    }
    const std::optional<LocalDateTime> until = ParseExpiry(expiry);
    if (!until) engine::Log::Warning("CouponUI: the coupon's expiry does not read: " + expiry);
    // The current time is cut to midnight, so a coupon stays valid through its last day: with an
    // expiry of 2024-05-10 it is accepted all day on the 10th and refused from the 11th. An expiry
    // that cannot be read counts as expired.
    const LocalDateTime today = std::chrono::floor<std::chrono::days>(MyServerTime::_CurrentTime);
    if (!until || today > *until) {
      MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_Coupon_02");
      co_return;
    }
  }
  ShowResultUI(code, reward, type);
}

// Marks the code, then works through the reward text entry by entry, granting each and adding its
// slot to the result grid. An entry that cannot be read is logged and skipped, and the rest are
// still paid.
void CouponUI::ShowResultUI(std::string_view code, std::string_view reward, std::string_view type) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) {
    engine::Log::Error("CouponUI: no record owner; the coupon grants nothing");
    return;
  }
  // Marked before anything is given, so no path can pay it twice.
  const std::string mark = RedeemedCode(type, code);
  if (!HasEventCode(mark)) owner->_QVUserData._EventCodeList.push_back(mark);

  SetShown(_ResultUI, true);
  if (engine::GameObject* result = _ResultUI.Get())
    if (engine::Transform* grid = result->GetTransform().Find("UI/List/Grid"))
      _ResultGrid = &grid->GetGameObject();
  // Slots left from an earlier coupon are removed, as the dialog can redeem several codes while it
  // is open.
  if (engine::GameObject* grid = _ResultGrid.Get()) engine::DestroyChildren(grid);

  std::string entries(reward);
  // With the closing brackets gone, each entry splits at its opening one: "Cash(100),Coin(50)"
  // becomes "Cash(100" and "Coin(50", giving the kinds Cash and Coin with the counts 100 and 50.
  std::erase(entries, ')');
  for (const std::string& entry : Split(entries, ',')) {
    const std::size_t open = entry.find('(');
    if (open == std::string::npos) {
      engine::Log::Warning("CouponUI: a reward entry without a count: " + entry);
      continue;
    }
    const std::string kind = TableCell::Trim(std::string_view(entry).substr(0, open));
    const std::string countText = TableCell::Trim(std::string_view(entry).substr(open + 1));
    // Here the bracket holds a code, not a count, so this case must come before ReadCount. The
    // code goes into the event list as it stands, without the "Coupon_" form, and an alert takes
    // the place of the result panel.
    if (kind == "Custom") {
      owner->_QVUserData._EventCodeList.push_back(countText);
      owner->SaveUserData();
      MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "Coupont_01");
      HideResultUI();
      continue;
    }
    const std::optional<std::int32_t> count = ReadCount(countText);
    if (!count) {
      engine::Log::Warning("CouponUI: the reward " + kind + " has no whole count (" + countText +
                           "); skipped");
      continue;
    }
    if (kind == "Cash") {
      owner->AddCash(*count);
      ShowSlot(kind, *count);
    } else if (kind == "Coin") {
      owner->AddCoin(*count);
      ShowSlot(kind, *count);
    } else if (TableRegistry::_Item_DB->GetRow(kind) == nullptr) {
      engine::Log::Warning("CouponUI: the reward " + kind + " is no item; skipped");
    } else if (std::shared_ptr<ItemData> item =
                   MyUtil::MakeNewItemData(kind, MyUtil::GetMakeItemNormalRange())) {
      owner->AddItemToMessage(item, *count);
      ShowSlot(item, *count);
    }
  }
  // Saves after the loop, so the mark is stored together with what the entries granted.
  owner->SaveUserData();
}

// Serves the kinds that have prepared children in the slot. The kind is used as a child name, so a
// new one needs its own pair in BuildSlot.
void CouponUI::ShowSlot(std::string_view kind, std::int32_t count) {
  engine::Ref<engine::GameObject> slot = SimpleScript::MakeObjectWithParent(kSlotPath, _ResultGrid.Get());
  if (!slot) return;
  engine::Transform& row = slot->GetTransform();
  if (engine::Transform* mark = row.Find(kind)) mark->GetGameObject().SetActive(true);
  if (engine::Transform* shown = row.Find(std::string(kind) + "Count")) {
    shown->GetGameObject().SetActive(true);
    if (auto* label = shown->GetGameObject().GetComponentInChildren<engine::Label>())
      label->SetText(engine::Format::N0(count));
  }
}

// Serves item rewards: the icon is made under the slot's ItemPos and shows the item with its
// count.
void CouponUI::ShowSlot(const std::shared_ptr<ItemData>& item, std::int32_t count) {
  engine::Ref<engine::GameObject> slot = SimpleScript::MakeObjectWithParent(kSlotPath, _ResultGrid.Get());
  if (!slot) return;
  engine::Transform* at = slot->GetTransform().Find("ItemPos");
  ItemIcon* icon = ItemIcon::MakeIn(at ? &at->GetGameObject() : nullptr);
  if (icon == nullptr) return;
  icon->SetItemIconWithItemData(MyItemIconType::SpriteWithCount, item, count);
  icon->HideBuffSprite();
}

void CouponUI::HideResultUI() { SetShown(_ResultUI, false); }

void CouponUI::TouchDestroyUI() { engine::Destroy(&GetGameObject()); }

// The dialog, its reward slots and the loading cover are made by path at run time, so this has to
// run before the dialog is first opened.
void CouponUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), BuildDialog);
  engine::Resources::Register(std::string(kSlotPath), BuildSlot);
  MyUtil::RegisterLoadingTemplate();
}

}  // namespace qv
