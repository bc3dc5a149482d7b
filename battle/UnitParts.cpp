/*
 * Sets which battle layers ignore each other and assembles the object tree that units are built
 * on. Build's child names and shader have to agree with Unit, which finds "Collider", "Hit",
 * "Body", "EffectPos/Pos", "HpUIPos" and "Char" by name and tints only certain shaders. A changed
 * name here leaves that part of Unit without effect.
 */
#include "battle/UnitParts.h"

#include "battle/BodyCollider.h"
#include "combat/AutoAngle.h"
#include "combat/Hit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {

void UnitParts::SetBattleLayers() {
  engine::Physics::IgnoreLayerCollision(kSightLayer, kSightLayer);
  engine::Physics::IgnoreLayerCollision(kSightLayer, kHitLayer);
  engine::Physics::IgnoreLayerCollision(kHitLayer, kHitLayer);
  // The list includes the bullet layer itself, so bullets also pass through one another.
  for (int layer : {kBulletLayer, kSightLayer, kHitLayer, kBulletSensorLayer})
    engine::Physics::IgnoreLayerCollision(kBulletLayer, layer);
  engine::Physics::IgnoreLayerCollision(kBulletSensorLayer, kBulletSensorLayer);
  engine::Physics::IgnoreLayerCollision(kBulletSensorLayer, kHitLayer);
  // Covers all 32 layers, the edge layer included, and leaves bullets as the single exception.
  for (int layer = 0; layer < 32; ++layer)
    if (layer != kBulletLayer) engine::Physics::IgnoreLayerCollision(kEdgeLayer, layer);
}

engine::GameObject& UnitParts::Build(std::string name, const UnitPartsData& data, std::string spriteName) {
  engine::GameObject& root = engine::GameObject::Create(std::move(name));
  engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  body.SetMass(data._Mass);
  root.AddComponent<engine::MapSymbol>(data._Glyph, engine::MapSymbol::Kind::Unit, data._Priority);

  engine::GameObject& collider = engine::GameObject::Create("Collider", &root);
  collider.SetTag(kCharacterTag);
  collider.AddComponent<engine::SphereCollider>().SetRadius(data._Radius);
  collider.AddComponent<BodyCollider>();
  // Being a child of the collider, the hit box follows the roll that Unit::LateUpdate gives it and
  // so changes sides with the sprite.
  engine::GameObject& hit = engine::GameObject::Create("Hit", &collider);
  engine::SphereCollider& hitSphere = hit.AddComponent<engine::SphereCollider>();
  hitSphere.SetRadius(data._HitRadius);
  // A trigger reports overlaps without pushing the bodies it touches.
  hitSphere.SetIsTrigger(true);
  hit.GetTransform().SetLocalPosition(data._HitCenter);
  hit.AddComponent<Hit>();
  hit.SetLayer(kHitLayer);
  // Seen on the map only while the hit box is open.
  hit.AddComponent<engine::MapSymbol>(kHitGlyph, engine::MapSymbol::Kind::Other, data._Priority - 1);
  hit.SetActive(false);

  engine::GameObject& bodyRig = engine::GameObject::Create("Body", &root);
  bodyRig.AddComponent<AutoAngle>();
  engine::GameObject& sprite = engine::GameObject::Create("Char", &bodyRig);
  engine::SpriteRenderer& renderer = sprite.AddComponent<engine::SpriteRenderer>();
  renderer.SetSprite(std::move(spriteName));
  engine::Material material("Char", kCharShader);
  // Black is the neutral value of the added colour; the flashes in Unit return to it.
  material.SetColor("_AddColor", engine::Color::Black());
  renderer.SetMaterial(material);

  engine::GameObject& effect = engine::GameObject::Create("EffectPos", &root);
  engine::GameObject::Create("Pos", &effect).GetTransform().SetLocalPosition(data._EffectPos);
  engine::GameObject::Create("HpUIPos", &root).GetTransform().SetLocalPosition(data._HpUIPos);
  return root;
}

}  // namespace qv
