#pragma once

#include "engine/object/Component.h"

namespace qv {

// A map area that shields the own side: a Player-type unit in its trigger is in safe mode.
class SafeZone : public engine::Component {
 public:
  static constexpr char kGlyph = 'S';

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace qv
