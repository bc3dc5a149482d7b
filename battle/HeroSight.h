#pragma once

#include <cstdint>
#include <string>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace qv {

class Hero;

// A hero's greeting trigger: the own character coming near is greeted once; at the leader during
// the hand-over it completes the delivery.
class HeroSight : public MyClass {
 public:
  engine::Ref<Hero> _MyUnit;
  engine::Ref<engine::Transform> _Parent;
  std::int32_t _TalkDbCount = 0;
  std::int32_t _DoneTalkDbCount = 0;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // "TalkDB/" + TalkCode + a number from 1 to Count (1 when Count is 0).
  static std::string GetRandomTalkCode(const std::string& TalkCode, std::int32_t Count);
};

}  // namespace qv
