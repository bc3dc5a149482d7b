#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

namespace detail {
enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, Until, Ready };

// Kept for reuse once swept: RoutineScheduler::Recycled resets what Start does not set.
struct RoutineTask {
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  std::string name;
  std::coroutine_handle<RoutinePromise> top;
  std::coroutine_handle<> current;  // innermost suspended body
  WaitKind wait = WaitKind::None;
  std::int64_t waitFrame = 0;  // frame of the suspension (end of frame: the frame to resume in)
  double due = 0.0;
  const std::function<bool()>* predicate = nullptr;
  const void* readyObject = nullptr;
  bool (*readyCheck)(const void*) = nullptr;
  bool running = false;
  bool done = false;
  bool finished = false;  // done or stopped; never resumes again
  bool freed = false;     // coroutine frames destroyed
  std::shared_ptr<RoutineStatus> status;
  // The owner's other unfinished routines, in start order.
  RoutineTask* ownerPrev = nullptr;
  RoutineTask* ownerNext = nullptr;
};
}  // namespace detail

// Runs the routines of one engine. Components use it through StartRoutine and friends.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Component& owner, std::string name, Routine routine);
  void Stop(Component& owner, std::string_view name);
  void Stop(const RoutineHandle& handle);
  void StopAll(Component& owner);
  bool IsRunning(const Component& owner, std::string_view name) const;
  int RunningCount() const;

  // Frame clock, set by the engine.
  void SetClock(std::int64_t frame, double time, double realtime) {
    frame_ = frame;
    time_ = time;
    realtime_ = realtime;
  }
  // Resumes routines waiting for the next frame, a due time or a condition.
  void RunFramePhase();
  void RunEndOfFramePhase();
  // Drops finished routines.
  void Sweep();
  // Destroys every routine (engine teardown).
  void Clear();

  // Called by the awaiters.
  void Suspend(detail::RoutineTask* task, std::coroutine_handle<> at, detail::WaitKind kind);
  double Time() const { return time_; }
  double Realtime() const { return realtime_; }

 private:
  void Resume(detail::RoutineTask* task);
  void Finish(detail::RoutineTask* task);
  bool IsDue(const detail::RoutineTask& task) const;
  std::unique_ptr<detail::RoutineTask> Recycled();
  static void Link(detail::RoutineTask* task);
  static void Unlink(detail::RoutineTask* task);

  std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
  std::vector<detail::RoutineTask*> snapshot_;
  static constexpr std::size_t kMaxSpareTasks = 256;
  std::vector<std::unique_ptr<detail::RoutineTask>> spare_;
  std::int64_t frame_ = 0;
  double time_ = 0.0;
  double realtime_ = 0.0;
  bool inEndOfFrame_ = false;
  // Most frames have no routine waiting for the end of the frame and none to drop: their passes
  // over every routine are skipped.
  bool anyEndOfFrameWait_ = false;
  bool anyFreed_ = false;
};

}  // namespace engine
