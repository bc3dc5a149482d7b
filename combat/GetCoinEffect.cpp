#include "combat/GetCoinEffect.h"

#include <string>

#include "core/AutoDespawn.h"
#include "engine/object/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"

namespace qv {

void GetCoinEffect::SetGetCoinEffect(std::int32_t GetCoin) {
  if (engine::Label* label = _Label.Get()) label->SetText("+ " + engine::Format::N0(GetCoin));
  // On the text itself: it ends when the text goes back to the pool, and a reuse starts anew.
  RestartRoutine("Despawn", DespawnLater());
}

engine::Routine GetCoinEffect::DespawnLater() {
  co_await engine::WaitSeconds(kShowSeconds);
  Despawn();
}

void GetCoinEffect::Despawn() {
  engine::ObjectPool* pool = engine::ObjectPool::Find(AutoDespawn::kUIPoolName);
  engine::ObjectPool::DespawnOrDestroy(pool, _gameObject());
}

}  // namespace qv
