#include "battle/Pet.h"

#include <string_view>

#include "battle/UnitParts.h"
#include "battle/UnitPartsData.h"
#include "combat/AutoTargetPosition.h"
#include "core/TemplateParts.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/ui/Widget.h"

namespace qv {

namespace {

engine::GameObject* BuildPet(const char* name, const char* family) {
  engine::GameObject& root = UnitParts::Build(name, UnitPartsData::Family("units", family), name);
  Pet& pet = root.AddComponent<Pet>();
  pet._Type = MyCharType::Pet;
  return &root;
}

}  // namespace

void Pet::Update() {
  Unit* owner = _Target.Get();
  if (!owner || _IsDie) {
    SetGo(false);
    return;
  }
  const engine::Vector3 toOwner = owner->GetTransform().Position() - _transform().Position();
  const bool far = engine::Vector3{toOwner.x, 0.0f, toOwner.z}.Magnitude() > kFollowDistance;
  SetGo(far);
  if (far) SetRotate(engine::Quaternion::LookRotation({toOwner.x, 0.0f, toOwner.z}, engine::Vector3::Up()));
}

void Pet::RegisterTemplates() {
  engine::Resources::Register("Pet/RedGon_01", [] { return BuildPet("RedGon_01", "RedGon_01"); });
  engine::Resources::Register("Pet/BlueGon_01", [] { return BuildPet("BlueGon_01", "BlueGon_01"); });
  engine::Resources::Register("UI/Char_Info_Pet", [] {
    engine::GameObject& root = engine::GameObject::Create("Char_Info_Pet");
    root.AddComponent<AutoTargetPosition>();
    engine::GameObject& name = engine::GameObject::Create("Name", &root);
    TemplateParts::Text(name, "Label", "", 20, {0, 40}, {160, 24});
    return &root;
  });
}

}  // namespace qv
