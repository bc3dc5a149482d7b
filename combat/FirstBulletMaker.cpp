/*
 * Fires the opening burst of a battle. Awake collects the spawn points from the children, Start
 * decides whether this battle gets a burst, and MakeBullet puts one bullet on each randomly drawn
 * point. The emitter destroys itself once the burst is through; if Start declines or there is no
 * pool, it stays.
 */
#include "combat/FirstBulletMaker.h"

#include <numeric>
#include <string>
#include <utility>

#include "battle/MainSceneMgr.h"
#include "battle/MapBuilder.h"
#include "combat/Bullet.h"
#include "combat/BulletMaker.h"
#include "core/CustomData.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "stages/StageData.h"

namespace qv {

void FirstBulletMaker::Awake() {
  _MakePosition.clear();
  for (engine::Transform* child : _transform().Children()) _MakePosition.emplace_back(child);
}

void FirstBulletMaker::Start() {
  if (_StartCount <= 0 || CustomData::_NoBullet) return;
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director) return;
  // A League stage skips the stage-time test below, so there the burst depends only on the count
  // and the _NoBullet switch.
  const bool league = MainSceneMgr::_StageData && MainSceneMgr::_StageData->_StageMode == StageMode::League;
  if (!league && BulletMaker::NoStageTime(director->_BulletTime)) return;
  MakeBullet(_StartCount);
}

// With 5 points and a Count of 2, the list starts as 0 1 2 3 4; a first pick of 3 makes it 3 1 2 0
// 4, a second pick of 3 makes it 3 0 2 1 4, and the result is 3, 0. A Count of zero or less gives
// an empty list.
std::vector<int> FirstBulletMaker::GetRandomPosition(int Count) const {
  std::vector<int> indices(_MakePosition.size());
  std::iota(indices.begin(), indices.end(), 0);
  const int take = std::min(Count, static_cast<int>(indices.size()));
  if (take <= 0) return {};
  // A partial shuffle: each point once, no redrawing.
  for (int i = 0; i < take; ++i) {
    const int pick = engine::Random::Range(i, static_cast<int>(indices.size()));
    std::swap(indices[static_cast<std::size_t>(i)], indices[static_cast<std::size_t>(pick)]);
  }
  indices.resize(static_cast<std::size_t>(take));
  return indices;
}

void FirstBulletMaker::MakeBullet(int Count) {
  if (Count > static_cast<int>(_MakePosition.size()))
    engine::Log::Warning("FirstBulletMaker " + _gameObject().Name() + ": " + std::to_string(Count) +
                         " bullets asked of " + std::to_string(_MakePosition.size()) +
                         " points; one per point");
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::ObjectPool* pool = director ? director->_Pool.Get() : nullptr;
  if (!pool) {
    engine::Log::Error("FirstBulletMaker " + _gameObject().Name() + ": no battle pool to fire from");
    return;
  }
  MapBuilder::WakeEdges();
  for (int index : GetRandomPosition(Count)) {
    engine::Transform* point = _MakePosition[static_cast<std::size_t>(index)].Get();
    if (!point) continue;
    engine::GameObject* made = pool->Spawn(_BullatA, point->Position());
    Bullet* bullet = made ? made->GetComponent<Bullet>() : nullptr;
    // Each point uses the same template, so the first failure ends the burst with one log line
    // instead of one per point. The emitter is still destroyed.
    if (!bullet) {
      engine::Log::Error("FirstBulletMaker " + _gameObject().Name() + ": " + _BullatA + " is not a bullet");
      if (made) pool->Despawn(made);
      break;
    }
    bullet->_Damage = director->_BulletDamage;
    bullet->_HoldsHomingPlace = false;
    bullet->SetBulletSpeed(engine::Random::Range(1.5f, 3.0f));
    made->GetTransform().SetEulerAngles({0.0f, static_cast<float>(engine::Random::Range(0, 360)), 0.0f});
  }
  engine::Destroy(&_gameObject());
}

}  // namespace qv
