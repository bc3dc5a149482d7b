#pragma once

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The lobby's pet display: the red package pet, or the free blue pet with its stamina gauge,
// as a still picture under the anchor "pet_1".
class PetMgr : public MyClass {
 public:
  static constexpr const char* kAnchor = "pet_1";

  static inline engine::Ref<PetMgr> Singleton;
  engine::Ref<engine::GameObject> _FreePetStamina;

  void Awake() override { Singleton = this; }
  void Start() override { MakePet(); }
  void OnDestroy() override;
  void MakePet();
  void ClearPet();
  // The notice that the free pet's runs are spent; nothing in the game starts it.
  engine::Routine ShowEndFreePetInfo();
};

}  // namespace qv
