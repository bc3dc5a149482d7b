/*
 * Splits an amount of money into a burst of pooled coins. SetCoinMaker draws how many there will
 * be, and MakeCoin works out the value of each, spawns them with short random pauses and finally
 * destroys the maker.
 */
#include "combat/CoinMaker.h"

#include <algorithm>

#include "battle/MainSceneMgr.h"
#include "combat/Coin.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"

namespace qv {

// The upper bound is excluded: 10 gives 3 to 9 coins, and 2 gives 0 or 1, so even a count of 2 can
// yield nothing.
std::int32_t CoinMaker::DrawCoinCount(std::int32_t CoinCount) {
  if (CoinCount <= 1) return 0;
  return engine::Random::Range(CoinCount / 3, CoinCount);
}

// 100 over 7 coins is 14 each, 98 in all. With 3 over 5 coins the minimum applies and 5 are paid.
std::int32_t CoinMaker::CoinValue(std::int32_t Coin, std::int32_t n) {
  return n > 0 ? std::max(Coin / n, 1) : 0;
}

void CoinMaker::SetCoinMaker(std::int32_t Coin, std::int32_t CoinCount) {
  StartRoutine("MakeCoin", MakeCoin({Coin, DrawCoinCount(CoinCount)}));
}

engine::Routine CoinMaker::MakeCoin(MyCoinData data) {
  const std::int32_t value = CoinValue(data._Coin, data._CoinCount);
  for (std::int32_t i = 0; i < data._CoinCount; ++i) {
    // Looked up again for each coin, because the battle may end during the pause between two
    // spawns.
    MainSceneMgr* director = MainSceneMgr::Singleton();
    engine::ObjectPool* pool = director ? director->_Pool.Get() : nullptr;
    if (!pool) {
      engine::Log::Warning("CoinMaker: no battle pool; the burst ends");
      break;
    }
    if (engine::GameObject* spawned = pool->Spawn(_CoinA, _transform().Position()))
      if (auto* coin = spawned->GetComponent<Coin>()) coin->SetGetCoin(value);
    co_await engine::WaitSeconds(engine::Random::Range(0.01f, 0.1f));
  }
  engine::Destroy(&_gameObject());
}

void CoinMaker::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("CoinMaker");
    root.AddComponent<CoinMaker>()._CoinA = std::string(Coin::kPath);
    return &root;
  });
}

}  // namespace qv
