/*
 * LateUpdate places the rig from two flags: a timed move comes first, otherwise the target's
 * position plus the offset is taken without smoothing. Starting one mode clears the other's flag,
 * so after a finished move the rig stays put until following is started again.
 */
#include "engine/render/FollowCamera.h"

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

void FollowCamera::Follow(Transform& target) {
  target_ = &target;
  moving_ = false;
  following_ = true;
  GetTransform().SetPosition(target.Position() + offset_);
}

void FollowCamera::StartFollow() {
  moving_ = false;
  following_ = true;
}

void FollowCamera::StopFollow() { following_ = false; }

void FollowCamera::JumpTo(Vector3 worldPoint) {
  following_ = false;
  moving_ = false;
  GetTransform().SetPosition(worldPoint);
}

void FollowCamera::MoveTo(Vector3 worldPoint, float seconds) {
  following_ = false;
  if (seconds <= 0.0f) {
    moving_ = false;
    GetTransform().SetPosition(worldPoint);
    return;
  }
  moving_ = true;
  moveFrom_ = GetTransform().Position();
  moveTo_ = worldPoint;
  moveDuration_ = seconds;
  moveElapsed_ = 0.0f;
}

void FollowCamera::LateUpdate() {
  if (moving_) {
    moveElapsed_ += Time::deltaTime;
    // MoveTo sets moving_ only after ruling out durations of zero or less, so this division holds;
    // 0.5 s into a 2 s move gives t = 0.25.
    float t = moveElapsed_ / moveDuration_;
    if (t >= 1.0f) {
      moving_ = false;
      GetTransform().SetPosition(moveTo_);
    } else {
      GetTransform().SetPosition(Vector3::Lerp(moveFrom_, moveTo_, t));
    }
    return;
  }
  if (!following_) return;
  if (Transform* target = target_.Get()) GetTransform().SetPosition(target->Position() + offset_);
}

}  // namespace engine
