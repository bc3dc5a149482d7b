#pragma once

namespace engine {

// What the game sets up of the device's screen: whether it may dim and lock, and the resolution
// the game renders at. The device's own size in pixels is Input::ScreenWidth/ScreenHeight.
// Front ends read these; main thread only.
class Screen {
 public:
  // Sleep timeouts: never dim, or leave it to the system's setting (the default).
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);

  // The render resolution; the device's size until the game sets one.
  static void SetResolution(int width, int height, bool fullScreen);
  static int ResolutionWidth();
  static int ResolutionHeight();
  static bool FullScreen();

  static void Reset();
};

}  // namespace engine
