/*
 * Puts a hidden badge near a button and shows it if the delivery board's time window has run out.
 * AddTo builds both parts and links them through _Alert; Start then runs a single delayed check,
 * which can switch the badge on but never off.
 */
#include "stages/DeliveryAlert.h"

#include <optional>

#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/ui/Sprite.h"
#include "stages/DeliveryTimerMgr.h"
#include "stages/MyDeliveryData.h"

namespace qv {

namespace {
constexpr int kMarkDepth = 40;
}  // namespace

void DeliveryAlert::Start() { StartRoutine("CheckResetDeliveryTime", CheckResetDeliveryTime()); }

engine::Routine DeliveryAlert::CheckResetDeliveryTime() {
  co_await engine::WaitSeconds(kCheckSeconds);
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) co_return;
  // A start time that does not read is a board the timer replaces at its first tick.
  const std::optional<LocalDateTime> end = DeliveryTimerMgr::WindowEnd(
      owner->_QVUserData._MyDeliveryData._StartTime, DeliveryTimerMgr::ResetHours());
  // Ending exactly now counts as over: with an end of 12:00:00, the badge shows from 12:00:00 on.
  const bool over = !end || (*end - MyServerTime::_CurrentTime).count() <= 0;
  if (engine::GameObject* badge = _Alert.Get(); badge != nullptr && over) badge->SetActive(true);
}

DeliveryAlert& DeliveryAlert::AddTo(engine::GameObject& button) {
  auto& alert = button.AddComponent<DeliveryAlert>();
  // Beside the button rather than on it, so the button's caption stays its own.
  engine::Transform* parentAt = button.GetTransform().Parent();
  // A button with no parent has to carry the badge itself.
  engine::GameObject& parent = parentAt != nullptr ? parentAt->GetGameObject() : button;
  engine::GameObject& badge =
      TemplateParts::Picture(parent, "DeliveryAlert", "Badge_Red", kMarkDepth, {150, 28}).GetGameObject();
  const engine::Vector3 at = button.GetTransform().LocalPosition();
  // Local positions depend on the parent. As a sibling the badge adds 40 to the button's own
  // place, so a button at {100, -50, 0} puts it at {100, -10, 0}; as a child it needs just the
  // offset.
  badge.GetTransform().SetLocalPosition(&parent == &button ? engine::Vector3{0, 40, 0}
                                                           : engine::Vector3{at.x, at.y + 40, at.z});
  TemplateParts::Text(badge, "Mark", MyUtil::GetLocalizeTextWithKey("DeliveryAlert_New_01"), kMarkDepth + 1,
                      {}, {150, 28});
  badge.SetActive(false);
  alert._Alert = &badge;
  return alert;
}

}  // namespace qv
