/*
 * Builds the mailbox screen from the user's message list, some rows a frame, and claims all rows
 * at once on request. Start drops empty entries and begins BuildList; OnEnable rebuilds only if
 * the mailbox differs from the snapshot in _SaveMessageDataList or a build was cut short. Claims
 * from a row or from AllGetMessage take entries out of the mailbox and end in AfterChange, which
 * refreshes the layout, the empty marker and the badge. While a build runs, building_ tells
 * OnEnable to start over and the visible loading object makes AllGetMessage refuse.
 */
#include "meta/MessageUI.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "core/AlertType.h"
#include "core/AutoDestroy.h"
#include "core/ListPurge.h"
#include "core/MyAudioMgr.h"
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
#include "meta/MessageIcon.h"
#include "meta/MessageSlot.h"

namespace qv {

namespace {
constexpr int kPanelDepth = 300;
// Has to match the object names given in RegisterTemplates; if they differ, CheckNoMessage finds
// no marker and returns without doing anything.
constexpr std::string_view kNoMessagePath = "UI/NoMessage";
constexpr float kEffectSeconds = 1.0f;

// Null when there is no UserMgr, which callers treat as an empty mailbox. The pointer leads to the
// live list, so BuildList copies the entries before its first wait.
std::vector<std::shared_ptr<MessageData>>* Mailbox() {
  UserMgr* owner = UserMgr::Singleton.Get();
  return owner != nullptr ? &owner->_QVUserData._MessageList : nullptr;
}

void Save() {
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

void ReloadBadge() {
  if (MessageIcon* badge = MessageIcon::Singleton.Get()) badge->ReloadMessageCount();
}

bool Showing(const engine::Ref<engine::GameObject>& object) {
  const engine::GameObject* shown = object.Get();
  return shown != nullptr && shown->ActiveSelf();
}

// The rows' grid under the scroll view, as the screen is built and as a rebuild renews it.
engine::Grid& MakeList(engine::GameObject& view) {
  engine::GameObject& list = engine::GameObject::Create("List", &view);
  list.GetTransform().SetLocalPosition({0, 180, 0});
  auto& grid = list.AddComponent<engine::Grid>();
  grid.arrangement = engine::Grid::Arrangement::Vertical;
  grid.cellWidth = 580;
  grid.cellHeight = 110;
  return grid;
}
}  // namespace

void MessageUI::Start() {
  if (CheckErrItem()) {
    ReloadBadge();
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "Err_Message_01");
    Save();
  }
  // OnEnable does nothing until this is set, which leaves the purge and the first build to Start.
  _On = true;
  StartBuild();
}

void MessageUI::OnEnable() {
  if (!_On) return;
  // If building_ is still true, the last build never reached its end and the rows may be
  // incomplete, so the snapshot is not consulted.
  if (building_ || !SameAsShown()) StartBuild();
}

// Covers changes that were not saved when made, such as those of AllGetMessage, which does not
// call Save itself.
void MessageUI::OnDestroy() { Save(); }

// Compares length, order and item pointers, not counts. Claims shorten the mailbox but not the
// snapshot: with 5 rows built and one claimed, 4 against 5 gives false and the next opening
// rebuilds.
bool MessageUI::SameAsShown() const {
  const auto* mailbox = Mailbox();
  if (mailbox == nullptr) return _SaveMessageDataList.empty();
  if (mailbox->size() != _SaveMessageDataList.size()) return false;
  for (std::size_t i = 0; i < mailbox->size(); ++i) {
    const auto& now = (*mailbox)[i];
    const auto& shown = _SaveMessageDataList[i];
    if (!now || !shown || now->_ItemData != shown->_ItemData) return false;
  }
  return true;
}

// Drops null entries and counts of zero or less. Entries whose item has no table row are left for
// SetMessageData, which marks their row.
bool MessageUI::CheckErrItem() {
  auto* mailbox = Mailbox();
  if (mailbox == nullptr) return false;
  const std::size_t removed = std::erase_if(
      *mailbox, [](const std::shared_ptr<MessageData>& entry) { return !entry || entry->_Count <= 0; });
  return removed > 0;
}

void MessageUI::CheckNoMessage() {
  engine::Transform* marker = GetTransform().Find(std::string(kNoMessagePath));
  if (marker == nullptr) return;
  const auto* mailbox = Mailbox();
  marker->GetGameObject().SetActive(mailbox == nullptr || mailbox->empty());
}

void MessageUI::StartBuild() { RestartRoutine("BuildList", BuildList()); }

engine::Routine MessageUI::BuildList() {
  building_ = true;
  if (engine::GameObject* loading = _LoadingUI.Get()) loading->SetActive(true);
  // Clears first, so rows left by an interrupted build do not mix with the new ones.
  ClearRows();
  engine::Grid* grid = _List.Get();
  const auto* mailbox = Mailbox();
  // A copy of the pointers: SetMessageData may erase from the live list during the loop, and the
  // list can also change while the routine waits between frames.
  std::vector<std::shared_ptr<MessageData>> entries = mailbox != nullptr ? *mailbox : decltype(entries){};
  CheckNoMessage();
  if (entries.empty()) {
    _SaveMessageDataList = std::move(entries);
    if (engine::GameObject* loading = _LoadingUI.Get()) loading->SetActive(false);
    building_ = false;
    co_return;
  }
  // Hidden while it fills, then shown and laid out once after the loop.
  if (grid != nullptr) grid->GetGameObject().SetActive(false);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // True for row 0 as well, so one frame passes, with the loading text already on, before the
    // first row is made.
    if (i % kRowsPerFrame == 0) co_await engine::NextFrame{};
    // Fetched again because the grid may be gone after a wait. The loop then stops, and the code
    // below still clears the loading object and building_.
    grid = _List.Get();
    if (grid == nullptr) break;
    engine::GameObject* row = SimpleScript::MakeObjectWithParent(MessageSlot::kPath, &grid->GetGameObject());
    if (MessageSlot* slot = row != nullptr ? row->GetComponent<MessageSlot>() : nullptr)
      slot->SetMessageData(entries[i]);
  }
  // Holds the list as it was when the build began, including entries SetMessageData erased on the
  // way. The lengths then differ, so the next opening rebuilds without the marked rows.
  _SaveMessageDataList = std::move(entries);
  if (engine::Grid* shown = _List.Get()) {
    shown->GetGameObject().SetActive(true);
    shown->Reposition();
  }
  // Rows of items without a row left the mailbox while they were built.
  CheckNoMessage();
  if (engine::GameObject* loading = _LoadingUI.Get()) loading->SetActive(false);
  building_ = false;
}

void MessageUI::ClearRows() {
  engine::Grid* old = _List.Get();
  if (old == nullptr || old->GetTransform().ChildCount() == 0) return;
  // A thousand rows are ten thousand objects: destroying them in this frame would stall it, so
  // an empty grid takes the old one's place and the old one, hidden, goes a few rows a frame.
  engine::Transform& place = old->GetTransform();
  engine::Transform* view = place.Parent();
  // With no parent to hang a new grid on, the rows are destroyed at once and the grid itself is
  // kept.
  if (view == nullptr) {
    engine::DestroyChildren(&old->GetGameObject());
    return;
  }
  engine::Grid& fresh = MakeList(view->GetGameObject());
  fresh.GetTransform().SetSiblingIndex(place.GetSiblingIndex());
  fresh.GetGameObject().SetActive(old->GetGameObject().ActiveSelf());
  // BuildList reads _List again after ClearRows; without this it would add the new rows to the
  // grid handed to ListPurge.
  _List = &fresh;
  ListPurge::Take(&old->GetGameObject());
}

void MessageUI::AfterChange() {
  if (engine::Grid* grid = _List.Get()) grid->Reposition();
  CheckNoMessage();
  ReloadBadge();
}

// Works through the built rows, not the mailbox, so mail that arrived since the last build waits
// for the next one. The first refusal ends the run, and the rows after it are not tried.
void MessageUI::AllGetMessage() {
  if (Showing(_LoadingUI)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "Wait_01");
    return;
  }
  engine::Grid* grid = _List.Get();
  bool claimed = false;
  bool refused = false;
  if (grid != nullptr) {
    const std::vector<engine::Transform*> rows = grid->GetTransform().Children();
    for (engine::Transform* child : rows) {
      MessageSlot* slot = child->GetGameObject().GetComponent<MessageSlot>();
      if (slot == nullptr || !child->GetGameObject().ActiveSelf() || !slot->Claimable()) continue;
      // An empty entry is dropped without counting as a claim; if there was nothing else, the
      // player gets the no-message alert.
      if (slot->_MyMessageData->_Count <= 0) {
        slot->RemoveEntry();
        continue;
      }
      const std::int32_t before = slot->_MyMessageData->_Count;
      if (!MessageSlot::ClaimIntoInventory(*slot->_MyMessageData)) {
        claimed = claimed || slot->_MyMessageData->_Count != before;
        refused = true;
        break;
      }
      slot->RemoveEntry();
      claimed = true;
    }
  }
  // A refusal outranks earlier successes: with three rows claimed and the fourth refused, the red
  // alert shows and there is no effect or sound.
  if (refused) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "MessageErr_01");
  } else if (claimed) {
    MakeEffect(kClaimAllEffectPath);
    if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kClaimSound);
  } else {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "NoMessage_01");
  }
  AfterChange();
  // Claimed rows have closed up, so the old scroll offset no longer fits the list.
  if (engine::ScrollView* scroll = _Scroll.Get()) scroll->ResetPosition();
}

// Only hides the screen, so the built rows survive and OnEnable can show them again if the mailbox
// is unchanged.
void MessageUI::TouchClose() { GetGameObject().SetActive(false); }

void MessageUI::MakeEffect(std::string_view path) {
  // The lobby's main UI is preferred as parent; an empty optional falls back to the default one.
  std::optional<engine::GameObject*> root = MyUtil::GetMainUI(MyUtil::MainUIOwner::LobbyMainUI);
  SimpleScript::MakeObjectWithParent(path, root ? *root : MyUtil::GetMainUI());
}

void MessageUI::RegisterTemplates() {
  MessageSlot::RegisterTemplates();
  // Claim-all flashes the lobby's "WhiteEffect_01", which the settings menu registers.
  engine::Resources::Register(std::string(kClaimOneEffectPath), [] {
    engine::GameObject& root = engine::GameObject::Create("WhiteEffect_02");
    TemplateParts::Picture(root, "Flash", "White_Effect", 900, {960, 720}, engine::Color(1, 1, 1, 0.6f));
    // Nothing here removes the flash later, so its one-second life is left to AutoDestroy.
    root.AddComponent<AutoDestroy>().DestroyTime = kEffectSeconds;
    return &root;
  });
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("MessageUI", kPanelDepth);
    auto& screen = root.AddComponent<MessageUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {640, 600}).GetGameObject();
    screen._UI = &ui;
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Message_Title_01"), 2, {0, 260},
                        {400, 50});

    engine::GameObject& view = engine::GameObject::Create("Scroll", &ui);
    // The scroll area gets its own panel one depth above the screen's, 301 against 300.
    view.AddComponent<engine::Panel>().SetDepth(kPanelDepth + 1);
    auto& scroll = view.AddComponent<engine::ScrollView>();
    screen._Scroll = &scroll;
    screen._List = &MakeList(view);

    engine::GameObject& empty =
        TemplateParts::Text(ui, "NoMessage", MyUtil::GetLocalizeTextWithKey("NoMessage_01"), 2, {0, 0},
                            {400, 50})
            .GetGameObject();
    empty.SetActive(false);
    engine::GameObject& loading =
        TemplateParts::Text(ui, "LoadingUI", MyUtil::GetLocalizeTextWithKey("Wait_01"), 3, {0, -200},
                            {400, 40})
            .GetGameObject();
    // Starts hidden, because AllGetMessage takes this object being active to mean that a build is
    // running.
    loading.SetActive(false);
    screen._LoadingUI = &loading;

    TemplateParts::CaptionButton(ui, "AllGetBtn", "Message_AllGet_01", 4, {-120, -260})
        .onClick.Add(&screen, &MessageUI::AllGetMessage);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 4, {120, -260})
        .onClick.Add(&screen, &MessageUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
