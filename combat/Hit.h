#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace qv {

class Unit;

// The melee hit box of a unit: a trigger under its "Collider" that, while open, strikes each
// enemy body it touches once per swing.
class Hit : public MyClass {
 public:
  engine::Ref<Unit> _MyUnit;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace qv
