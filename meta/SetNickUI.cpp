/*
 * Takes the player's nickname from entry to saved record. StartCheck cleans and tests the typed
 * text, keeps it in _Nick and opens the question; CheckNickBtn then starts the routine that asks
 * the server, and FinalDone stores the name and destroys the dialog. _Nick carries the name
 * between these steps, so what is sent and stored is the cleaned text, not the field's. Destroying
 * the dialog also triggers the server clock's end-time check.
 */
#include "meta/SetNickUI.h"

#include <array>
#include <cctype>

#include "core/AlertType.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/codec/Utf8.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "tables/TableCell.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 400;
// Long enough that a too-long name reaches its own alert rather than being cut silently.
constexpr int kEntryLimit = 32;
constexpr std::array<std::string_view, 4> kReserved = {"Admin", "admin", "ADMIN", "운영자"};

// Keeps ASCII letters and digits and the Hangul syllables block. Single Hangul letters such as
// U+3131 lie outside it and are dropped, as are spaces and punctuation.
bool Kept(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
         (c >= U'\uAC00' && c <= U'\uD7AF');
}

std::size_t Length(std::string_view text) { return engine::Utf8::ToUtf16(text).size(); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

engine::GameObject* BuildDialog() {
  engine::GameObject& root = TemplateParts::Screen("SetNickUI", kPanelDepth);
  SetNickUI& dialog = root.AddComponent<SetNickUI>();
  TemplateParts::Backdrop(root, 0);
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("SetNick_Title_01"), 2, {0, 160},
                      {560, 80});

  engine::InputField& field = TemplateParts::TextEntry(root, "NickInput", 2, {0, 40}, kEntryLimit);
  dialog._NickLabel = &field;
  TemplateParts::CaptionButton(root, "DoneBtn", "SetNick_Done_01", 2, {0, -80})
      .onClick.Add(&dialog, &SetNickUI::StartCheck);

  // The question lies one depth above the panel and the loading cover two, so each covers what is
  // below it.
  engine::GameObject& check = TemplateParts::Screen("CheckUI", kPanelDepth + 1);
  check.GetTransform().SetParent(&root.GetTransform(), false);
  TemplateParts::Backdrop(check, 10);
  TemplateParts::Text(check, "Question", MyUtil::GetLocalizeTextWithKey("SetNick_Check_01"), 11, {0, 120},
                      {560, 80});
  engine::GameObject& ui = engine::GameObject::Create("UI", &check);
  // StartCheck finds this label by the path "UI/Nick".
  TemplateParts::Text(ui, "Nick", "", 11, {0, 30}, {400, 60});
  TemplateParts::CaptionButton(check, "OkBtn", "SetNick_Ok_01", 11, {-120, -90})
      .onClick.Add(&dialog, &SetNickUI::CheckNickBtn);
  TemplateParts::CaptionButton(check, "CancelBtn", "SetNick_Cancel_01", 11, {120, -90})
      .onClick.Add(&dialog, &SetNickUI::TouchCancel);
  check.SetActive(false);
  dialog._CheckUI = &check;

  // Covers the panel while the server answers, so nothing is pressed twice.
  engine::GameObject& loading = TemplateParts::Screen("Loading", kPanelDepth + 2);
  loading.GetTransform().SetParent(&root.GetTransform(), false);
  TemplateParts::Backdrop(loading, 20);
  TemplateParts::Text(loading, "Text", MyUtil::GetLocalizeTextWithKey("SetNick_Loading_01"), 21);
  loading.SetActive(false);
  dialog._Loading = &loading;
  return &root;
}

}  // namespace

std::string SetNickUI::CleanNick(std::string_view typed) {
  std::u32string kept;
  // value_or returns a string of its own, which the loop keeps alive to its end. Text that does
  // not decode gives an empty name, which RefusalOf then refuses. "Kim_7 !" comes out as "Kim7".
  for (char32_t c : engine::Utf8::Decode(engine::Utf8::Repair(typed)).value_or(std::u32string{}))
    if (Kept(c)) kept.push_back(c);
  return engine::Utf8::Encode(kept);
}

std::string_view SetNickUI::RefusalOf(std::string_view nick) {
  // Finds the word anywhere in the name, so "xAdmin1" is refused too. StartCheck cleans first, so
  // "Ad min" arrives here as "Admin".
  for (std::string_view word : kReserved)
    if (nick.find(word) != std::string_view::npos) return "NoNick_01";
  const std::size_t length = Length(nick);
  // A name needs at least two characters; an empty one ends here as well.
  if (length <= 1) return "NoNick_01";
  if (length > static_cast<std::size_t>(kMaxLength)) return "Err_14";
  return {};
}

void SetNickUI::StartCheck() {
  // The field's value, never its placeholder: an untouched entry is an empty name.
  const engine::InputField* field = _NickLabel.Get();
  // Stored before the test, so a refused name stays in _Nick until the next try; CheckNick
  // therefore tests it again.
  _Nick = CleanNick(field ? field->Value() : std::string_view{});
  if (std::string_view refusal = RefusalOf(_Nick); !refusal.empty()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, refusal);
    return;
  }
  engine::GameObject* check = _CheckUI.Get();
  if (check == nullptr) return;
  if (engine::Transform* shown = check->GetTransform().Find("UI/Nick"))
    if (auto* label = shown->GetGameObject().GetComponent<engine::Label>()) label->SetText(_Nick);
  check->SetActive(true);
}

// Hides only the question; the entry below keeps its text.
void SetNickUI::TouchCancel() { SetShown(_CheckUI, false); }

void SetNickUI::CheckNickBtn() { StartRoutine("CheckNick", CheckNick()); }

engine::Routine SetNickUI::CheckNick() {
  // Shown before the request, so each way out of the routine that leaves the dialog open has to
  // hide it again.
  SetShown(_Loading, true);
  if (_Nick == "TouchHere" || !RefusalOf(_Nick).empty()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoNick_01");
    SetShown(_Loading, false);
    co_return;
  }
  engine::HttpRequest reply =
      engine::Http::PostForm(kCheckPath, {{"countryCode", MyUtil::GetCountryCode()}, {"nick", _Nick}});
  co_await reply;
  // Hidden before the answer is looked at, so that each outcome below leaves the dialog usable.
  // The question stays open after a failure: OK sends the same name again, and Cancel leads back
  // to the entry.
  SetShown(_Loading, false);
  // Closing without a name would throw away the whole session at the next start: the player
  // tries again instead.
  if (reply.isError()) {
    engine::Log::Info("SetNickUI: the nickname check got no answer (" + reply.Result().error + ")");
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Nick_02");
    co_return;
  }
  // An empty answer means the name is accepted; any text left after trimming means it is refused,
  // whatever it says.
  if (!TableCell::Trim(reply.text()).empty()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Nick_01");
    co_return;
  }
  FinalDone();
}

void SetNickUI::FinalDone() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || _Nick.empty()) {
    engine::Log::Error("SetNickUI: no record owner or no name; nothing stored");
    return;
  }
  // The name goes into the record and is saved before the dialog is destroyed, because OnDestroy
  // starts the end-time check.
  owner->_QVUserData._Nick = _Nick;
  owner->SaveUserData();
  engine::Destroy(&GetGameObject());
}

void SetNickUI::OnDestroy() {
  // The daily reset may follow at once once the player has a name.
  if (MyServerTime* clock = MyServerTime::Instance.Get()) clock->CheckEndTime();
}

void SetNickUI::RegisterTemplates() { engine::Resources::Register(std::string(kPath), BuildDialog); }

}  // namespace qv
