#pragma once

#include <cstdint>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

namespace qv {

// A random crowd of townspeople wandering the lobby, each with a random hero picture.
class LobbyPeopleMgr : public MyClass {
 public:
  static constexpr float kMoveTime = 5.0f;

  std::int32_t _MaxPeopleCount = 0;
  std::vector<engine::Ref<engine::Transform>> _PosList;
  std::int32_t _HeroDataCount = 0;

  void Start() override;
};

}  // namespace qv
