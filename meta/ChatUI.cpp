/*
 * Shows the country chat in a folding panel and posts messages by rewriting the shared chat file.
 * ChatUI reads the file and makes a row per message; ChatWriteUI checks the text, reads the file
 * anew, appends the message and sends the whole list back. Since a write replaces the file, that
 * read has to come first. Afterwards the dialog restarts the panel's ShowList through _ChatUI and
 * destroys itself. The network steps are routines that suspend at co_await, so objects are looked
 * up through their Refs again after the wait.
 */
#include "meta/ChatUI.h"

#include <string>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/codec/Utf8.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "meta/CommunityText.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 60;
constexpr int kDialogDepth = 430;

// Empty when there is no user manager; the panel's label then shows just the colon.
std::string Nick() { return UserMgr::Singleton ? UserMgr::Singleton->_QVUserData._Nick : std::string(); }

// Does nothing when the child or its label is missing, so a child renamed in the slot template
// leaves its text blank without an error.
void SetLabel(engine::GameObject& row, std::string_view child, std::string text) {
  engine::Transform* found = row.GetTransform().Find(child);
  if (auto* label = found ? found->GetGameObject().GetComponent<engine::Label>() : nullptr)
    label->SetText(std::move(text));
}

// The write request: the whole list as the chat file's new content.
engine::HttpRequest Send(const MyChatList& list) {
  return engine::Http::PostForm(CommunityText::kWritePath, {{"file", CommunityText::MyChatFile()},
                                                            {"data", CommunityText::ChatText(list)}});
}

engine::HttpRequest Fetch() {
  return engine::Http::Get(CommunityText::ReadPath(CommunityText::MyChatFile()));
}

}  // namespace

void ChatUI::Start() { ResetUI(); }

// Only the two child objects are switched. The component sits on their parent, which stays active,
// and _Count is left alone, so folding and reopening does not shorten the cool-down.
void ChatUI::ResetUI() {
  engine::SetShown(_OpenUI.Get(), false);
  engine::SetShown(_CloseUI.Get(), true);
}

void ChatUI::TouchCloseUI() { ResetUI(); }

void ChatUI::TouchOpenUI() {
  if (engine::Label* label = _NickLabel.Get()) label->SetText(Nick() + ":");
  engine::SetShown(_OpenUI.Get(), true);
  engine::SetShown(_CloseUI.Get(), false);
  // While the cool-down runs, the panel opens with the rows it already has. At zero the list is
  // fetched again and a new countdown begins.
  if (_Count != 0) return;
  RestartRoutine("ShowList", ShowList());
  StartRoutine("SetCount", SetCount());
}

void ChatUI::OpenWriteUI() {
  engine::GameObject* dialog = SimpleScript::MakeObjectWithParent(kWritePath, MyUtil::GetMainUI());
  // The link back lets the dialog refresh this panel after a post; the dialog hangs under the main
  // UI, not under the panel.
  if (auto* write = dialog ? dialog->GetComponent<ChatWriteUI>() : nullptr) write->_ChatUI = this;
}

engine::Routine ChatUI::SetCount() {
  // Counts 9, 8, ... 1 with a second's wait at each, so nine seconds pass before _Count is 0 and
  // TouchOpenUI fetches again.
  _Count = kCoolDown - 1;
  while (_Count > 0) {
    co_await engine::WaitSeconds(1.0f);
    --_Count;
  }
  _Count = 0;
}

engine::Routine ChatUI::ShowList() {
  engine::SetShown(_Loading.Get(), true);
  // A newer fetch replaces a running one, so two fetches never both fill the grid.
  if (engine::Grid* grid = _Grid.Get())
    for (int i = grid->GetTransform().ChildCount() - 1; i >= 0; --i) {
      engine::GameObject& row = grid->GetTransform().GetChild(i)->GetGameObject();
      row.GetTransform().SetParent(nullptr);
      engine::Destroy(&row);
    }
  engine::HttpRequest reply = Fetch();
  co_await reply;
  if (reply.isError()) {
    engine::Log::Warning("ChatUI: the chat could not be read (" + reply.Result().error + ")");
    engine::SetShown(_Loading.Get(), false);
    co_return;
  }
  std::optional<MyChatList> list = CommunityText::ParseChat(reply.text());
  // Taken from the Ref again instead of being kept over the wait, during which the grid may have
  // gone. An empty or unreadable file gives no list and leaves the grid empty.
  engine::Grid* grid = _Grid.Get();
  if (list && grid) {
    // The file holds the oldest message first, so walking it backwards puts the newest on top: A,
    // B, C, D becomes D, C, B, A.
    for (auto it = list->_List.rbegin(); it != list->_List.rend(); ++it) {
      engine::GameObject* row = SimpleScript::MakeObjectWithParent(kSlotPath, &grid->GetGameObject());
      if (!row) break;
      SetLabel(*row, "Nick", it->_Nick + " :");
      SetLabel(*row, "Text", it->_Text);
    }
    grid->repositionNow = true;
  }
  engine::SetShown(_Loading.Get(), false);
}

void ChatWriteUI::Start() {
  if (engine::Label* label = _NickLabel.Get()) label->SetText(Nick());
}

void ChatWriteUI::TouchDone() {
  const std::string text = _Text ? _Text->Value() : std::string();
  if (text.empty()) return;
  // The limit counts UTF-16 units, not bytes: 19 Hangul syllables pass although they take 57 bytes
  // in UTF-8, while an emoji outside the basic plane counts as two.
  if (engine::Utf8::ToUtf16(text).size() > kMaxLength) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_14");
    return;
  }
  if (!SimpleScript::CheckWebVertionString(text)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Err_15");
    return;
  }
  StartRoutine("GetList", GetList());
}

void ChatWriteUI::DestroyUI() { engine::Destroy(&_gameObject()); }

engine::Routine ChatWriteUI::GetList() {
  engine::SetShown(_Loading.Get(), true);
  engine::HttpRequest reply = Fetch();
  co_await reply;
  // Without the file as it stands now nothing is sent: the dialog stays, still waiting.
  if (reply.isError()) {
    engine::Log::Warning("ChatWriteUI: the chat could not be read before writing (" + reply.Result().error +
                         ")");
    co_return;
  }
  std::optional<MyChatList> list = CommunityText::ParseChat(reply.text());
  // An empty reply, one that is no chat list and a list without messages all lead to a new file
  // holding just this message.
  if (!list || list->_List.empty()) {
    StartRoutine("newChatList", newChatList());
    engine::SetShown(_Loading.Get(), false);
    co_return;
  }
  // AppendChat also drops the oldest entries, so a file of A, B, C, D goes back as B, C, D and the
  // new message.
  CommunityText::AppendChat(*list, MyChatData{Nick(), _Text ? _Text->Value() : std::string()});
  engine::HttpRequest sent = Send(*list);
  co_await sent;
  engine::SetShown(_Loading.Get(), false);
  // Calls ShowList directly and so passes by the cool-down, letting the player see the post at
  // once. The routine runs on the panel because the dialog is destroyed next; a panel already gone
  // is skipped.
  if (ChatUI* panel = _ChatUI.Get()) panel->RestartRoutine("ShowList", panel->ShowList());
  DestroyUI();
}

engine::Routine ChatWriteUI::newChatList() {
  MyChatList fresh;
  fresh._List.push_back(MyChatData{Nick(), _Text ? _Text->Value() : std::string()});
  engine::HttpRequest sent = Send(fresh);
  co_await sent;
  // Shown once the new file is there, so the player sees the first message too.
  if (ChatUI* panel = _ChatUI.Get()) panel->RestartRoutine("ShowList", panel->ShowList());
  DestroyUI();
}

// Registers a builder for the message row, the write dialog and the panel, each under the path by
// which it is later made. The builders also fill the Refs and button handlers that the methods
// above rely on.
void ChatUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kSlotPath), [] {
    engine::GameObject& row = engine::GameObject::Create("ChatSlot");
    // SetLabel finds these two children by name, so "Nick" and "Text" must match the names used in
    // ShowList.
    TemplateParts::Text(row, "Nick", "", 3, {-150, 0}, {140, 30});
    TemplateParts::Text(row, "Text", "", 3, {60, 0}, {280, 30});
    return &row;
  });
  engine::Resources::Register(std::string(kWritePath), [] {
    engine::GameObject& root = TemplateParts::Screen("ChatWriteUI", kDialogDepth);
    TemplateParts::Backdrop(root, 0);
    auto& write = root.AddComponent<ChatWriteUI>();
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {600, 320}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Chat_Write_01"), 2, {0, 120}, {400, 40});
    write._NickLabel = &TemplateParts::Text(ui, "Nick", "", 2, {0, 70}, {400, 30});
    write._Text = &TemplateParts::TextEntry(ui, "ChatInput", 3, {0, 0}, 40);
    engine::GameObject& loading =
        TemplateParts::Text(ui, "Loading", MyUtil::GetLocalizeTextWithKey("Chat_Loading_01"), 4, {0, -50},
                            {300, 30})
            .GetGameObject();
    loading.SetActive(false);
    write._Loading = &loading;
    TemplateParts::CaptionButton(ui, "DoneBtn", "Chat_Send_01", 3, {-110, -110})
        .onClick.Add(&write, &ChatWriteUI::TouchDone);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {110, -110})
        .onClick.Add(&write, &ChatWriteUI::DestroyUI);
    return &root;
  });
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("ChatUI");
    auto& chat = root.AddComponent<ChatUI>();
    engine::GameObject& folded = engine::GameObject::Create("CloseUI", &root);
    TemplateParts::CaptionButton(folded, "ChatOpenBtn", "Chat_Open_01", kPanelDepth, {-450, -150})
        .onClick.Add(&chat, &ChatUI::TouchOpenUI);
    chat._CloseUI = &folded;
    engine::GameObject& open =
        TemplateParts::Picture(root, "OpenUI", "Popup_BG", kPanelDepth, {420, 260}).GetGameObject();
    open.GetTransform().SetLocalPosition({-420, -150, 0});
    chat._NickLabel = &TemplateParts::Text(open, "Nick", "", kPanelDepth + 1, {-110, 100}, {180, 30});
    chat._Grid = &TemplateParts::Column(open, "Grid", {0, 60}, {400, 36});
    engine::GameObject& loading =
        TemplateParts::Text(open, "Loading", MyUtil::GetLocalizeTextWithKey("Chat_Loading_01"),
                            kPanelDepth + 2, {0, 0}, {300, 30})
            .GetGameObject();
    loading.SetActive(false);
    chat._Loading = &loading;
    TemplateParts::CaptionButton(open, "ChatWriteBtn", "Chat_Write_01", kPanelDepth + 1, {-90, -100})
        .onClick.Add(&chat, &ChatUI::OpenWriteUI);
    TemplateParts::CaptionButton(open, "ChatCloseBtn", "Chat_Close_01", kPanelDepth + 1, {90, -100})
        .onClick.Add(&chat, &ChatUI::TouchCloseUI);
    // Neither half is hidden here; Start folds the panel through ResetUI.
    chat._OpenUI = &open;
    return &root;
  });
}

}  // namespace qv
