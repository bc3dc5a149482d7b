/*
 * Polls the player's achievement list every half second and turns the button's alert on when
 * something can be claimed. Start launches the Watch routine, which calls CheckAlert and then
 * sleeps; AddTo builds the parts that CheckAlert switches.
 */
#include "meta/AchievementIcon.h"

#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenRotation.h"
#include "meta/AchievementSlot.h"
#include "meta/MyAchievementData.h"

namespace qv {

namespace {
constexpr int kMarkDepth = 40;
}  // namespace

void AchievementIcon::Start() { StartRoutine("Watch", Watch()); }

engine::Routine AchievementIcon::Watch() {
  while (true) {
    CheckAlert();
    co_await engine::WaitSeconds(kWatchSeconds);
  }
}

void AchievementIcon::CheckAlert() {
  if (engine::TweenRotation* swing = _Ani.Get()) swing->SetEnabled(false);
  // A swing stopped midway would leave the button tilted, so the angle is set back to zero.
  GetTransform().SetLocalEulerAngles({0, 0, 0});
  if (engine::GameObject* mark = _Alert.Get()) mark->SetActive(false);
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  for (const auto& entry : owner->_QVUserData._AchievementList) {
    // One claimable entry is enough, so the search ends at the first; null entries are passed
    // over.
    if (!entry || !AchievementSlot::Claimable(*entry)) continue;
    if (engine::TweenRotation* swing = _Ani.Get()) swing->SetEnabled(true);
    if (engine::GameObject* mark = _Alert.Get()) mark->SetActive(true);
    if (engine::GameObject* effect = _AlertEffect.Get()) effect->SetActive(true);
    return;
  }
}

AchievementIcon& AchievementIcon::AddTo(engine::GameObject& button) {
  auto& icon = button.AddComponent<AchievementIcon>();
  icon._Ani = &TemplateParts::Swing(button);
  engine::GameObject& mark =
      TemplateParts::Picture(button, "Alert", "Badge_Red", kMarkDepth, {24, 24}).GetGameObject();
  mark.GetTransform().SetLocalPosition({80, 24, 0});
  TemplateParts::Text(mark, "Mark", "!", kMarkDepth + 1, {}, {24, 24});
  // Hidden until a check finds a claim. The "!" is a child of the mark, so it hides and shows with
  // it.
  mark.SetActive(false);
  icon._Alert = &mark;
  icon._AlertEffect = &TemplateParts::AlertEffect(button, kMarkDepth - 1);
  return icon;
}

}  // namespace qv
