#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace qv {

class Unit;

// On the body collider of every unit: tells trigger code which unit a touched collider is.
class BodyCollider : public engine::Component {
 public:
  engine::Ref<Unit> _Unit;

  void Awake() override;
  // The owning unit; none (with a debug line) for a collider outside any unit.
  Unit* GetUnitComponent() const;
  // The unit behind a touched collider: through its BodyCollider, else none.
  static Unit* Of(const engine::Component& collider);
};

}  // namespace qv
