#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "battle/JumpMoveItem.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace qv {

class CharData;
class Unit;

// One coin of a burst: hops away from the body, lies there, blinks and goes back to the battle
// pool unless the own character or the item pet takes it first.
class Coin : public JumpMoveItem {
 public:
  static constexpr std::string_view kPath = "Item/Coin";
  static constexpr std::string_view kEffectPath = "UI/MainScene/GetCoinEffect";
  static constexpr int kBlinks = 10;
  static constexpr float kBlinkSeconds = 0.05f;
  // Where a coin waits while it is out of play.
  static constexpr float kDespawnHeight = -100.0f;

  // Upper bound of the seconds before the blinking starts.
  float _HideCount = 10.0f;
  engine::Ref<engine::Transform> _CoinObj;
  // The floating "+ n" text spawned on a pickup.
  std::string _GetCoinEffect;
  std::int32_t _GetCoin = 0;
  bool _isDespawn = false;

  // A coin taken from the pool: in play with this value, its blinking started.
  void SetGetCoin(std::int32_t coin);
  // The value with the character's coin bonus.
  static std::int32_t ApplyIncCoinPassive(const CharData& chardata, std::int32_t GetCoin);
  // Out of play and back to the pool; a second call does nothing.
  void Despawn();

  void OnTriggerStay(engine::Collider& other) override;

  static void RegisterTemplates();

 private:
  engine::Routine HideCoin();
  bool Collects(const Unit& unit) const;
  void Collect(Unit& unit);
};

}  // namespace qv
