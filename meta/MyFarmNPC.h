#pragma once

#include "core/MyClass.h"

namespace qv {

// The farmer's talk trigger: a unit in reach makes the farmer the talk button's target.
class MyFarmNPC : public MyClass {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace qv
