#pragma once

#include "engine/object/Component.h"

namespace qv {

// The screen after a cloud load: its button restarts the game, so the fresh start loads the
// downloaded record from the preferences.
class GameSaveLoadDoneUI : public engine::Component {
 public:
  // The screen's button.
  void TouchGameOff();
  // Asks the front end to start the game afresh.
  static void RestartAppForAOS();
};

}  // namespace qv
