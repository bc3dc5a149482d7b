/*
 * Builds and runs the goods screen of the secret shop. On opening it shows the ticket count, waits
 * a frame, fills the grid with one slot per goods entry, then polls SecretShopTimer for the time
 * left until the window ends and the screen destroys itself. A slot calls SelectSlot when touched
 * and ReloadGoodsList after a purchase; the latter clears the selection and makes the slots anew
 * from the user's shop data, so slots must not be held across it.
 */
#include "shops/SecretShopUI.h"

#include <algorithm>
#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemDetailInfo.h"
#include "shops/SecretShopSlot.h"
#include "shops/SecretShopTimer.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 500;

engine::Label* LabelAt(const engine::GameObject& parent, std::string_view path) {
  engine::Transform* child = parent.GetTransform().Find(std::string(path));
  return child ? child->GetGameObject().GetComponent<engine::Label>() : nullptr;
}

engine::GameObject* BuildScreen() {
  engine::GameObject& root = TemplateParts::Screen("SecretShopUI", kPanelDepth);
  auto& screen = root.AddComponent<SecretShopUI>();
  TemplateParts::Backdrop(root, 0);
  engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {1000, 640}).GetGameObject();
  TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("SecretShop_Title_01"), 2, {0, 280},
                      {600, 50});
  screen._RestTimeLabel = &TemplateParts::Text(ui, "RestTime", "", 2, {-300, 230}, {300, 40});
  screen._TicketCountLabel = &TemplateParts::Text(ui, "TicketCount", "", 2, {300, 230}, {200, 40});

  engine::GameObject& list = engine::GameObject::Create("ItemList", &ui);
  list.GetTransform().SetLocalPosition({-420, 150, 0});
  auto& grid = list.AddComponent<engine::Grid>();
  // Slot pictures are 160 by 190, so these cells leave a gap of 10 each way.
  grid.cellWidth = 170.0f;
  grid.cellHeight = 200.0f;
  grid.maxPerLine = 3;
  screen._ItemListGrid = &grid;
  engine::GameObject& select =
      TemplateParts::Picture(ui, "Select", "Select_Frame", 5, {160, 190}).GetGameObject();
  select.SetActive(false);
  screen._SelectObj = &select;

  engine::GameObject& info = engine::GameObject::Create("ItemInfo", &ui);
  info.GetTransform().SetLocalPosition({300, 0, 0});
  engine::GameObject& hint =
      TemplateParts::Text(info, "InfoLabel", MyUtil::GetLocalizeTextWithKey("SecretShop_Info_01"), 3, {},
                          {320, 80})
          .GetGameObject();
  screen._InfoLabel = &hint;
  // The detail view is optional: when it cannot be made, the reference stays empty and SelectSlot
  // still shows the price and the marker.
  if (engine::GameObject* made = SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, &info)) {
    screen._ItemDetailInfo = made->GetComponent<ItemDetailInfo>();
    made->SetActive(false);
  }
  TemplateParts::Text(ui, "CostA", "", 3, {300, -230}, {300, 40}).GetGameObject().SetActive(false);
  TemplateParts::Text(ui, "CostB", "", 3, {300, -230}, {300, 40}).GetGameObject().SetActive(false);
  TemplateParts::CaptionButton(ui, "SecretShopCloseBtn", "SecretShop_Close_01", 3, {420, 280})
      .onClick.Add(&screen, &SecretShopUI::TouchClose);
  return &root;
}

}  // namespace

void SecretShopUI::Awake() {
  // The paths must match the names BuildScreen gives: CostA and CostB are children of UI. A label
  // that is not found stays null, and SelectSlot and HideSelection then skip it.
  _CostA = LabelAt(GetGameObject(), "UI/CostA");
  _CostB = LabelAt(GetGameObject(), "UI/CostB");
}

void SecretShopUI::Start() { StartRoutine("IE_Open", IE_Open()); }

engine::Routine SecretShopUI::IE_Open() {
  ShowTicketCount();
  co_await engine::NextFrame();
  ShowGoodsList();
  // Started only after the list is filled, as this routine may close the screen on its first pass
  // if the window has already ended.
  StartRoutine("IE_RestTime", IE_RestTime());
}

engine::Routine SecretShopUI::IE_RestTime() {
  for (;;) {
    SecretShopTimer* timer = SecretShopTimer::Singleton.Get();
    if (timer != nullptr) {
      if (engine::Label* label = _RestTimeLabel.Get()) label->SetText(RestTimeText(timer->_RestTime));
      // The new stock is for the next opening.
      if (timer->_RestTime <= std::chrono::seconds(0)) {
        TouchClose();
        co_return;
      }
    }
    co_await engine::WaitSeconds(kRestTimeSeconds);
  }
}

std::string SecretShopUI::RestTimeText(std::chrono::seconds rest) {
  const std::int64_t total = std::max<std::int64_t>(rest.count(), 0);
  constexpr std::int64_t kDay = 24 * 60 * 60;
  // 90061 seconds is one day and 3661 seconds over, which gives "1.01:01:01"; 86399 seconds has no
  // day part and gives "23:59:59".
  const std::string clock = engine::Format::HoursMinutesSeconds(total % kDay);
  return total >= kDay ? std::to_string(total / kDay) + "." + clock : clock;
}

void SecretShopUI::ShowTicketCount() {
  if (engine::Label* label = _TicketCountLabel.Get())
    label->SetText("x" + engine::Format::N0(MyUtil::GetItemCountFromInventory(SecretShopSlot::kTicketCode)));
}

void SecretShopUI::ShowGoodsList() {
  engine::Grid* grid = _ItemListGrid.Get();
  UserMgr* owner = UserMgr::Singleton.Get();
  if (grid == nullptr || owner == nullptr) return;
  // Old slots go first, so a reload does not add a second set next to them.
  engine::DestroyChildren(&grid->GetGameObject());
  const std::size_t goods = owner->_QVUserData._SecretShopData._GoodsList.size();
  // The loop index is the goods index the slot keeps, and a purchase writes it to _BuyIndexList,
  // so sold entries get a slot too instead of being skipped.
  for (std::size_t i = 0; i < goods; ++i) {
    engine::GameObject* made =
        SimpleScript::MakeObjectWithParent(SecretShopSlot::kPath, &grid->GetGameObject());
    if (SecretShopSlot* slot = made ? made->GetComponent<SecretShopSlot>() : nullptr)
      slot->SetGoods(*this, static_cast<int>(i));
  }
  grid->Reposition();
}

void SecretShopUI::SelectSlot(SecretShopSlot& slot) {
  if (engine::GameObject* hint = _InfoLabel.Get()) hint->SetActive(false);
  if (ItemDetailInfo* detail = _ItemDetailInfo.Get()) {
    detail->GetGameObject().SetActive(true);
    detail->SetItemData(slot._ItemData);
  }
  // Both price labels share one place, so only one is shown: cash when the cash cost is at least
  // 1, otherwise tickets, even at 0.
  const bool tickets = slot._CashCost < 1;
  if (engine::Label* cash = _CostA.Get()) {
    cash->GetGameObject().SetActive(!tickets);
    cash->SetText(engine::Format::N0(slot._CashCost));
  }
  if (engine::Label* ticket = _CostB.Get()) {
    ticket->GetGameObject().SetActive(tickets);
    ticket->SetText(engine::Format::N0(slot._TicketCost));
  }
  if (engine::GameObject* marker = _SelectObj.Get()) {
    marker->SetActive(true);
    // The marker is a child of UI, not of the slot, so it takes the slot's Position rather than
    // its local coordinates.
    marker->GetTransform().SetPosition(slot.GetTransform().Position());
  }
}

void SecretShopUI::HideSelection() {
  if (engine::Label* cash = _CostA.Get()) cash->GetGameObject().SetActive(false);
  if (engine::Label* ticket = _CostB.Get()) ticket->GetGameObject().SetActive(false);
  if (engine::GameObject* marker = _SelectObj.Get()) marker->SetActive(false);
  if (engine::GameObject* hint = _InfoLabel.Get()) hint->SetActive(true);
  if (ItemDetailInfo* detail = _ItemDetailInfo.Get()) detail->GetGameObject().SetActive(false);
}

void SecretShopUI::ReloadGoodsList() {
  ShowTicketCount();
  // Cleared before the redraw, because the marker and the details refer to a slot that is about to
  // be replaced.
  HideSelection();
  ShowGoodsList();
}

void SecretShopUI::ResetGoods() { MyUtil::ResetSecretShopGoodsList(); }

void SecretShopUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void SecretShopUI::RegisterTemplates() {
  // The slot's template goes in with the screen's, as ShowGoodsList makes its slots from it.
  SecretShopSlot::RegisterTemplates();
  engine::Resources::Register(std::string(kPath), BuildScreen);
}

}  // namespace qv
