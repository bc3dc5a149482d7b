#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Math.h"

namespace engine {

class Engine;
class GameObject;

enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Space,
  Return,
  Tab,
  Backspace,
  Escape,  // the phone's back key
  Count
};

enum class DeviceType { Unknown, Handheld, Console, Desktop };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom left
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Keys, touches, the screen and the device, as one frame sees them. Tests and front ends drive
// it through the same calls: they queue what the player does, and the engine applies it in the
// input phase of the next frame, where the widget under each touch gets its press, release and
// click (engine/ui). Reading is for game code during a frame.
class Input {
 public:
  // ---- reading ----
  static bool GetKey(KeyCode key);      // held
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKeyUp(KeyCode key);    // went up this frame
  static int TouchCount();
  static Touch GetTouch(int index);  // a default touch when out of range
  // The current screen position of a touch still known, by its id.
  static std::optional<Vector2> FindTouch(int fingerId);
  // The first finger stands in for the mouse.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();

  static DeviceType GetDeviceType();
  static void SetDeviceType(DeviceType type);

  // ---- driving (applied in the next frame's input phase, in the order given) ----
  static void HoldKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  // Down in the next frame, up in the one after.
  static void TapKey(KeyCode key);
  static void TouchDown(int fingerId, Vector2 screenPosition);
  static void TouchMove(int fingerId, Vector2 screenPosition);
  static void TouchUp(int fingerId);
  // Down and up at one point within one frame: a click on whatever takes the touch there.
  static void Tap(Vector2 screenPosition, int fingerId = 0);
  // Press, release and click on the object at the path ("UI Root/Shop/BuyBtn", or a name) as
  // the UI would deliver them, whatever lies in front of it. False (with a warning) when there
  // is no active object with an enabled hit area there.
  static bool PressButton(std::string_view path);
  // The same for an object in hand (list rows often share one name).
  static bool PressObject(GameObject& object);
  // Types into the input field at the path (its character limit applies) and submits it.
  static bool EnterText(std::string_view path, std::string_view text);

  // ---- screen ----
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);

  static std::string_view KeyName(KeyCode key);
};

}  // namespace engine
