/*
 * A task list behind a mutex: Drain swaps it out under the lock and runs it unlocked, so a task
 * may itself call Post without deadlock.
 */
#include "engine/scene/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!closed_) tasks_.push_back(std::move(task));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (tasks_.empty()) return;
    run.swap(tasks_);
  }
  for (auto& task : run) task();
}

void MainThreadQueue::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  closed_ = true;
  tasks_.clear();
}

}  // namespace engine
