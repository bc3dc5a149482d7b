/*
 * Runs coroutines as routines that belong to components. Start wraps a coroutine in a task and
 * resumes it at once up to its first wait; an awaiter then records in the task what it waits for,
 * and the two phase methods resume the tasks that are due. Nested routines share their caller's
 * task, whose current handle is the innermost frame. Finish ends a task but leaves it in tasks_
 * until Sweep recycles it, so Sweep must not run during a phase, which holds raw task pointers.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <new>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QV_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define QV_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define QV_POISON(address, size) ((void)(address), (void)(size))
#define QV_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;

detail::RoutineTask* TaskOf(std::coroutine_handle<detail::RoutinePromise> h) { return h.promise().task; }

// Freed routine frames by size class, kept for the next routine of that class. A kept frame is
// poisoned under AddressSanitizer, so a use after its routine ended is still caught.
class FrameCache {
 public:
  static constexpr std::size_t kGrain = 32;
  static constexpr std::size_t kClasses = 16;  // frames up to 512 bytes
  static constexpr std::size_t kKeptPerClass = 64;

  // closed_ is set first and is a plain bool without a destructor, so frames released later in the
  // thread's shutdown can still read it and bypass the cache.
  ~FrameCache() {
    closed_ = true;
    for (std::size_t c = 0; c < kClasses; ++c)
      for (std::size_t i = 0; i < counts_[c]; ++i) {
        QV_UNPOISON(kept_[c][i], (c + 1) * kGrain);
        ::operator delete(kept_[c][i]);
      }
  }
  // Past the thread's end (its cache gone), frames go straight to and from the heap.
  static bool Closed() { return closed_; }
  // Its class, or kClasses when too large to keep.
  static std::size_t ClassOf(std::size_t size) {
    // Rounds up to whole grains and subtracts one: 33 bytes give class 1 (64-byte blocks), 512
    // give class 15, and 513 or more give 16, which equals kClasses.
    return std::min((size + kGrain - 1) / kGrain, kClasses + 1) - 1;
  }

  void* Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    // Allocates the full block of the class, not just the requested size, so that it can later
    // serve any frame of the class.
    if (counts_[c] == 0) return ::operator new((c + 1) * kGrain);
    void* frame = kept_[c][--counts_[c]];
    QV_UNPOISON(frame, (c + 1) * kGrain);
    return frame;
  }
  // The size must be the one given to Take, since the class is worked out from it again. A full
  // class returns the block to the heap.
  void Give(void* frame, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses || counts_[c] == kKeptPerClass) {
      ::operator delete(frame);
      return;
    }
    QV_POISON(frame, (c + 1) * kGrain);
    kept_[c][counts_[c]++] = frame;
  }

 private:
  void* kept_[kClasses][kKeptPerClass] = {};
  std::size_t counts_[kClasses] = {};
  static thread_local bool closed_;
};
thread_local bool FrameCache::closed_ = false;

FrameCache& Frames() {
  thread_local FrameCache cache;
  return cache;
}
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    // Emptying the source leaves one owner for the frame, so it is destroyed once.
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// The nested routine takes over the caller's task and becomes its current frame, so a later resume
// enters the innermost wait directly. Returning the handle starts it by symmetric transfer,
// without deepening the call stack.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<detail::RoutinePromise> caller) {
  auto& promise = handle_.promise();
  promise.task = caller.promise().task;
  promise.continuation = caller;
  if (promise.task) promise.task->current = handle_;
  return handle_;
}

namespace detail {

// The reverse of the await above: a nested routine makes its caller current again and continues
// it. The outermost one only marks the task done and returns to Resume, which has Finish destroy
// the frame.
std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) const noexcept {
  auto& promise = h.promise();
  if (promise.continuation) {
    if (promise.task) promise.task->current = promise.continuation;
    return promise.continuation;
  }
  if (promise.task) promise.task->done = true;
  return std::noop_coroutine();
}

void* RoutinePromise::operator new(std::size_t size) {
  return FrameCache::Closed() ? ::operator new(size) : Frames().Take(size);
}

void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept {
  if (FrameCache::Closed()) {
    ::operator delete(frame);
  } else {
    Frames().Give(frame, size);
  }
}

// Rethrows to learn the exception's type, then logs and drops it. The coroutine goes on to its
// final suspend, so a nested routine that failed still hands control back to its caller.
void RoutinePromise::unhandled_exception() {
  std::string name = task ? task->name : std::string();
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("Routine " + name + " failed: " + e.what());
  } catch (...) {
    Log::Error("Routine " + name + " failed");
  }
}

void ReadyAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
  RoutineTask* task = TaskOf(h);
  // Without a task there is no scheduler to register with, and the coroutine simply stays
  // suspended.
  if (!task) return;
  task->readyObject = object;
  task->readyCheck = check;
  task->scheduler->Suspend(task, h, WaitKind::Ready);
}

}  // namespace detail

void NextFrame::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  if (auto* task = TaskOf(h)) task->scheduler->Suspend(task, h, detail::WaitKind::NextFrame);
}

void WaitSeconds::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  auto* task = TaskOf(h);
  if (!task) return;
  // An absolute time: 2.5 s asked for at 10 is due at 12.5. A negative wait counts as 0, yet still
  // lasts until the next frame because IsDue refuses the frame of the wait.
  task->due = task->scheduler->Time() + (seconds > 0.0f ? seconds : 0.0f);
  task->scheduler->Suspend(task, h, detail::WaitKind::Seconds);
}

void WaitSecondsRealtime::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  auto* task = TaskOf(h);
  if (!task) return;
  task->due = task->scheduler->Realtime() + (seconds > 0.0f ? seconds : 0.0f);
  task->scheduler->Suspend(task, h, detail::WaitKind::Realtime);
}

void WaitEndOfFrame::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  if (auto* task = TaskOf(h)) task->scheduler->Suspend(task, h, detail::WaitKind::EndOfFrame);
}

void WaitUntil::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  auto* task = TaskOf(h);
  if (!task) return;
  // The pointer stays valid because the awaiter lives on while the coroutine is suspended.
  task->predicate = &predicate;
  task->scheduler->Suspend(task, h, detail::WaitKind::Until);
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component& owner, std::string name, Routine routine) {
  if (!routine.handle_) return RoutineHandle();
  std::unique_ptr<detail::RoutineTask> task = Recycled();
  task->scheduler = this;
  task->owner = &owner;
  task->name = std::move(name);
  task->top = std::exchange(routine.handle_, {});
  task->current = task->top;
  task->top.promise().task = task.get();
  task->status->task = task.get();
  detail::RoutineTask* raw = task.get();
  tasks_.push_back(std::move(task));
  // The task is counted, linked and given its handle before the first resume, because the
  // routine's own code may already stop it, query it or start others.
  ++owner.routineCount_;
  Link(raw);
  RoutineHandle handle(raw->status);
  Resume(raw);
  return handle;
}

// The running flag keeps a Stop made from inside the routine from destroying the frame being
// executed; Finish is called again here once control is back.
void RoutineScheduler::Resume(detail::RoutineTask* task) {
  task->wait = detail::WaitKind::None;
  task->running = true;
  task->current.resume();
  task->running = false;
  if (task->done || task->finished) Finish(task);
}

// Ends a task in two steps, each done at most once: mark it finished and unlink it, then destroy
// its frame unless it is running. Destroying the outermost frame also destroys the nested routines
// it holds.
void RoutineScheduler::Finish(detail::RoutineTask* task) {
  if (!task->finished) {
    task->finished = true;
    task->status->finished = true;
    task->status->task = nullptr;
    if (task->owner) {
      --task->owner->routineCount_;
      Unlink(task);
    }
  }
  if (!task->running && !task->freed) {
    // Set before the destroy, since destructors of the routine's locals may stop it again and
    // re-enter here.
    task->freed = true;
    anyFreed_ = true;
    task->top.destroy();
  }
}

void RoutineScheduler::Suspend(detail::RoutineTask* task, std::coroutine_handle<> at, detail::WaitKind kind) {
  task->current = at;
  task->wait = kind;
  task->waitFrame = frame_;
  // A routine that asks for the end of the frame while it is being resumed there waits for the
  // next one.
  if (kind == detail::WaitKind::EndOfFrame) {
    anyEndOfFrameWait_ = true;
    if (inEndOfFrame_) task->waitFrame = frame_ + 1;
  }
}

void RoutineScheduler::Link(detail::RoutineTask* task) {
  Component& owner = *task->owner;
  task->ownerPrev = owner.lastRoutine_;
  task->ownerNext = nullptr;
  if (owner.lastRoutine_ != nullptr) {
    owner.lastRoutine_->ownerNext = task;
  } else {
    owner.firstRoutine_ = task;
  }
  owner.lastRoutine_ = task;
}

// Each conditional picks the link to rewrite: the neighbour's, or the owner's first or last
// pointer when the task is at that end.
void RoutineScheduler::Unlink(detail::RoutineTask* task) {
  Component& owner = *task->owner;
  (task->ownerPrev != nullptr ? task->ownerPrev->ownerNext : owner.firstRoutine_) = task->ownerNext;
  (task->ownerNext != nullptr ? task->ownerNext->ownerPrev : owner.lastRoutine_) = task->ownerPrev;
  task->ownerPrev = nullptr;
  task->ownerNext = nullptr;
}

void RoutineScheduler::Stop(Component& owner, std::string_view name) {
  // From the first again after each stop: ending one (its locals' destructors) may end or start
  // others, and the owner's list holds only unfinished routines.
  for (detail::RoutineTask* t = owner.firstRoutine_; t != nullptr;) {
    if (t->name == name) {
      Finish(t);
      t = owner.firstRoutine_;
    } else {
      t = t->ownerNext;
    }
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  // Finish clears the status's task pointer, so an old handle does nothing even after its task is
  // reused for another routine.
  if (handle.status_ && handle.status_->task) Finish(handle.status_->task);
}

void RoutineScheduler::StopAll(Component& owner) {
  while (owner.firstRoutine_ != nullptr) Finish(owner.firstRoutine_);
}

bool RoutineScheduler::IsRunning(const Component& owner, std::string_view name) const {
  for (const detail::RoutineTask* t = owner.firstRoutine_; t != nullptr; t = t->ownerNext)
    if (t->name == name) return true;
  return false;
}

int RoutineScheduler::RunningCount() const {
  int n = 0;
  for (const auto& t : tasks_)
    if (!t->finished) ++n;
  return n;
}

bool RoutineScheduler::IsDue(const detail::RoutineTask& task) const {
  // Keeps a routine from being resumed twice in one frame: a wait begun in frame 7 can end in
  // frame 8 at the earliest.
  if (task.waitFrame >= frame_) return false;
  switch (task.wait) {
    case detail::WaitKind::NextFrame: return true;
    case detail::WaitKind::Seconds: return time_ + kTimeEpsilon >= task.due;
    case detail::WaitKind::Realtime: return realtime_ + kTimeEpsilon >= task.due;
    case detail::WaitKind::Until: return (*task.predicate)();
    case detail::WaitKind::Ready: return task.readyCheck(task.readyObject);
    case detail::WaitKind::EndOfFrame:
    case detail::WaitKind::None: return false;
  }
  return false;
}

// Works on a snapshot because resumed routines may start others and grow tasks_; those new ones
// have their next turn in a later frame.
void RoutineScheduler::RunFramePhase() {
  snapshot_.clear();
  for (const auto& t : tasks_) {
    if (t->finished || t->wait == detail::WaitKind::None || t->wait == detail::WaitKind::EndOfFrame) continue;
    // Only its own resumption changes a routine's wait, and the clock stands still in this
    // phase: one not due by frame or time now is not due before the phase ends.
    if (t->waitFrame >= frame_) continue;
    if (t->wait == detail::WaitKind::Seconds && !(time_ + kTimeEpsilon >= t->due)) continue;
    if (t->wait == detail::WaitKind::Realtime && !(realtime_ + kTimeEpsilon >= t->due)) continue;
    snapshot_.push_back(t.get());
  }
  for (std::size_t i = 0; i < snapshot_.size(); ++i) {
    detail::RoutineTask* t = snapshot_[i];
    // Checked again because a routine resumed earlier in this loop may have stopped this one.
    // Predicates and ready checks are also called only now, so they see what earlier routines did.
    if (t->finished || t->running || t->wait == detail::WaitKind::None ||
        t->wait == detail::WaitKind::EndOfFrame)
      continue;
    if (IsDue(*t)) Resume(t);
  }
}

void RoutineScheduler::RunEndOfFramePhase() {
  if (!anyEndOfFrameWait_) return;
  inEndOfFrame_ = true;
  snapshot_.clear();
  // Set again by every routine that waits for the end of a frame from here on.
  anyEndOfFrameWait_ = false;
  for (const auto& t : tasks_) {
    if (t->finished || t->wait != detail::WaitKind::EndOfFrame) continue;
    // Here the frame of the wait itself counts: asked for in frame 7, it ends with frame 7, unless
    // Suspend moved it to 8 because this phase was already running.
    if (t->waitFrame <= frame_) {
      snapshot_.push_back(t.get());
    } else {
      anyEndOfFrameWait_ = true;
    }
  }
  for (std::size_t i = 0; i < snapshot_.size(); ++i) {
    detail::RoutineTask* t = snapshot_[i];
    if (t->finished || t->running || t->wait != detail::WaitKind::EndOfFrame || t->waitFrame > frame_)
      continue;
    Resume(t);
  }
  inEndOfFrame_ = false;
}

// Resets what a former routine left behind; the owner, name, handles and links are overwritten by
// Start.
std::unique_ptr<detail::RoutineTask> RoutineScheduler::Recycled() {
  if (spare_.empty()) {
    auto task = std::make_unique<detail::RoutineTask>();
    task->status = std::make_shared<detail::RoutineStatus>();
    return task;
  }
  std::unique_ptr<detail::RoutineTask> task = std::move(spare_.back());
  spare_.pop_back();
  detail::RoutineTask& t = *task;
  t.wait = detail::WaitKind::None;
  t.waitFrame = 0;
  t.due = 0.0;
  t.predicate = nullptr;
  t.readyObject = nullptr;
  t.readyCheck = nullptr;
  t.running = false;
  t.done = false;
  t.finished = false;
  t.freed = false;
  // A status some handle still reads stays that routine's.
  if (t.status.use_count() == 1) {
    *t.status = detail::RoutineStatus{};
  } else {
    t.status = std::make_shared<detail::RoutineStatus>();
  }
  return task;
}

// Closes the gaps in place and keeps the start order, which is also the order of resumption: of A,
// B, C with B freed, C moves to index 1 and the size becomes 2. Tasks beyond the spare limit are
// deleted.
void RoutineScheduler::Sweep() {
  if (!anyFreed_) return;
  anyFreed_ = false;
  // Kept for the next starts: a label or an effect starts a routine at every use.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    std::unique_ptr<detail::RoutineTask>& t = tasks_[i];
    if (!(t->finished && t->freed)) {
      if (kept != i) tasks_[kept] = std::move(t);
      ++kept;
    } else if (spare_.size() < kMaxSpareTasks) {
      spare_.push_back(std::move(t));
    }
  }
  tasks_.resize(kept);
}

void RoutineScheduler::Clear() {
  for (auto& t : tasks_) {
    // With the flag down, Finish destroys the frame at once instead of leaving it to Resume; tasks
    // already freed pass through unchanged.
    t->running = false;
    Finish(t.get());
  }
  tasks_.clear();
}

}  // namespace engine
