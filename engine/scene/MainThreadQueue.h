#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from any thread; drained once a frame, just before routines.
// Safe to keep after the engine is gone (then nothing runs).
class MainThreadQueue {
 public:
  void Post(std::function<void()> task);
  // Runs what was posted before this call; tasks posted meanwhile wait for the next drain.
  void Drain();
  void Close();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
  bool closed_ = false;
};

}  // namespace engine
