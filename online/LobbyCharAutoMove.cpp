/*
 * Keeps a character walking between waypoints for as long as its tween lives. The owner hands over
 * the waypoints and base time, Start launches the Wander routine, and Wander sets up one reusable
 * tween, then loops over drawing a target, playing the walk and waiting. Random draws come from a
 * single generator shared with the crowd code.
 */
#include "online/LobbyCharAutoMove.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/TweenPosition.h"

namespace qv {

namespace {

// A waypoint drawn uniformly; the origin when the list holds none alive.
engine::Vector3 DrawPoint(const std::vector<engine::Ref<engine::Transform>>& points) {
  if (points.empty()) return {};
  // The upper bound is exclusive, so the index stays within 0 to size - 1.
  const engine::Transform* point = points[static_cast<std::size_t>(LobbyCharAutoMove::TownRandom().Range(
                                              0, static_cast<int>(points.size())))]
                                       .Get();
  return point != nullptr ? point->LocalPosition() : engine::Vector3{};
}

}  // namespace

// Created on the first call and shared by the whole process, so an added or removed draw shifts
// the ones that follow it. The lobby scene reseeds it when it builds.
engine::RandomGenerator& LobbyCharAutoMove::TownRandom() {
  static engine::RandomGenerator town;
  return town;
}

// Has to be called before Start runs, because Start gives up for good on an empty list.
void LobbyCharAutoMove::SetPosListWithMoveTime(std::vector<engine::Ref<engine::Transform>> PosList,
                                               float MoveTime) {
  _PosList = std::move(PosList);
  _MoveTime = MoveTime;
}

void LobbyCharAutoMove::Start() {
  if (_PosList.empty()) {
    engine::Log::Warning("LobbyCharAutoMove: " + _gameObject().Name() + " has no waypoints and stands still");
    return;
  }
  StartRoutine("Wander", Wander());
}

engine::Routine LobbyCharAutoMove::Wander() {
  auto& tween = _gameObject().AddComponent<engine::TweenPosition>();
  tween.style = engine::Tweener::Style::Once;
  // Walks and rests both keep game time.
  tween.ignoreTimeScale = false;
  tween_ = &tween;
  engine::Vector3 from = DrawPoint(_PosList);
  while (true) {
    engine::TweenPosition* walk = tween_.Get();
    // The tween may be destroyed during the wait, so it is looked up again each round and the
    // routine ends without it.
    if (walk == nullptr) co_return;
    walk->from = from;
    engine::Vector3 to = DrawPoint(_PosList);
    to.x += LobbyCharAutoMove::TownRandom().Range(-0.5f, 0.5f);
    to.y += LobbyCharAutoMove::TownRandom().Range(-0.5f, 0.5f);
    walk->to = to;
    _transform().SetLocalScale({FacingX(from.x, to.x), 1, 1});
    // A base time of 5 gives walks of 6 to 11 seconds.
    const float duration = LobbyCharAutoMove::TownRandom().Range(_MoveTime, 2.0f * _MoveTime) + 1.0f;
    walk->duration = duration;
    walk->ResetToBeginning();
    walk->PlayForward();
    // Keeps the random offset, so the next walk starts exactly where this one ended.
    from = to;
    // Waiting at least the walk's duration lets it finish; the rest on top is 0 to 5 seconds.
    co_await engine::WaitSeconds(LobbyCharAutoMove::TownRandom().Range(duration, duration + 5.0f));
  }
}

}  // namespace qv
