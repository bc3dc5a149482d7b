/*
 * Shows the shared board and writes posts, replies and blinded texts back to it over HTTP.
 * _ListData holds the entries oldest first while the table draws them newest first, so row r
 * stands for index n - 1 - r, and a reply is stored just before its post to be drawn right below
 * it. A change edits _ListData, sends the whole board through SetFreeBoardData and, once that
 * request has succeeded, redraws with ShowList. CheckFreeBoard reads the same board for the lobby
 * button and compares its newest number with the one kept in Prefs.
 */
#include "meta/FreeBoardUI.h"

#include <string>

#include "core/AlertType.h"
#include "core/ConfigScript.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/SystemAlertUI.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/codec/Utf8.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/object/Resources.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Table.h"
#include "engine/ui/TweenColor.h"
#include "meta/CommunityText.h"

namespace qv {

namespace {

constexpr int kScreenDepth = 400;
// Higher than kScreenDepth, so the reply dialog lies over the board that owns it.
constexpr int kReplyDepth = 440;
constexpr float kDimmedAlpha = 0.3f;

std::string Nick() { return UserMgr::Singleton ? UserMgr::Singleton->_QVUserData._Nick : std::string(); }

engine::Label* LabelOf(engine::GameObject& of, std::string_view path) {
  engine::GameObject* child = engine::FindChild(&of, path);
  return child ? child->GetComponent<engine::Label>() : nullptr;
}

// ShowList activates the "Reply" child only for entries with the reply mark, so its active state
// tells a drawn reply from a post.
bool IsReplyRow(engine::GameObject& row) {
  engine::GameObject* reply = engine::FindChild(&row, "Reply");
  return reply && reply->ActiveSelf();
}

// Erases the mark wherever it occurs and searches on from the same position, since the rest of the
// text has moved up: "xAyAz" without "A" gives "xyz". The mark must not be empty, or find would
// succeed at the same position forever.
std::string Without(std::string text, std::string_view mark) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
    text.erase(at, mark.size());
  return text;
}

engine::HttpRequest FetchBoard() {
  return engine::Http::Get(CommunityText::ReadPath(CommunityText::MyBoardFile()));
}

std::string TouchHere() { return MyUtil::GetLocalizeTextWithKey("TouchHere_01"); }

}  // namespace

// The board is fetched while the cool-down runs beside it. StartCount is needed even when no
// seconds are left, because it is what enables the reload button at the end.
void FreeBoardUI::Start() {
  if (engine::InputField* entry = _TextLabel.Get()) entry->SetValue("");
  // AdminMode reads this object's active state, so hiding it opens the board in normal mode.
  engine::SetShown(_AdminObj.Get(), false);
  if (engine::Label* label = _NickLabel.Get()) label->SetText(Nick());
  StartRoutine("StartCount", StartCount());
  StartRoutine("GetList", GetList());
}

bool FreeBoardUI::AdminMode() const { return _AdminObj && _AdminObj->ActiveSelf(); }

std::string FreeBoardUI::TypedText() const {
  const engine::InputField* entry = _TextLabel.Get();
  return entry ? entry->Value() : std::string();
}

// The limit counts UTF-16 units, not bytes: 50 Hangul syllables take 150 bytes in UTF-8 and still
// pass whole, while a text of 51 units keeps its first 50.
std::string FreeBoardUI::Cut(const std::string& text) {
  const std::u16string units = engine::Utf8::ToUtf16(text);
  if (units.size() <= kMaxLength) return text;
  return engine::Utf8::FromUtf16(std::u16string_view(units).substr(0, kMaxLength));
}

int FreeBoardUI::GetLastSlotNum() const { return CommunityText::LastNum(_ListData); }

// Goes from the last child to the first, so that detaching a row does not shift the indices still
// to be visited.
void FreeBoardUI::ClearRows() {
  engine::Table* table = _List.Get();
  if (!table) return;
  // Out of the table at once: row indices count only the rows drawn now.
  for (int i = table->GetTransform().ChildCount() - 1; i >= 0; --i) {
    engine::GameObject& row = table->GetTransform().GetChild(i)->GetGameObject();
    row.GetTransform().SetParent(nullptr);
    engine::Destroy(&row);
  }
}

// ShowList also runs after a failed read. It then draws the entries _ListData already had, and
// takes the loading mark down.
engine::Routine FreeBoardUI::GetList() {
  engine::SetShown(_LoadingA.Get(), true);
  ClearRows();
  co_await GetFreeBoardData();
  ShowList();
}

// Replaces _ListData only when the request succeeds and its text unpacks; otherwise the previous
// entries stay. It draws nothing, so callers can change the fresh list before it is shown.
engine::Routine FreeBoardUI::GetFreeBoardData() {
  engine::HttpRequest reply = FetchBoard();
  co_await reply;
  if (reply.isError()) {
    engine::Log::Warning("FreeBoardUI: the board could not be read (" + reply.Result().error + ")");
    co_return;
  }
  if (std::optional<MyFreeBoardData> board = CommunityText::UnpackBoard(reply.text()))
    _ListData = std::move(*board);
}

void FreeBoardUI::ShowList() {
  ClearRows();
  engine::Table* table = _List.Get();
  const int n = static_cast<int>(_ListData.List.size());
  for (int r = 0; table && r < n; ++r) {
    // With 5 entries, row 0 takes index 4, the newest, and row 4 takes index 0.
    const MyFreeBoardSlot& entry = _ListData.List[static_cast<std::size_t>(n - 1 - r)];
    engine::GameObject* row = SimpleScript::MakeObjectWithParent(kSlotPath, &table->GetGameObject());
    if (!row) break;
    if (engine::Label* nick = LabelOf(*row, "Nick")) nick->SetText(entry.Nick);
    if (engine::Label* num = LabelOf(*row, "Num")) num->SetText(entry.Num + ".");
    // The mark inside the text is the only thing that makes an entry a reply. It decides which
    // children are shown and is removed before the text is displayed.
    const bool reply = SimpleScript::FindString(entry.Text, CommunityText::kReplyMark);
    if (engine::GameObject* num = engine::FindChild(row, "Num")) num->SetActive(!reply);
    if (engine::GameObject* text = engine::FindChild(row, "Text")) text->SetActive(!reply);
    if (engine::GameObject* panel = engine::FindChild(row, "Reply")) panel->SetActive(reply);
    if (reply) {
      if (engine::Label* quoted = LabelOf(*row, "Reply/Text"))
        quoted->SetText(Without(entry.Text, CommunityText::kReplyMark));
    } else {
      if (engine::Label* text = LabelOf(*row, "Text")) text->SetText(entry.Text);
      // The shade follows the row number, and replies count as rows: posts in rows 0 and 2 with a
      // reply between them get the same background. Reply rows keep both backgrounds hidden, as
      // the template left them.
      if (engine::GameObject* even = engine::FindChild(row, "0")) even->SetActive(r % 2 == 0);
      if (engine::GameObject* odd = engine::FindChild(row, "1")) odd->SetActive(r % 2 == 1);
    }
    // The row object is bound rather than its number; TouchTextSlot works out the position at the
    // time of the touch.
    if (engine::GameObject* touch = engine::FindChild(row, "Btn"))
      if (auto* button = touch->GetComponent<engine::Button>())
        button->onClick.Add(this, &FreeBoardUI::TouchTextSlot, row);
  }
  if (table) table->repositionNow = true;
  // Both marks are cleared here because loading and writing each end in this method: GetList
  // raises the first, the writing methods the second.
  engine::SetShown(_LoadingA.Get(), false);
  engine::SetShown(_LoadingB.Get(), false);
  if (engine::InputField* entry = _TextLabel.Get()) entry->SetValue("");
}

// Checks the typed text against the local list and the reply mark, then hands it to
// StartWriteText. The untouched prompt counts as empty.
void FreeBoardUI::TouchWriteText() {
  const std::string text = TypedText();
  if (text.empty() || text == TouchHere()) return;
  // The back of the list is the newest post, since a reply goes in before the post it answers. A
  // player therefore can't post twice in a row, except in admin mode.
  if (!_ListData.List.empty() && _ListData.List.back().Nick == Nick() && !AdminMode()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "FreeBoard_Err_01");
    return;
  }
  // A post containing the mark would be drawn as a reply to the post above it.
  if (SimpleScript::FindString(text, CommunityText::kReplyMark)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_15");
    return;
  }
  StartRoutine("StartWriteText", StartWriteText(text));
}

// The text is taken at the touch: a redraw during the re-read empties the entry.
engine::Routine FreeBoardUI::StartWriteText(std::string text) {
  engine::SetShown(_LoadingB.Get(), true);
  // Reads the board again first, so the new post is added to the current entries and not to those
  // last drawn.
  co_await GetFreeBoardData();
  MyFreeBoardSlot post;
  post.Nick = AdminMode() ? std::string(kAdminNick) : Nick();
  post.Text = Cut(text);
  // Numbered only after the fresh read: if the newest post is then 41, this one becomes 42.
  post.Num = std::to_string(GetLastSlotNum() + 1);
  _ListData.List.push_back(std::move(post));
  CommunityText::TrimBoard(_ListData, _SlotCount);
  StartRoutine("SetFreeBoardData", SetFreeBoardData());
}

// In admin mode a touch asks to blind the entry; otherwise it opens the reply dialog for a post
// that has no reply yet.
void FreeBoardUI::TouchTextSlot(engine::GameObject* row) {
  engine::Table* table = _List.Get();
  if (!row || !table || &row->GetTransform().Parent()->GetGameObject() != &table->GetGameObject()) return;
  // Equals the drawn row number, because ClearRows detaches old rows at once and ShowList adds new
  // ones in order.
  const int r = row->GetTransform().GetSiblingIndex();
  if (AdminMode()) {
    // StartBlind takes no argument, so the chosen row waits here until the dialog is confirmed.
    _BlindIndex = r;
    engine::GameObject* dialog =
        SimpleScript::MakeObjectWithParent(SystemAlertUI::kPath, MyUtil::GetMainUI());
    if (auto* confirm = dialog ? dialog->GetComponent<SystemAlertUI>() : nullptr) {
      confirm->SetSystemAlert(MyUtil::GetLocalizeTextWithKey("System Massage"),
                              MyUtil::GetLocalizeTextWithKey("Blind_02"));
      SystemAlertUI::DoneMethod.Add(this, &FreeBoardUI::StartBlind);
    }
    return;
  }
  if (IsReplyRow(*row)) return;
  // A reply is drawn directly under its post, so looking at the next row is enough to tell whether
  // the post is already answered.
  const int below = r + 1;
  if (below < table->GetTransform().ChildCount() &&
      IsReplyRow(table->GetTransform().GetChild(below)->GetGameObject())) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "No_Reply_01");
    return;
  }
  // Kept for TouchReplyBtn, which turns it back into a list index when the reply is sent.
  _ReplyIndex = r;
  engine::GameObject* dialog = _ReplyUI.Get();
  if (!dialog) return;
  dialog->SetActive(true);
  if (engine::Label* nick = LabelOf(*dialog, "UI/Nick")) nick->SetText(Nick());
  engine::Label* quoted = LabelOf(*dialog, "Text");
  engine::Label* shown = LabelOf(*row, "Text");
  if (quoted && shown) quoted->SetText(shown->Text());
  if (engine::GameObject* entry = engine::FindChild(dialog, "UI/Text"))
    if (auto* input = entry->GetComponent<engine::InputField>()) input->SetValue("");
}

void FreeBoardUI::TouchReplyBtn() {
  engine::GameObject* dialog = _ReplyUI.Get();
  engine::GameObject* entry = engine::FindChild(dialog, "UI/Text");
  auto* input = entry ? entry->GetComponent<engine::InputField>() : nullptr;
  const std::string text = input ? input->Value() : std::string();
  if (text.empty() || text == TouchHere()) return;
  const int n = static_cast<int>(_ListData.List.size());
  // With 5 entries and row 1 chosen, this is index 3.
  const int answered = n - 1 - _ReplyIndex;
  // The list may have been replaced while the dialog was open: row 4 in a list of 3 gives -2. A
  // row of -1, meaning none chosen yet, gives n and is refused as well.
  if (answered < 0 || answered >= n) {
    engine::Log::Warning("FreeBoardUI: the answered post is no longer on the board");
    return;
  }
  engine::SetShown(_LoadingB.Get(), true);
  MyFreeBoardSlot reply;
  reply.Nick = Nick();
  // The mark is put on after the cut, so it does not use up the 50 units. Num stays unset, and
  // ShowList hides that label for replies.
  reply.Text = std::string(CommunityText::kReplyMark) + Cut(text);
  // Inserting at the post's own index moves the post up by one. For index 3 of 5, the reply takes
  // 3 and the post 4; among 6 entries they are drawn in rows 2 and 1, so the reply lands right
  // below.
  _ListData.List.insert(_ListData.List.begin() + answered, std::move(reply));
  CommunityText::TrimBoard(_ListData, _SlotCount);
  dialog->SetActive(false);
  StartRoutine("SetFreeBoardData", SetFreeBoardData());
}

// Called when the dialog is confirmed. Only the text is replaced, while Nick and Num stay. The
// same reversal as in ShowList finds the entry, and a row outside the list is ignored.
void FreeBoardUI::StartBlind() {
  const int n = static_cast<int>(_ListData.List.size());
  const int index = n - 1 - _BlindIndex;
  if (index < 0 || index >= n) return;
  _ListData.List[static_cast<std::size_t>(index)].Text = MyUtil::GetLocalizeTextWithKey("Blind_01");
  StartRoutine("SetFreeBoardData", SetFreeBoardData());
}

// Sends the complete board as one form field, not just the changed entry, so _ListData must be
// fully edited before this starts.
engine::Routine FreeBoardUI::SetFreeBoardData() {
  engine::SetShown(_LoadingB.Get(), true);
  engine::HttpRequest sent = engine::Http::PostForm(
      CommunityText::kWritePath,
      {{"file", CommunityText::MyBoardFile()}, {"data", CommunityText::PackBoard(_ListData)}});
  co_await sent;
  if (sent.isError()) {
    engine::Log::Warning("FreeBoardUI: the board could not be written (" + sent.Result().error + ")");
    co_return;
  }
  ShowList();
}

void FreeBoardUI::TouchReload() {
  // Set before StartCount, which counts down from whatever it finds here.
  _Count = kCoolDown;
  StartRoutine("GetList", GetList());
  StartRoutine("StartCount", StartCount());
}

void FreeBoardUI::SetReloadEnabled(bool enabled) {
  engine::Button* button = _ReloadBtn.Get();
  if (!button) return;
  button->SetIsEnabled(enabled);
  if (auto* tween = button->GetComponent<engine::TweenColor>()) tween->SetEnabled(enabled);
  if (auto* sprite = button->GetComponent<engine::Sprite>()) sprite->SetAlpha(enabled ? 1.0f : kDimmedAlpha);
}

// Runs the reload button's cool-down. _Count is static, so a newly opened board goes on from the
// seconds still left. From 10 the label shows 10 down to 1, a second each, and is then emptied;
// from 0 the button is off for just one frame.
engine::Routine FreeBoardUI::StartCount() {
  SetReloadEnabled(false);
  co_await engine::NextFrame();
  while (_Count > 0) {
    if (engine::Label* label = _ReloadCountLabel.Get()) label->SetText(std::to_string(_Count));
    co_await engine::WaitSeconds(1.0f);
    --_Count;
  }
  SetReloadEnabled(true);
  if (engine::Label* label = _ReloadCountLabel.Get()) label->SetText("");
}

void FreeBoardUI::TouchClose() { engine::Destroy(&_gameObject()); }
void FreeBoardUI::TouchCloseReply() { engine::SetShown(_ReplyUI.Get(), false); }

void CheckFreeBoard::Start() { StartRoutine("CheckNew", CheckNew()); }

// Leaves the badge hidden and the stored number unchanged when the board can't be read or
// unpacked, so the next check compares against the same number.
engine::Routine CheckFreeBoard::CheckNew() {
  engine::SetShown(_NewIcon.Get(), false);
  const int seen = engine::Prefs::GetInt(ConfigScript::_LastFreeBoardNum, 0);
  engine::HttpRequest reply = FetchBoard();
  co_await reply;
  if (reply.isError()) co_return;
  std::optional<MyFreeBoardData> board = CommunityText::UnpackBoard(reply.text());
  if (!board) co_return;
  _ListData = std::move(*board);
  const int newest = CommunityText::LastNum(_ListData);
  // Any difference counts, not just a higher number. With 41 stored and 42 newest, 42 is saved and
  // the badge appears; the next check finds them equal and leaves it hidden, even if the board was
  // never opened.
  if (newest != seen) {
    engine::Prefs::SetInt(ConfigScript::_LastFreeBoardNum, newest);
    engine::SetShown(_NewIcon.Get(), true);
  }
}

void CheckFreeBoard::TouchFreeBoardUI() {
  SimpleScript::MakeObjectWithParent(FreeBoardUI::kPath, MyUtil::GetMainUI());
  engine::SetShown(_NewIcon.Get(), false);
}

// The child names used here are the paths that ShowList, TouchTextSlot and TouchReplyBtn look up,
// so a name has to change in both places.
void FreeBoardUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kSlotPath), [] {
    engine::GameObject& row = engine::GameObject::Create("FreeBoard_Slot");
    TemplateParts::Picture(row, "0", "Slot_BG", 2, {720, 44}).GetGameObject().SetActive(false);
    TemplateParts::Picture(row, "1", "Shop_Slot", 2, {720, 44}).GetGameObject().SetActive(false);
    TemplateParts::Text(row, "Num", "", 3, {-320, 0}, {60, 30});
    TemplateParts::Text(row, "Nick", "", 3, {-220, 0}, {140, 30});
    TemplateParts::Text(row, "Text", "", 3, {100, 0}, {480, 30});
    // The quoted form of a row has its own text label, found as "Reply/Text", apart from the row's
    // plain "Text".
    engine::GameObject& reply = engine::GameObject::Create("Reply", &row);
    TemplateParts::Text(reply, "Mark", "└", 3, {-300, 0}, {30, 30});
    TemplateParts::Text(reply, "Text", "", 3, {100, 0}, {480, 30});
    reply.SetActive(false);
    TemplateParts::CaptionButton(row, "Btn", "FreeBoard_Row_01", 4, {320, 0});
    return &row;
  });
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("FreeBoardUI", kScreenDepth);
    TemplateParts::Backdrop(root, 0);
    auto& board = root.AddComponent<FreeBoardUI>();
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {800, 640}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("FreeBoard_Title_01"), 2, {0, 290},
                        {400, 40});
    board._NickLabel = &TemplateParts::Text(ui, "Nick", "", 2, {-300, 240}, {160, 30});
    board._TextLabel = &TemplateParts::TextEntry(ui, "FreeBoardInput", 3, {0, 240}, 80);
    // The same localized text that TouchWriteText refuses, so leaving the prompt as it is posts
    // nothing.
    board._TextLabel->defaultText = TouchHere();
    TemplateParts::CaptionButton(ui, "WriteBtn", "FreeBoard_Write_01", 3, {320, 240})
        .onClick.Add(&board, &FreeBoardUI::TouchWriteText);
    engine::GameObject& rows = engine::GameObject::Create("List", &ui);
    rows.GetTransform().SetLocalPosition({0, 180, 0});
    auto& table = rows.AddComponent<engine::Table>();
    table.columns = 1;
    board._List = &table;
    engine::Button& reload =
        TemplateParts::CaptionButton(ui, "ReloadBtn", "FreeBoard_Reload_01", 3, {-200, -280});
    reload.onClick.Add(&board, &FreeBoardUI::TouchReload);
    board._ReloadBtn = &reload;
    board._ReloadCountLabel = &TemplateParts::Text(reload.GetGameObject(), "Count", "", 4, {80, 0}, {60, 30});
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {200, -280})
        .onClick.Add(&board, &FreeBoardUI::TouchClose);
    // Both marks share one look and place and start hidden; the returned pointer goes into the
    // field that the routines switch.
    const auto loading = [&](std::string name) {
      engine::GameObject& mark =
          TemplateParts::Text(ui, std::move(name), MyUtil::GetLocalizeTextWithKey("Chat_Loading_01"), 6,
                              {0, -220}, {300, 30})
              .GetGameObject();
      mark.SetActive(false);
      return &mark;
    };
    board._LoadingA = loading("LoadingA");
    board._LoadingB = loading("LoadingB");
    engine::GameObject& admin =
        TemplateParts::Text(ui, "Admin", MyUtil::GetLocalizeTextWithKey("FreeBoard_Admin_01"), 2, {300, 290},
                            {200, 30})
            .GetGameObject();
    admin.SetActive(false);
    board._AdminObj = &admin;

    engine::GameObject& replyUI = TemplateParts::Screen("ReplyUI", kReplyDepth);
    replyUI.GetTransform().SetParent(&root.GetTransform(), false);
    TemplateParts::Backdrop(replyUI, 0);
    TemplateParts::Text(replyUI, "Text", "", 2, {0, 120}, {560, 60});
    engine::GameObject& replyBox =
        TemplateParts::Picture(replyUI, "UI", "Popup_BG", 1, {620, 200}).GetGameObject();
    replyBox.GetTransform().SetLocalPosition({0, -20, 0});
    TemplateParts::Text(replyBox, "Nick", "", 2, {-200, 50}, {160, 30});
    // This entry is "UI/Text" seen from the dialog, while the quoted post above it is plain
    // "Text".
    TemplateParts::TextEntry(replyBox, "Text", 3, {0, 0}, 80).defaultText = TouchHere();
    TemplateParts::CaptionButton(replyBox, "ReplyBtn", "FreeBoard_Reply_01", 3, {-110, -60})
        .onClick.Add(&board, &FreeBoardUI::TouchReplyBtn);
    TemplateParts::CaptionButton(replyBox, "CloseBtn", "Item_Close_01", 3, {110, -60})
        .onClick.Add(&board, &FreeBoardUI::TouchCloseReply);
    replyUI.SetActive(false);
    board._ReplyUI = &replyUI;
    return &root;
  });
  engine::Resources::Register(std::string(CheckFreeBoard::kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("FreeBoardBtn");
    auto& check = root.AddComponent<CheckFreeBoard>();
    engine::Button& button =
        TemplateParts::CaptionButton(root, "FreeBoardBtn", "FreeBoard_Title_01", 2, {380, 150});
    button.onClick.Add(&check, &CheckFreeBoard::TouchFreeBoardUI);
    engine::GameObject& badge =
        TemplateParts::Picture(button.GetGameObject(), "New", "Badge_Red", 5, {24, 24}).GetGameObject();
    badge.GetTransform().SetLocalPosition({80, 24, 0});
    // Hidden until CheckNew finds a number that differs from the stored one.
    badge.SetActive(false);
    check._NewIcon = &badge;
    return &root;
  });
}

}  // namespace qv
