#pragma once

#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"

namespace engine {

// Moves its object along with a target (a camera rig such as "PlayerCam"; the camera itself may
// sit on a child with its own offset and tilt). Following, moving to a point over a duration and
// jumping are exclusive: each stops the others.
class FollowCamera final : public Component {
 public:
  Transform* Target() const { return target_.Get(); }
  // Sets the target without moving or changing whether it follows.
  void SetTarget(Transform* target) { target_ = target; }
  // Jumps onto the target and follows it from now on.
  void Follow(Transform& target);
  // Follows the current target again (from where the rig is, in one step).
  void StartFollow();
  void StopFollow();
  bool IsFollowing() const { return following_; }

  // Where the rig sits relative to the target while following.
  Vector3 Offset() const { return offset_; }
  void SetOffset(Vector3 offset) { offset_ = offset; }

  // Stops following and places the rig at once.
  void JumpTo(Vector3 worldPoint);
  // Stops following and moves the rig there in a straight line over seconds of game time
  // (at once when seconds <= 0).
  void MoveTo(Vector3 worldPoint, float seconds);
  bool IsMoving() const { return moving_; }

  void LateUpdate() override;

 private:
  Ref<Transform> target_;
  Vector3 offset_;
  bool following_ = false;
  bool moving_ = false;
  Vector3 moveFrom_;
  Vector3 moveTo_;
  float moveDuration_ = 0.0f;
  float moveElapsed_ = 0.0f;
};

}  // namespace engine
