#pragma once

#include "engine/object/GameObject.h"
#include "engine/ui/Handlers.h"

namespace engine {

// Reveals the label on its object letter by letter. It starts from the first letter each time
// it is enabled and whenever ResetToBeginning is called (after a new text is set).
class Typewriter : public Component {
 public:
  float charsPerSecond = 20.0f;
  bool ignoreTimeScale = true;  // real time, like the other UI motion
  HandlerList onFinished;

  void ResetToBeginning();
  // Shows the whole text at once.
  void Finish();
  bool IsActive() const { return active_; }

  void OnEnable() override { ResetToBeginning(); }
  void Update() override;

 private:
  float elapsed_ = 0.0f;
  bool active_ = false;
};

}  // namespace engine
