/*
 * Waits out a delay, then gives the object back to the pool that _Type names, or switches it off
 * if that pool does not have it as spawned.
 */
#include "core/AutoDespawn.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"

namespace qv {

void AutoDespawn::OnEnable() {
  // With _AutoRun off, nothing is timed until other code starts StartDespawn.
  if (_AutoRun) StartRoutine("StartDespawn", StartDespawn());
}

engine::Routine AutoDespawn::StartDespawn() {
  co_await engine::WaitSeconds(_DespawnTime);
  std::string_view poolName;
  switch (_Type) {
    case AutoDespawnType::Pool: poolName = kPoolName; break;
    case AutoDespawnType::UIPool: poolName = kUIPoolName; break;
    default: co_return;
  }
  engine::GameObject& self = _gameObject();
  // Looked up after the delay, so the pool only has to exist by then.
  engine::ObjectPool* pool = engine::ObjectPool::Find(poolName);
  if (pool == nullptr || !pool->IsSpawned(&self)) {
    // Outside the battle scene's pools: switched off, so it at least leaves the screen.
    engine::Log::Warning("AutoDespawn: " + self.Name() + " has no pool " + std::string(poolName) +
                         " to return to; switched off");
    self.SetActive(false);
    co_return;
  }
  pool->Despawn(&self);
}

}  // namespace qv
