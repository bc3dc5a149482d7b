#pragma once

#include <cstdint>

namespace engine {

// Frame timing, written by the engine at the start of each frame.
class Time {
 public:
  static inline float deltaTime = 0.0f;  // scaled seconds of this frame (fixed step inside FixedUpdate)
  static inline float unscaledDeltaTime = 0.0f;     // real seconds of this frame
  static inline float time = 0.0f;                  // scaled seconds since start
  static inline float unscaledTime = 0.0f;          // real frame seconds since start
  static inline float realtimeSinceStartup = 0.0f;  // from the engine's clock
  static inline float timeScale = 1.0f;             // global, survives scenes; 0 stops game time
  static inline float fixedDeltaTime = 0.02f;       // physics step in game seconds
  static inline float fixedTime = 0.0f;
  static inline std::int64_t frameCount = 0;

  // Back to the values of a fresh process.
  static void Reset();
};

}  // namespace engine
