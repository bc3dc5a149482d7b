#pragma once

#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/random/RandomGenerator.h"
#include "engine/routine/Routine.h"
#include "engine/ui/TweenPosition.h"

namespace engine {
class Transform;
struct Vector3;
}  // namespace engine

namespace qv {

// Walks a lobby character from waypoint to waypoint with a tween of its own, turned toward
// where it goes, with a random rest between walks.
class LobbyCharAutoMove : public MyClass {
 public:
  std::vector<engine::Ref<engine::Transform>> _PosList;
  float _MoveTime = 0.0f;

  void SetPosListWithMoveTime(std::vector<engine::Ref<engine::Transform>> PosList, float MoveTime);
  void Start() override;
  // The walking tween, once the first walk began.
  engine::TweenPosition* Tween() const { return tween_.Get(); }
  // Local scale x: 1 facing left (the next point lies left), -1 facing right.
  static float FacingX(float fromX, float toX) { return fromX > toX ? 1.0f : -1.0f; }
  // The town's own draws (walks, rests, the crowd): the looks of the town never shift the
  // game's draws.
  static engine::RandomGenerator& TownRandom();

 private:
  engine::Routine Wander();
  engine::Ref<engine::TweenPosition> tween_;
};

}  // namespace qv
