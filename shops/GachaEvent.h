#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/AnimationEventReceiver.h"

namespace qv {

class ShakeCamera;

// The gacha machine's animation events: a camera shake, the characters' astonished faces and
// the lights (0 the normal light, 1 the bright one).
class GachaEvent : public engine::Component, public engine::AnimationEventReceiver {
 public:
  engine::Ref<ShakeCamera> _ShakeCAM;
  std::vector<engine::Ref<engine::GameObject>> _Light;

  void CamShake();
  void ChangeWowFace();
  // 2: the bright light; 1: the normal light; anything else changes nothing.
  void SetLight(int level);

  bool OnAnimationEvent(const engine::AnimationEvent& event) override;
};

}  // namespace qv
