#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace qv {

class Unit;

// Sits on a unit's body collider and tells trigger code which unit a touched collider belongs
// to.
class BodyCollider : public MyClass {
 public:
  engine::Ref<Unit> _Unit;

  void Awake() override;
  // The owning unit; null (with a log line) when there is none. A unit added after this
  // component woke (a body built by hand) is found on the first request.
  Unit* GetUnitComponent();
  // The unit behind a touched collider: through its BodyCollider, else none.
  static Unit* Of(const engine::Component& collider);
};

}  // namespace qv
