/*
 * Waits briefly after the component starts, then compares the stones held with what the recipe
 * needs and shows the share as a percentage on a badge. CheckMakeItemAlert is public and reachable
 * through Singleton, so the check can be repeated later. AddTo builds the badge inactive, and it
 * stays unseen until a check passes all its conditions.
 */
#include "items/CheckMakeItem.h"

#include <algorithm>
#include <string>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Transform.h"
#include "engine/scene/StaticReset.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace qv {

namespace {
const bool kResetRegistered = engine::StaticReset::Register([] { CheckMakeItem::Singleton.Reset(); });
constexpr std::string_view kBPStone = "Item_000020";
}  // namespace

void CheckMakeItem::Awake() {
  (void)kResetRegistered;
  Singleton = this;
}

void CheckMakeItem::OnDestroy() {
  // Another instance may have taken the reference in its own Awake; clearing without this test
  // would drop that one.
  if (Singleton.Get() == this) Singleton.Reset();
}

void CheckMakeItem::Start() { StartRoutine(FirstCheck()); }

engine::Routine CheckMakeItem::FirstCheck() {
  co_await engine::WaitSeconds(kFirstCheckSeconds);
  CheckMakeItemAlert();
}

void CheckMakeItem::CheckMakeItemAlert() {
  UserMgr* owner = UserMgr::Singleton.Get();
  engine::GameObject* badge = _MakeItemAlert.Get();
  if (owner == nullptr || badge == nullptr) return;
  const MyBlackSmith& smith = owner->_QVUserData._MyBlackSmith;
  if (smith._Stamina <= 0) return;
  const int stones = MyUtil::GetItemCountFromInventory(kBPStone);
  if (stones == 0) return;
  const int need = smith._MakeItemData._MaxBP;
  if (need <= 0) return;
  // The casts keep the fraction that integer division would lose: 3 stones of 8 give 37.5, while
  // 12 of 8 give 150 and are capped at 100.
  const double percent = std::min(static_cast<double>(stones) / static_cast<double>(need) * 100.0, 100.0);
  badge->SetActive(true);
  if (engine::Transform* value = badge->GetTransform().Find("Value"))
    if (auto* label = value->GetGameObject().GetComponent<engine::Label>())
      label->SetText(engine::Format::N0(percent) + "%");
  // The old timer is stopped first, or it would hide a badge that was just refreshed, or one that
  // reached 100 and is meant to stay.
  StopRoutine("HideObj");
  if (percent < 100.0) StartRoutine("HideObj", HideObj(_MakeItemAlert));
}

engine::Routine CheckMakeItem::HideObj(engine::Ref<engine::GameObject> target) {
  co_await engine::WaitSeconds(kHideSeconds);
  if (engine::GameObject* object = target.Get()) object->SetActive(false);
}

CheckMakeItem& CheckMakeItem::AddTo(engine::GameObject& parent) {
  auto& check = parent.AddComponent<CheckMakeItem>();
  engine::GameObject& badge =
      TemplateParts::Picture(parent, "MakeItemAlert", "Badge_Make", 3, {90, 36}).GetGameObject();
  badge.GetTransform().SetLocalPosition({60, 40, 0});
  TemplateParts::Text(badge, "Value", "", 4, {}, {90, 30});
  badge.SetActive(false);
  check._MakeItemAlert = &badge;
  return check;
}

}  // namespace qv
