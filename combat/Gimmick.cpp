#include "combat/Gimmick.h"

#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/MapData.h"
#include "engine/object/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"

namespace qv {

namespace {

constexpr float kEdge = 1.5f;  // kept off the walls

engine::GameObject* BuildGimmick(std::string name, char glyph, float radius) {
  engine::GameObject& root = engine::GameObject::Create(std::move(name));
  root.AddComponent<engine::MapSymbol>(glyph, engine::MapSymbol::Kind::Other);
  engine::SphereCollider& trigger = root.AddComponent<engine::SphereCollider>();
  trigger.SetRadius(radius);
  trigger.SetIsTrigger(true);
  root.AddComponent<Gimmick>();
  return &root;
}

}  // namespace

void Gimmick::OnEnable() { MainSceneMgr::MyDestroyObject.Add(this, &Gimmick::Remove); }

void Gimmick::OnDisable() { MainSceneMgr::MyDestroyObject.Remove(this, &Gimmick::Remove); }

void Gimmick::Remove() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (director && director->_Pool && director->_Pool->IsSpawned(&_gameObject())) {
    director->_Pool->Despawn(&_gameObject());
  } else {
    engine::Destroy(&_gameObject());
  }
}

void Gimmick::SetRandomPos() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::GameObject* map = director ? director->_Map.Get() : nullptr;
  if (!map) return;
  std::string name = map->Name();
  if (const auto clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
  const MapData* layout = MapData::Content(name);
  if (!layout) return;
  const float halfX = layout->_Size.x / 2.0f - kEdge;
  const float halfZ = layout->_Size.y / 2.0f - kEdge;
  const engine::Vector3 origin = map->GetTransform().Position();
  _transform().SetPosition({origin.x + engine::Random::Range(-halfX, halfX), 0.0f,
                            origin.z + engine::Random::Range(-halfZ, halfZ)});
}

void Gimmick::RegisterTemplates() {
  for (int i = 1; i <= 3; ++i) {
    const std::string name = "Gashi_0" + std::to_string(i);
    engine::Resources::Register("Gimmick/" + name, [name] { return BuildGimmick(name, '^', 0.6f); });
  }
  engine::Resources::Register("Gimmick/LineMonster_01",
                              [] { return BuildGimmick("LineMonster_01", '~', 0.5f); });
}

}  // namespace qv
