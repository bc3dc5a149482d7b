/*
 * Puts the shared frame timing back to its starting values, which must stay equal to the
 * initialisers in Time.h.
 */
#include "engine/time/Time.h"

namespace engine {

void Time::Reset() {
  deltaTime = 0.0f;
  unscaledDeltaTime = 0.0f;
  time = 0.0f;
  unscaledTime = 0.0f;
  realtimeSinceStartup = 0.0f;
  timeScale = 1.0f;
  fixedDeltaTime = 0.02f;
  fixedTime = 0.0f;
  frameCount = 0;
}

}  // namespace engine
