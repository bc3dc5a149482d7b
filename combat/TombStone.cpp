/*
 * Builds the grave marker template and runs its short life. Start looks up the collider that the
 * template puts on the same object, and Fade later switches it off together with the icon. Removal
 * of the whole object is left to the AutoDestroy component.
 */
#include "combat/TombStone.h"

#include "core/AutoDestroy.h"
#include "engine/object/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {

void TombStone::Start() {
  SC = GetComponent<engine::SphereCollider>();
  StartRoutine("Fade", Fade());
}

engine::Routine TombStone::Fade() {
  co_await engine::WaitSeconds(kStandSeconds);
  if (SC) SC->SetEnabled(false);
  if (Icon) Icon->SetActive(false);
}

void TombStone::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = engine::GameObject::Create("TombStone_01");
    root.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    engine::GameObject& icon = engine::GameObject::Create("Icon", &root);
    icon.AddComponent<engine::SpriteRenderer>().SetSprite("TombStone_01");
    icon.AddComponent<engine::MapSymbol>('+', engine::MapSymbol::Kind::Other, 1);
    TombStone& stone = root.AddComponent<TombStone>();
    stone.Icon = &icon;
    // The marker has done its work once the icon is gone.
    root.AddComponent<AutoDestroy>().DestroyTime = 3.0f;
    return &root;
  });
}

}  // namespace qv
