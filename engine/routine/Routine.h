#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

namespace detail {
struct RoutineTask;
struct RoutinePromise;
struct RoutineStatus {
  bool finished = false;
  RoutineTask* task = nullptr;
};

template <class T>
concept IsAwaiter = requires(T& t) {
  t.await_ready();
};
// Anything with a readiness check can be awaited: the routine resumes in the routine phase of
// the first frame where it is ready (at once if it already is).
template <class T>
concept HasIsReady = requires(const T& t) {
  { t.IsReady() } -> std::convertible_to<bool>;
};

struct ReadyAwaiter {
  const void* object;
  bool (*check)(const void*);
  bool await_ready() const { return check(object); }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
  void await_resume() const noexcept {}
};
}  // namespace detail

// A timed routine: a C++20 coroutine owned by a component. Write the body as a member function
// returning Routine and start it with Component::StartRoutine("Name", Body(args)).
// Do not start a lambda coroutine: its captures die with the lambda object.
class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // co_await Body(): runs the body inside the awaiting routine, which goes on when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<detail::RoutinePromise> caller);
  void await_resume() const noexcept {}

 private:
  friend struct detail::RoutinePromise;
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<detail::RoutinePromise> h) : handle_(h) {}
  std::coroutine_handle<detail::RoutinePromise> handle_;
};

// A started routine. co_await it to wait for its end (finished or stopped).
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const { return status_ && !status_->finished; }
  bool IsReady() const { return !IsRunning(); }

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineStatus> status) : status_(std::move(status)) {}
  std::shared_ptr<detail::RoutineStatus> status_;
};

// co_await NextFrame(): resumes in the routine phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  void await_resume() const noexcept {}
};

// Scaled game seconds; a value of 0 or less resumes next frame. Time scale 0 never resumes.
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  void await_resume() const noexcept {}
};

// Real seconds, whatever the time scale.
struct WaitSecondsRealtime {
  explicit WaitSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  void await_resume() const noexcept {}
};

// Resumes after the front end has drawn this frame.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  void await_resume() const noexcept {}
};

// Goes on at once if the predicate holds, else in the routine phase of the first frame it does.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  void await_resume() const noexcept {}
};

namespace detail {
struct RoutinePromise {
  RoutineTask* task = nullptr;
  std::coroutine_handle<> continuation;

  Routine get_return_object() { return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept;
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();
  // Frames come from a per-thread cache by size: a label or an effect starts a routine at every
  // use, and a new frame each time would be a heap round trip per start.
  static void* operator new(std::size_t size);
  static void operator delete(void* frame, std::size_t size) noexcept;

  template <class A>
  requires IsAwaiter<std::remove_cvref_t<A>> A && await_transform(A&& awaiter) {
    return std::forward<A>(awaiter);
  }
  template <class T>
  requires(!IsAwaiter<std::remove_cvref_t<T>> && HasIsReady<std::remove_cvref_t<T>>) ReadyAwaiter
      await_transform(T&& object) {
    using U = std::remove_cvref_t<T>;
    return ReadyAwaiter{&object, [](const void* p) -> bool { return static_cast<const U*>(p)->IsReady(); }};
  }
};
}  // namespace detail

}  // namespace engine
