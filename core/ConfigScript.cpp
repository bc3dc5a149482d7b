/*
 * Turns sleep off, then sets a fixed render width with a height taken from the screen's own shape.
 */
#include "core/ConfigScript.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace qv {

void ConfigScript::SetScreenSize() {
  const int screenWidth = engine::Input::ScreenWidth();
  const int screenHeight = engine::Input::ScreenHeight();
  const float aspect = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
  // The fraction is cut off: 1920 / 1080 x 520 is 924.4, so 924.
  const int height = static_cast<int>(aspect * static_cast<float>(kRenderWidth));
  engine::Screen::SetResolution(kRenderWidth, height, true);
}

void ConfigScript::Start() {
  engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
  SetScreenSize();
}

}  // namespace qv
