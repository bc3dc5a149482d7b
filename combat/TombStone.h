#pragma once

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class SphereCollider;
}  // namespace engine

namespace qv {

// A marker on a fallen character's spot: blocks for a second, then its icon and collider go.
class TombStone : public MyClass {
 public:
  static constexpr const char* kPath = "Effect/TombStone_01";
  static constexpr float kStandSeconds = 1.0f;

  engine::Ref<engine::GameObject> Icon;
  engine::Ref<engine::SphereCollider> SC;

  void Start() override;

  static void RegisterTemplates();

 private:
  engine::Routine Fade();
};

}  // namespace qv
