/*
 * Keeps scene builders by name and carries out at most one requested switch at a time. Request
 * checks the name and records the switch; a later Run does the work, reporting progress first when
 * it is asynchronous. The caller's AsyncOperation and the switcher share one state object, through
 * which progress and completion are seen.
 */
#include "engine/scene/SceneSwitcher.h"

#include "engine/log/Log.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

void SceneSwitcher::Register(std::string name, SceneManager::Builder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool SceneSwitcher::Exists(std::string_view name) const { return builders_.find(name) != builders_.end(); }

AsyncOperation SceneSwitcher::Request(std::string name, bool async) {
  if (pending_) {
    Log::Warning("LoadScene " + name + " ignored: the switch to " + pendingScene_ + " is pending");
    return AsyncOperation();
  }
  if (builders_.find(name) == builders_.end()) {
    Log::Error("LoadScene: no scene named " + name);
    return AsyncOperation();
  }
  pending_ = true;
  pendingScene_ = std::move(name);
  pendingState_ = std::make_shared<AsyncOperation::State>();
  async_ = async;
  return AsyncOperation(pendingState_);
}

void SceneSwitcher::Run() {
  if (!pending_) return;
  // Progress reads 0.25, 0.5 and 0.75 after the first three runs; the fourth run makes the switch.
  if (async_ && pendingState_->progress < 0.75f) {
    pendingState_->progress += 0.25f;
    return;
  }
  // The request is cleared before any scene code runs, so a builder that asks for another scene is
  // accepted and served by a later Run.
  pending_ = false;
  std::string name = std::move(pendingScene_);
  std::shared_ptr<AsyncOperation::State> state = std::move(pendingState_);
  pendingScene_.clear();

  objects_.UnloadScene(objects_.ActiveScene());
  Scene& scene = objects_.ReplaceActiveScene(name);
  auto builder = builders_.find(name)->second;  // a copy: the builder may register scenes
  {
    // The scope must close before WakeSceneBuilt, so that objects wake only after the builder has
    // finished.
    ObjectRegistry::BuildScope scope(objects_);
    builder(scene);
  }
  objects_.WakeSceneBuilt();
  state->progress = 1.0f;
  state->done = true;
}

}  // namespace engine
