#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

class Pet;

// A pet's steering and sight: fetches the drops in the order it saw them at double speed, else
// follows the own character and waits beside it.
class PetAI : public MyClass {
 public:
  static constexpr float kTick = 0.1f;
  static constexpr float kWaitDistance = 2.5f;
  static constexpr float kSpeedShare = 0.95f;

  engine::Ref<Pet> _Pet;
  float _SaveSpeed = 0.0f;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  // Faces the point; false when standing on it.
  bool LookAt(engine::Vector3 point);
  engine::Routine Loop();
};

}  // namespace qv
