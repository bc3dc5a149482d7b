#pragma once

#include <vector>

#include "battle/MyPetType.h"
#include "battle/Unit.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace qv {

// The companion that walks beside the own character and fetches the drops it sees; its steering
// is the PetAI on its child "AI".
class Pet : public Unit {
 public:
  MyPetType _PetType = MyPetType::ItemPet;
  // Drops seen and not yet gone, oldest first.
  std::vector<engine::Ref<engine::Transform>> _CheckList;

  // "Pet/RedGon_01", "Pet/BlueGon_01" and the pet's name label "UI/Char_Info_Pet".
  static void RegisterTemplates();
};

}  // namespace qv
