#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The lobby's quest button: a mark once the daily quest's goal is reached, and a bubble with
// the progress shortly after the lobby opens.
class QuestIcon : public engine::Component {
 public:
  static constexpr float kWatchSeconds = 1.0f;
  static constexpr float kBubbleSeconds = 0.5f;

  engine::Ref<engine::GameObject> _Alert;
  // Its children "Progress" (a bar) and "Percent" (a label).
  engine::Ref<engine::GameObject> _CurrentAlert;

  void Start() override;

  // Mark and bubble on the button object.
  static QuestIcon& AddTo(engine::GameObject& button);

 private:
  engine::Routine WatchGoal();
  engine::Routine ShowProgress();
};

}  // namespace qv
