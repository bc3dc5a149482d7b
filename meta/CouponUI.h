#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateText.h"
#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class InputField;
}  // namespace engine

namespace qv {

struct ItemData;

// The settings menu's coupon dialog: the game server says what a code grants, the record's
// event codes make it single-use per player (and per type for typed coupons).
class CouponUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/CouponUI";
  static constexpr std::string_view kSlotPath = "UI/Lobby/CouponSlot";
  static constexpr std::string_view kRequestPath = "/QV/Get_Coupon_01.php";

  engine::Ref<engine::InputField> _CouponCodeLabel;
  engine::Ref<engine::GameObject> _ResultUI;
  engine::Ref<engine::GameObject> _ResultGrid;
  engine::Ref<engine::GameObject> _NoUI_A;

  // The event code that marks a redeemed coupon.
  static std::string RedeemedCode(std::string_view type, std::string_view code);
  // Whether the code is still free to redeem as an untyped coupon.
  static bool CheckCouponCode(std::string_view code);
  // Whether a coupon of the type may still be redeemed: untyped ones always.
  static bool CheckCouponType(std::string_view type);
  // The expiry as the server writes it ("2030-12-31", "12/31/2030 23:59:59", ...).
  static std::optional<LocalDateTime> ParseExpiry(std::string_view text);

  void TouchDone();
  engine::Routine CheckCoupon(std::string code);
  engine::Ref<engine::GameObject> ShowLoading();
  void ShowResultUI(std::string_view code, std::string_view reward, std::string_view type);
  void ShowSlot(std::string_view kind, std::int32_t count);
  void ShowSlot(const std::shared_ptr<ItemData>& item, std::int32_t count);
  void HideResultUI();
  void TouchDestroyUI();

  static void RegisterTemplates();
};

}  // namespace qv
