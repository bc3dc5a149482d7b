/*
 * Shows a toggled panel of supporters read from a JSON file on the server. TouchBtn starts
 * IE_Fetch or, if the panel is open or a fetch is waiting, cancels and closes. IE_Fetch passes the
 * reply through Parse into _MyList, and ShowList turns that into rows before the panel appears.
 * The running routine, the panel's active flag and the two buttons together represent the open
 * state, so a change to one of them has to keep the others in step.
 */
#include "shops/PurchaseList.h"

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/codec/Json.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Markup.h"
#include "tables/TableCell.h"

namespace qv {

namespace {

// Base depth of the panel; its texts and rows are drawn at one or two steps above it.
constexpr int kDepth = 6;

// An empty reference is skipped, so the toggle also works when a part of the panel is gone.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetLabel(engine::GameObject& row, std::string_view name, std::string text) {
  engine::Transform* child = row.GetTransform().Find(std::string(name));
  if (engine::Label* label = child ? child->GetGameObject().GetComponent<engine::Label>() : nullptr)
    label->SetText(std::move(text));
}

// The names Nick and Value are what ShowList searches for when it fills a row. The row has no
// parent yet; it gets one when it is made from the template.
engine::GameObject* BuildSlot() {
  engine::GameObject& row = engine::GameObject::Create("PurchaseSlot");
  TemplateParts::Picture(row, "BG", "List_Slot", kDepth + 1, {420, 44});
  TemplateParts::Text(row, "Nick", "", kDepth + 2, {-80, 0}, {240, 40});
  TemplateParts::Text(row, "Value", "", kDepth + 2, {130, 0}, {140, 40});
  return &row;
}

}  // namespace

// All or nothing: one bad entry rejects the whole text and sets error, so a caller never receives
// half a list. Unknown keys are ignored.
std::optional<MyPurchaseList> PurchaseList::Parse(std::string_view text, std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::Parse(text, &error);
  if (!json) return std::nullopt;
  // For JSON that is not an object, end() stands in for a failed search, so both cases meet in the
  // single test below.
  const auto list = json->is_object() ? json->find("_List") : json->end();
  if (list == json->end() || !list->is_array()) {
    error = "no _List array";
    return std::nullopt;
  }
  MyPurchaseList read;
  for (const auto& entry : *list) {
    if (!entry.is_object()) {
      error = "a _List entry is not an object";
      return std::nullopt;
    }
    MyPurchaseData data;
    // Pairs each key with the member it fills, so both fields pass through the same checks.
    for (const auto& [key, field] :
         {std::pair{"_Nick", &data._Nick}, std::pair{"_PurchaseValue", &data._PurchaseValue}}) {
      const auto found = entry.find(key);
      // An absent or null field is allowed and keeps its default. An entry with just a _Nick of
      // "Ann" is accepted, while a _PurchaseValue of 5, a number and not a text, fails the parse.
      if (found == entry.end() || found->is_null()) continue;
      if (!found->is_string()) {
        error = std::string("a _List entry's ") + key + " is not a text";
        return std::nullopt;
      }
      *field = found->get<std::string>();
    }
    read._List.push_back(std::move(data));
  }
  return read;
}

// Both buttons call this, so the action follows from the current state and not from which button
// was pressed.
void PurchaseList::TouchBtn() {
  engine::GameObject* list = _ListUI.Get();
  // A fetch still waiting counts as open: the press closes it and its reply shows nothing.
  if ((list != nullptr && list->ActiveSelf()) || IsRoutineRunning(kFetch)) {
    // Stopping the routine skips the rest of IE_Fetch, including the line that hides the loading
    // mark, so the mark is hidden here.
    StopRoutine(kFetch);
    SetShown(_Loading, false);
    if (list != nullptr) list->SetActive(false);
    ShowButton(0);
    return;
  }
  // The button changes at once, before the reply arrives, so that a second press can cancel the
  // wait.
  RestartRoutine(std::string(kFetch), IE_Fetch());
  ShowButton(1);
}

// Shows the button at index and hides the others, which keeps exactly one visible for index 0 or
// 1.
void PurchaseList::ShowButton(std::size_t index) {
  for (std::size_t i = 0; i < _Btn.size(); ++i) SetShown(_Btn[i], i == index);
}

// Each way out that runs to its end hides the loading mark. A failed request skips the parsing and
// goes on to show the list read earlier.
engine::Routine PurchaseList::IE_Fetch() {
  SetShown(_Loading, true);
  engine::HttpRequest reply = engine::Http::Get(kFilePath);
  co_await reply;
  if (!reply.isError()) {
    // Trimmed first, so a file holding nothing but blanks or line breaks counts as empty and is
    // not reported as bad JSON.
    const std::string body = TableCell::Trim(reply.text());
    if (body.empty()) {
      // Nothing to list: the mark goes and the panel reads as closed again.
      SetShown(_Loading, false);
      ShowButton(0);
      co_return;
    }
    std::string error;
    if (std::optional<MyPurchaseList> read = Parse(body, error)) {
      // Replaced only after a full parse, so a faulty file leaves the previous list in place.
      _MyList = std::move(*read);
    } else {
      engine::Log::Warning("PurchaseList: the supporters file is not a supporters list (" + error +
                           "); the last list stays");
    }
  }
  SetShown(_Loading, false);
  // The rows are made while the panel is still hidden; it is shown once they are ready.
  ShowList();
  SetShown(_ListUI, true);
}

void PurchaseList::ShowList() {
  engine::GameObject* list = _ListUI.Get();
  engine::Transform* holder = list ? list->GetTransform().Find("Grid") : nullptr;
  if (holder == nullptr || _MyList._List.empty()) return;
  engine::DestroyChildren(*holder);
  // Walks backwards because the last entry of the file goes on top: entries A, B, C become rows C,
  // B, A.
  for (auto it = _MyList._List.rbegin(); it != _MyList._List.rend(); ++it) {
    engine::GameObject* row = SimpleScript::MakeObjectWithParent(kSlotPath, &holder->GetGameObject());
    if (row == nullptr) continue;
    // Supporters' texts come from outside: shown as written, never as markup.
    SetLabel(*row, "Nick", engine::Markup::Escape(it->_Nick));
    SetLabel(*row, "Value", "$ " + engine::Markup::Escape(it->_PurchaseValue));
  }
  if (auto* grid = holder->GetGameObject().GetComponent<engine::Grid>()) grid->Reposition();
}

// Builds the toggle and its hidden panel under parent and returns the component, which belongs to
// the created object.
PurchaseList& PurchaseList::Build(engine::GameObject& parent, engine::Vector2 at) {
  engine::GameObject& root = engine::GameObject::Create("PurchaseList", &parent);
  root.GetTransform().SetLocalPosition(at);
  auto& panel = root.AddComponent<PurchaseList>();
  engine::Button& open =
      TemplateParts::CaptionButton(root, "PurchaseListBtn", "PurchaseList_Open_01", kDepth, {});
  open.onClick.Add(&panel, &PurchaseList::TouchBtn);
  engine::Button& close =
      TemplateParts::CaptionButton(root, "PurchaseListCloseBtn", "PurchaseList_Close_01", kDepth, {});
  close.onClick.Add(&panel, &PurchaseList::TouchBtn);
  close.GetGameObject().SetActive(false);
  // The order matters: ShowButton(0) shows the opening button and ShowButton(1) the closing one.
  panel._Btn = {&open.GetGameObject(), &close.GetGameObject()};

  engine::GameObject& list = engine::GameObject::Create("ListUI", &root);
  list.GetTransform().SetLocalPosition({0, 260, 0});
  TemplateParts::Picture(list, "BG", "Popup_BG", kDepth, {440, 420});
  TemplateParts::Text(list, "Title", MyUtil::GetLocalizeTextWithKey("PurchaseList_Title_01"), kDepth + 1,
                      {0, 180}, {400, 40});
  engine::GameObject& grid = engine::GameObject::Create("Grid", &list);
  grid.GetTransform().SetLocalPosition({0, 140, 0});
  auto& layout = grid.AddComponent<engine::Grid>();
  layout.arrangement = engine::Grid::Arrangement::Vertical;
  layout.cellHeight = 46.0f;
  layout.maxPerLine = 0;
  list.SetActive(false);
  panel._ListUI = &list;

  engine::GameObject& loading =
      TemplateParts::Text(root, "Loading", MyUtil::GetLocalizeTextWithKey("PurchaseList_Loading_01"),
                          kDepth + 2, {0, 60}, {300, 40})
          .GetGameObject();
  loading.SetActive(false);
  // Set after the text is hidden; IE_Fetch shows it for the time of a request.
  panel._Loading = &loading;
  return panel;
}

// ShowList makes its rows by this path, so it must be registered before a list is shown; rows that
// cannot be made are skipped.
void PurchaseList::RegisterTemplates() { engine::Resources::Register(std::string(kSlotPath), BuildSlot); }

}  // namespace qv
