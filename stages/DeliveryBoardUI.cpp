/*
 * Runs the delivery board screen: the mission slots, the time left, the paid reset and the cash
 * for clearing the whole board. Awake either hands over to CancelDeliveryUI when a mission is
 * accepted, reopens for a freshly drawn board, or fills the screen; Start then ticks once a
 * second. The missions and counters live in the shared MyDeliveryData, not here. The screen does
 * not refresh its slots in place: a change to the board makes a new screen through Reopen and
 * closes this one. After that, closing_ keeps late presses and ticks from acting.
 */
#include "stages/DeliveryBoardUI.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "stages/CancelDeliveryUI.h"
#include "stages/DeliveryData.h"
#include "stages/DeliveryScreenParts.h"
#include "stages/DeliverySlot.h"
#include "stages/DeliveryTimerMgr.h"
#include "stages/MyDeliveryData.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {
constexpr std::string_view kWho = "DeliveryBoardUI";
constexpr int kDepth = 300;
// Inside the board's panel, above its background.
constexpr int kPanelDepth = 4;
constexpr float kTickSeconds = 1.0f;
constexpr float kGridY = 250.0f;

// Expects zero or more; LateTimeText clamps first, since -5 would come out as "0-5".
std::string TwoDigits(std::int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }
}  // namespace

// The price is a base plus a step for each earlier reset, held at a cap. With values {100, 50,
// 300}, three resets cost 100 + 50 * 3 = 250, and five would cost 350 but are capped to 300. A
// negative count is taken as zero.
std::optional<int> DeliveryBoardUI::ResetCost(int resetCount) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (config == nullptr || config->_Reset_Delivery_Value.size() < 3) {
    engine::Log::Error(std::string(kWho) +
                       ": _Reset_Delivery_Value does not hold three prices; no paid reset");
    return std::nullopt;
  }
  const std::vector<std::int32_t>& v = config->_Reset_Delivery_Value;
  // Worked out in 64 bits so that a large count cannot overflow before the cap applies. The capped
  // result fits an int again.
  const std::int64_t raised = std::int64_t{v[0]} + std::int64_t{v[1]} * std::max(resetCount, 0);
  return static_cast<int>(std::max<std::int64_t>(std::min<std::int64_t>(raised, v[2]), 0));
}

// Gives hours, minutes and seconds, so 3725 s reads "01:02:05". A negative rest, when the window
// has already passed, reads "00:00:00".
std::string DeliveryBoardUI::LateTimeText(std::chrono::seconds late) {
  const std::int64_t seconds = std::max<std::int64_t>(late.count(), 0);
  return TwoDigits(seconds / 3600 % 24) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

void DeliveryBoardUI::Awake() {
  MyDeliveryData* board = DeliveryScreenParts::Board();
  if (board == nullptr) return;
  // Comes before anything is drawn, because an accepted mission replaces the board with its own
  // dialog. The first accepted one in the list is used.
  for (const std::shared_ptr<DeliveryData>& mission : board->_DeliveryList) {
    if (!mission || !mission->_Accept) continue;
    engine::GameObject* made =
        SimpleScript::MakeObjectWithParent(CancelDeliveryUI::kPath, DeliveryScreenParts::UIRoot());
    if (auto* dialog = made != nullptr ? made->GetComponent<CancelDeliveryUI>() : nullptr)
      dialog->SetDeliveryData(mission);
    Close();
    return;
  }
  const std::optional<int> cost = ResetCost(board->_ResetCount);
  // The 0 is just a placeholder when there is no price; the label shows "-" then, and
  // ReloadDelivery asks for the price again and refuses without one.
  _ResetCost = cost.value_or(0);
  if (engine::Label* label = _CostLabel.Get()) label->SetText(cost ? engine::Format::N0(*cost) : "-");
  // A new board is announced by a fresh screen, so filling this one would be wasted.
  if (CheckResetList()) return;
  ShowList();
  ShowLateTime();
}

void DeliveryBoardUI::Start() {
  // Awake may already have closed the screen, and Close stopped its routines before this one
  // existed, so it must not be started now.
  if (!closing_) StartRoutine("CheckResetTime", CheckResetTime());
}

bool DeliveryBoardUI::CheckResetList() {
  DeliveryTimerMgr* timer = DeliveryTimerMgr::Singleton.Get();
  if (closing_ || timer == nullptr || !timer->_CheckReset) return false;
  // Cleared before Reopen. The new screen makes the same check in its Awake and would otherwise
  // find the flag set and reopen again.
  timer->_CheckReset = false;
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "NewDeliveryList_01");
  Reopen();
  return true;
}

// Builds the completion panel while its cash is unclaimed, then one slot per mission, with cleared
// missions at the end.
void DeliveryBoardUI::ShowList() {
  const MyDeliveryData* board = DeliveryScreenParts::Board();
  engine::Grid* grid = _QuestListGrid.Get();
  if (board == nullptr || grid == nullptr) return;
  engine::Transform& gridAt = grid->GetTransform();
  if (!board->_isDoneReward) {
    // The panel goes beside the grid, not inside it, so it is not laid out as one of the mission
    // cells.
    engine::GameObject* holder =
        gridAt.Parent() != nullptr ? &gridAt.Parent()->GetGameObject() : &_gameObject();
    if (engine::GameObject* panel = SimpleScript::MakeObjectWithParent(kCompletePath, holder)) {
      panel->SetName(std::string(kCompleteName));
      // Takes the place of the grid, which is moved to kGridYWithPanel further down; the order of
      // the two matters.
      panel->GetTransform().SetPosition(gridAt.Position());
      if (engine::Transform* reward = panel->GetTransform().Find("Reward"))
        if (auto* label = reward->GetGameObject().GetComponent<engine::Label>())
          label->SetText(engine::Format::N0(board->_RewardCash));
      if (engine::Transform* button = panel->GetTransform().Find("Btn"))
        if (auto* claim = button->GetGameObject().GetComponent<engine::Button>())
          claim->onClick.Add(this, &DeliveryBoardUI::TouchCompleteBtn);
      const engine::Vector3 at = gridAt.LocalPosition();
      gridAt.SetLocalPosition({at.x, kGridYWithPanel, at.z});
    }
  }
  std::vector<DeliverySlot*> cleared;
  int index = 0;
  for (const std::shared_ptr<DeliveryData>& mission : board->_DeliveryList) {
    // Counted before the null check, so a slot's name keeps the mission's position in the list
    // even when an entry is empty.
    ++index;
    if (!mission) continue;
    engine::GameObject* made =
        SimpleScript::MakeObjectWithParent(DeliverySlot::kPath, &grid->GetGameObject());
    auto* slot = made != nullptr ? made->GetComponent<DeliverySlot>() : nullptr;
    if (slot == nullptr) continue;
    made->SetName("DeliverySlot_" + std::to_string(index));
    slot->SetDeliveryData(mission);
    if (slot->_IsDone) cleared.push_back(slot);
  }
  // Moved once all slots exist. Of four missions with 1 and 3 cleared, the order becomes 2, 4, 1,
  // 3; moving them inside the loop would let later slots land behind them again.
  for (DeliverySlot* slot : cleared) slot->GetTransform().SetAsLastSibling();
  // Comes last, so the layout follows the final order of the slots.
  grid->Reposition();
}

engine::Routine DeliveryBoardUI::CheckResetTime() {
  while (true) {
    ShowLateTime();
    // A true result means the screen has been replaced and closed, so the routine must not go on
    // using it.
    if (CheckResetList()) co_return;
    co_await engine::WaitSeconds(kTickSeconds);
  }
}

void DeliveryBoardUI::ShowLateTime() {
  const DeliveryTimerMgr* timer = DeliveryTimerMgr::Singleton.Get();
  if (engine::Label* label = _LateTimeLabel.Get(); label != nullptr && timer != nullptr)
    label->SetText(LateTimeText(timer->_LateTime));
}

bool DeliveryBoardUI::CheckAllClear() const {
  const MyDeliveryData* board = DeliveryScreenParts::Board();
  // std::all_of is true for an empty range, so without this test a board with no missions would
  // count as complete. A null entry counts as not cleared.
  if (board == nullptr || board->_DeliveryList.empty()) return false;
  return std::all_of(board->_DeliveryList.begin(), board->_DeliveryList.end(),
                     [](const std::shared_ptr<DeliveryData>& mission) { return mission && mission->_Clear; });
}

void DeliveryBoardUI::TouchCompleteBtn() {
  MyDeliveryData* board = DeliveryScreenParts::Board();
  UserMgr* owner = UserMgr::Singleton.Get();
  if (board == nullptr || owner == nullptr || closing_) return;
  // Once per board, whatever board screen the press came from.
  if (board->_isDoneReward) {
    engine::Log::Warning(std::string(kWho) + ": the board's completion cash was already claimed");
    Reopen();
    return;
  }
  if (!CheckAllClear()) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "Delivery_Alert_01");
    return;
  }
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "Delivery_Alert_02");
  owner->AddCash(board->_RewardCash);
  // Set together with the cash and before the save, so both are stored at once. The reopened
  // screen reads it and leaves out the completion panel.
  board->_isDoneReward = true;
  owner->SaveUserData();
  Reopen();
}

void DeliveryBoardUI::ReloadDelivery() {
  MyDeliveryData* board = DeliveryScreenParts::Board();
  UserMgr* owner = UserMgr::Singleton.Get();
  if (board == nullptr || owner == nullptr || closing_) return;
  // Priced at the press: another board screen may have paid meanwhile.
  const std::optional<int> cost = ResetCost(board->_ResetCount);
  if (!cost) return;
  _ResetCost = *cost;
  if (engine::Label* label = _CostLabel.Get()) label->SetText(engine::Format::N0(_ResetCost));
  // Nothing on the board has changed yet, so a refused payment leaves the missions and the reset
  // count as they were.
  if (!owner->SubCash(_ResetCost)) return;
  MyUtil::ResetDeliveryList();
  // Raised before the save and the reopen, so the new screen quotes the price of the next reset.
  ++board->_ResetCount;
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "Alert_01");
  owner->SaveUserData();
  Reopen();
}

// Has no closing_ test of its own. Callers check it first, or a second screen could be made from
// one that is already going away.
void DeliveryBoardUI::Reopen() {
  SimpleScript::MakeObjectWithParent(kPath, DeliveryScreenParts::UIRoot());
  Close();
}

// Can be called again without effect. The flag goes up first, and the routines stop before the
// object is destroyed.
void DeliveryBoardUI::Close() {
  if (closing_) return;
  closing_ = true;
  StopAllRoutines();
  engine::Destroy(&_gameObject());
}

// Registers two templates: the board screen, and the completion panel that ShowList adds when
// needed.
void DeliveryBoardUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("DeliveryBoard_UI", kDepth);
    auto& screen = root.AddComponent<DeliveryBoardUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {760, 700}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("DeliveryBoard_Title_01"), 2, {-120, 320},
                        {400, 50});
    TemplateParts::Text(ui, "LateCaption", MyUtil::GetLocalizeTextWithKey("DeliveryBoard_Late_01"), 2,
                        {170, 320}, {160, 36});
    screen._LateTimeLabel = &TemplateParts::Text(ui, "LateTime", "", 2, {290, 320}, {120, 36});
    engine::GameObject& list = engine::GameObject::Create("QuestListGrid", &ui);
    list.GetTransform().SetLocalPosition({0, kGridY, 0});
    auto& grid = list.AddComponent<engine::Grid>();
    grid.arrangement = engine::Grid::Arrangement::Vertical;
    grid.cellWidth = 660;
    grid.cellHeight = 84;
    screen._QuestListGrid = &grid;
    engine::Button& reset =
        TemplateParts::CaptionButton(ui, "ReloadBtn", "DeliveryBoard_Reset_01", 3, {-140, -300});
    reset.onClick.Add(&screen, &DeliveryBoardUI::ReloadDelivery);
    // A child of the reset button, so the price moves with it. Awake fills in the text.
    screen._CostLabel = &TemplateParts::Text(reset.GetGameObject(), "Cost", "", 5, {0, -44}, {160, 28});
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {140, -300})
        .onClick.Add(&screen, &DeliveryBoardUI::TouchClose);
    return &root;
  });
  engine::Resources::Register(std::string(kCompletePath), [] {
    engine::GameObject& panel = engine::GameObject::Create(std::string(kCompleteName));
    TemplateParts::Picture(panel, "BG", "Delivery_Complete_BG", kPanelDepth, {660, 56});
    TemplateParts::Text(panel, "Info", MyUtil::GetLocalizeTextWithKey("DeliveryComplete_Info_01"),
                        kPanelDepth + 1, {-170, 0}, {300, 40});
    // ShowList finds this label and the button below by the names "Reward" and "Btn". Renaming
    // either would leave the amount blank or the button without its handler, with no error.
    TemplateParts::Text(panel, "Reward", "", kPanelDepth + 1, {40, 0}, {120, 40});
    TemplateParts::CaptionButton(panel, "Btn", "DeliveryComplete_Claim_01", kPanelDepth + 1, {230, 0});
    return &panel;
  });
}

}  // namespace qv
