/*
 * Registers the pet models and the pet's name label as templates, and assembles a pet on demand. A
 * pet is a root with the Pet component and a child "AI", whose sphere trigger is the sight that
 * feeds PetAI. The figures come from the "units" content, with fixed fallbacks, so a pet without
 * an entry there still gets working stats.
 */
#include "battle/Pet.h"

#include <memory>
#include <string_view>

#include "battle/BodyCollider.h"
#include "battle/PetAI.h"
#include "battle/UnitParts.h"
#include "battle/UnitPartsData.h"
#include "combat/AutoTargetPosition.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Widget.h"
#include "shops/CharData.h"

namespace qv {

namespace {

engine::GameObject* BuildPet(const char* name) {
  const auto& content = UnitPartsData::Content("units");
  const auto found = content.find(name);
  // The fallback serves both a missing entry and a missing key: without "sight" the radius is 4.
  auto number = [&](const char* key, float fallback) {
    return found != content.end() ? found->second.value(key, fallback) : fallback;
  };
  engine::GameObject& root = UnitParts::Build(name, UnitPartsData::Family("units", name), name);
  engine::GameObject& sight = engine::GameObject::Create("AI", &root);
  sight.SetLayer(UnitParts::kSightLayer);
  engine::SphereCollider& sphere = sight.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(number("sight", 4.0f));
  sphere.SetIsTrigger(true);
  sight.AddComponent<PetAI>();
  Pet& pet = root.AddComponent<Pet>();
  pet._Type = MyCharType::Pet;
  pet._CharData = std::make_shared<CharData>();
  pet._CharData->_PassiveData._MoveSpeed = number("moveSpeed", 4.0f);
  // The cast drops fractions, so 99.9 becomes 99. The pet starts at full health because _HP is
  // copied from this maximum.
  pet._CharData->_PassiveData._MaxHP = static_cast<int>(number("hp", 100.0f));
  pet._CharData->_HP = pet._CharData->_PassiveData._MaxHP;
  return &root;
}

}  // namespace

void Pet::RegisterTemplates() {
  engine::Resources::Register("Pet/RedGon_01", [] { return BuildPet("RedGon_01"); });
  engine::Resources::Register("Pet/BlueGon_01", [] { return BuildPet("BlueGon_01"); });
  engine::Resources::Register("UI/Char_Info_Pet", [] {
    engine::GameObject& root = engine::GameObject::Create("Char_Info_Pet");
    root.AddComponent<AutoTargetPosition>();
    engine::GameObject& name = engine::GameObject::Create("Name", &root);
    TemplateParts::Text(name, "Label", "", 20, {0, 40}, {160, 24});
    return &root;
  });
}

}  // namespace qv
