/*
 * Sells a pack of cash through the store and grants it when the store reports the purchase. The
 * object's name is the product id, and the amount comes from the value and bonus labels. TouchBuy
 * only starts the purchase; the grant goes through GrantOwed, which runs on the completion event
 * and each time the slot is enabled.
 */
#include "shops/RubyShopSlot.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/platform/Store.h"
#include "engine/ui/Label.h"
#include "shops/ShopAmount.h"

namespace qv {

// The handler holds a Ref and not a bare pointer, so an event arriving after the slot is gone does
// nothing. GrantOwed then picks up purchases completed while no slot was listening.
void RubyShopSlot::OnEnable() {
  completedHandler_ =
      engine::Store::PurchaseCompleted().Add([self = engine::Ref<RubyShopSlot>(this)](std::string productId) {
        if (RubyShopSlot* slot = self.Get()) slot->OnPurchaseCompleted(std::move(productId));
      });
  GrantOwed();
}

// Each enabling adds a handler, so without this removal they would pile up.
void RubyShopSlot::OnDisable() { engine::Store::PurchaseCompleted().Remove(completedHandler_); }

bool RubyShopSlot::ReadAmount(std::int32_t& cash) const {
  const engine::Label* value = valueLabel.Get();
  const engine::Label* bonus = bonusLabel.Get();
  const std::optional<std::int32_t> v = value ? ShopAmount::Read(value->Text()) : std::nullopt;
  const std::optional<std::int32_t> b = bonus ? ShopAmount::Read(bonus->Text()) : std::nullopt;
  // Added in 64 bits so the range test sees the true sum: 2000000000 plus 200000000 is refused and
  // does not wrap. A value must be at least 1, a bonus may be 0.
  const std::int64_t sum = v && b ? static_cast<std::int64_t>(*v) + *b : -1;
  if (!v || !b || *v < 1 || *b < 0 || sum > std::numeric_limits<std::int32_t>::max()) {
    engine::Log::Error("RubyShopSlot " + GetGameObject().Name() + ": the value \"" +
                       (value ? value->Text() : std::string()) + "\" and bonus \"" +
                       (bonus ? bonus->Text() : std::string()) + "\" do not read as a cash amount");
    return false;
  }
  cash = static_cast<std::int32_t>(sum);
  return true;
}

void RubyShopSlot::TouchBuy() {
  // Nothing is bought that could not be granted.
  std::int32_t cash = 0;
  if (!ReadAmount(cash)) return;
  engine::Store::Buy(GetGameObject().Name());
}

// The amount is read when the returned function runs, not when it is made.
std::function<void()> RubyShopSlot::GetRubyAct(std::string code) {
  return [self = engine::Ref<RubyShopSlot>(this), code = std::move(code)] {
    RubyShopSlot* slot = self.Get();
    UserMgr* owner = UserMgr::Singleton.Get();
    std::int32_t cash = 0;
    if (slot == nullptr || owner == nullptr || !slot->ReadAmount(cash)) {
      engine::Log::Error("RubyShopSlot: the purchase of " + code + " could not be granted");
      return;
    }
    owner->AddCash(cash);
    owner->SaveUserData();
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "구입 완료!");
  };
}

// The event carries the id of any product, so other slots' purchases are filtered out by name.
void RubyShopSlot::OnPurchaseCompleted(std::string productId) {
  if (productId == GetGameObject().Name()) GrantOwed();
}

// Consume is asked until it reports nothing more, so two owed purchases of this product give two
// grants.
void RubyShopSlot::GrantOwed() {
  const std::string& productId = GetGameObject().Name();
  std::int32_t cash = 0;
  // An owed purchase stays owed while this pack cannot say what it grants.
  if (!ReadAmount(cash)) return;
  while (engine::Store::Consume(productId)) GetRubyAct(productId)();
}

}  // namespace qv
