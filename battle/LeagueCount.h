#pragma once

#include "core/MyClass.h"
#include "engine/routine/Routine.h"

namespace qv {

// The league's start count over the arena: 3, 2, 1, then the call to fight, then it goes.
class LeagueCount : public MyClass {
 public:
  static constexpr const char* kPath = "UI/League/LeagueCount";

  void Start() override;

  static void RegisterTemplates();

 private:
  engine::Routine Count();
};

}  // namespace qv
