/*
 * Shows or hides a badge on a button according to the worn items' buff state. AddTo builds the
 * badge hidden and hands it to the component, and the first check sets it shortly after Start.
 * Later callers can reach CheckBuffDone through Singleton, which Awake sets and OnDestroy clears.
 */
#include "combat/CheckEquipmentBuff.h"

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/Transform.h"
#include "engine/scene/StaticReset.h"
#include "engine/ui/Sprite.h"

namespace qv {

namespace {
const bool kResetRegistered = engine::StaticReset::Register([] { CheckEquipmentBuff::Singleton.Reset(); });
constexpr int kBadgeDepth = 6;
}  // namespace

void CheckEquipmentBuff::Awake() {
  (void)kResetRegistered;
  Singleton = this;
}

void CheckEquipmentBuff::OnDestroy() {
  // If another instance has woken since, Singleton already points to it and must stay.
  if (Singleton.Get() == this) Singleton.Reset();
}

void CheckEquipmentBuff::Start() { StartRoutine(FirstCheck()); }

engine::Routine CheckEquipmentBuff::FirstCheck() {
  co_await engine::WaitSeconds(kFirstCheckSeconds);
  CheckBuffDone();
}

void CheckEquipmentBuff::CheckBuffDone() {
  // The badge shows the opposite of the state: true hides it, false shows it.
  if (engine::GameObject* badge = _AlertObj.Get()) badge->SetActive(!MyUtil::GetEquipItemBuffState());
}

CheckEquipmentBuff& CheckEquipmentBuff::AddTo(engine::GameObject& button) {
  auto& check = button.AddComponent<CheckEquipmentBuff>();
  engine::GameObject& badge =
      TemplateParts::Picture(button, "BuffAlert", "Badge_Red", kBadgeDepth, {28, 28}).GetGameObject();
  badge.GetTransform().SetLocalPosition({60, 24, 0});
  TemplateParts::Text(badge, "Mark", "!", kBadgeDepth + 1, {}, {28, 28});
  badge.SetActive(false);
  check._AlertObj = &badge;
  return check;
}

}  // namespace qv
