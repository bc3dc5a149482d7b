#pragma once

#include "battle/MyPetType.h"
#include "battle/Unit.h"

namespace qv {

// The pet that runs beside the own character (its _Target) and collects pickups.
class Pet : public Unit {
 public:
  static constexpr float kFollowDistance = 1.5f;

  MyPetType _PetType = MyPetType::ItemPet;

  void Update() override;

  // "Pet/RedGon_01", "Pet/BlueGon_01" and the pet's name label "UI/Char_Info_Pet".
  static void RegisterTemplates();
};

}  // namespace qv
