#pragma once

#include <cstdint>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The "+ n" text over whoever took a coin; back to the label pool a second later.
class GetCoinEffect : public MyClass {
 public:
  static constexpr float kShowSeconds = 1.0f;

  engine::Ref<engine::Label> _Label;

  void SetGetCoinEffect(std::int32_t GetCoin);

 private:
  engine::Routine DespawnLater();
  void Despawn();
};

}  // namespace qv
