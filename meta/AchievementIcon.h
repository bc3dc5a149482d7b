#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class TweenRotation;
}  // namespace engine

namespace qv {

// The lobby's achievement button: it swings and shows its mark while any level can be claimed.
class AchievementIcon : public engine::Component {
 public:
  static constexpr float kWatchSeconds = 0.5f;

  engine::Ref<engine::TweenRotation> _Ani;
  engine::Ref<engine::GameObject> _Alert;
  engine::Ref<engine::GameObject> _AlertEffect;

  void Start() override;
  // Off, then on at the first entry that is not done and has reached its goal.
  void CheckAlert();

  // Swing, mark and effect on the button object.
  static AchievementIcon& AddTo(engine::GameObject& button);

 private:
  engine::Routine Watch();
};

}  // namespace qv
