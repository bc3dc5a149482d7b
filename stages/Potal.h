#pragma once

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
}  // namespace engine

namespace qv {

// A map portal ("A" or "B"). The own character entering the open exit after the map clear
// takes it to the next map; leaving the start early, or 7 s after the map opens, closes the doors.
class Potal : public engine::Component {
 public:
  static constexpr float kCloseSeconds = 7.0f;
  static constexpr char kOpenGlyph = 'O';

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  // True when the collider is the own character's body.
  static bool IsMyChar(engine::Collider& other);
  engine::Routine CloseDoor();
};

}  // namespace qv
