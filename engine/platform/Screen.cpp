/*
 * Holds the screen settings the game asks for in one shared State, for others to read; nothing
 * here acts on a display. Until SetResolution is called, width and height are taken from Input at
 * each read, and Reset returns to that.
 */
#include "engine/platform/Screen.h"

#include <optional>

#include "engine/input/Input.h"
#include "engine/scene/StaticReset.h"

namespace engine {
namespace {

struct State {
  int sleepTimeout = Screen::kSystemSetting;
  std::optional<int> width;
  std::optional<int> height;
  bool fullScreen = true;
};

State& S() {
  static State state;
  return state;
}

[[maybe_unused]] const bool kRegistered = StaticReset::Register([] { Screen::Reset(); });

}  // namespace

int Screen::SleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { S().sleepTimeout = timeout; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  State& s = S();
  // Sizes below 1 become 1, so 0 by -5 is stored as 1 by 1.
  s.width = width > 0 ? width : 1;
  s.height = height > 0 ? height : 1;
  s.fullScreen = fullScreen;
}

int Screen::ResolutionWidth() { return S().width.value_or(Input::ScreenWidth()); }
int Screen::ResolutionHeight() { return S().height.value_or(Input::ScreenHeight()); }
bool Screen::FullScreen() { return S().fullScreen; }

void Screen::Reset() { S() = State{}; }

}  // namespace engine
