#pragma once

#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// A frame-by-frame picture: one child object per frame, each shown for _DelayTime in turn.
class SpriteAni : public MyClass {
 public:
  std::vector<engine::Ref<engine::GameObject>> _SpriteList;
  float _DelayTime = 0.1f;

  void OnEnable() override { StartRoutine("AniStart", AniStart()); }
  void HideAllSprite();

 private:
  engine::Routine AniStart();
};

}  // namespace qv
