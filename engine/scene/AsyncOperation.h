#pragma once

#include <memory>
#include <utility>

namespace engine {

// Progress of an asynchronous scene load. co_await it in a routine to wait for the switch.
class AsyncOperation {
 public:
  struct State {
    float progress = 0.0f;
    bool done = false;
  };
  AsyncOperation() = default;
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // 0 when requested, 1 when the switch happens.
  float Progress() const { return state_ ? state_->progress : 0.0f; }
  // True once the new scene is built (a refused request is done at once).
  bool IsDone() const { return !state_ || state_->done; }
  bool IsReady() const { return IsDone(); }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
