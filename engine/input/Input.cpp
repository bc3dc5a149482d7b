/*
 * Queues what the player does and applies it once a frame. The driving calls only append actions;
 * the engine's input hook runs Apply, which resets the per-frame flags and replays the queue in
 * order, updating the key and touch tables and passing touches on to UiEventSystem. The reading
 * calls look at those tables alone, so a queued action shows up only after the next Apply. All of
 * this state sits in the InputSystem of the current engine.
 */
#include "engine/input/Input.h"

#include <array>
#include <variant>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {
namespace {

// Count is the last enumerator, so it is also the array size that gives each key a slot.
constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

// What the player did, waiting for the next input phase.
struct KeyAction {
  KeyCode key;
  bool down;
};
struct TouchAction {
  enum Kind { Down, Move, Up } kind;
  int id;
  Vector2 position;
};
// A Ref, not a pointer: the object may be destroyed between queuing and applying.
struct PressAction {
  Ref<GameObject> object;
};
struct TextAction {
  Ref<GameObject> object;
  std::string text;
};
using Action = std::variant<KeyAction, TouchAction, PressAction, TextAction>;

struct TouchState {
  Touch touch;
  bool began = false;  // this frame
  bool ended = false;  // this frame; dropped next frame
};

// Per-engine input state, applied by the engine's input hook.
class InputSystem {
 public:
  explicit InputSystem(Engine& engine) {
    engine.AddInputHook([this] { Apply(); });
  }

  // Starts a frame: what lasted one frame is cleared first, then the queued actions set it anew.
  void Apply() {
    down_.fill(false);
    up_.fill(false);
    // Must precede the actions: a touch that ends in this Apply has to stay readable until the
    // next one.
    std::erase_if(touches_, [](const TouchState& t) { return t.ended; });
    for (TouchState& t : touches_) {
      t.began = false;
      t.touch.phase = TouchPhase::Stationary;
      t.touch.deltaPosition = {};
    }
    // The queue is swapped out before it runs, so an action queued by a UI handler neither
    // disturbs the loop nor runs in this frame.
    std::vector<Action> actions;
    actions.swap(queue_);
    // queue_ is empty here, so this moves the delayed actions up by one frame. TapKey(A) gives
    // down in this Apply and up in the next.
    queue_.swap(nextFrame_);
    for (const Action& a : actions) std::visit([this](const auto& x) { Do(x); }, a);
  }

  // The edge flags are set only when the held state flips, so repeated holds give one down. A hold
  // and release in one frame leave down_ and up_ both true and held_ false.
  void Do(const KeyAction& a) {
    std::size_t k = static_cast<std::size_t>(a.key);
    if (k >= kKeys) return;
    if (a.down && !held_[k]) down_[k] = true;
    if (!a.down && held_[k]) up_[k] = true;
    held_[k] = a.down;
  }

  void Do(const TouchAction& a) {
    UiEventSystem& ui = UiEventSystem::Get();
    TouchState* state = Find(a.id);
    switch (a.kind) {
      case TouchAction::Down:
        // A second Down of a finger still on the screen counts as a move, which keeps one entry
        // per finger id.
        if (state && !state->ended) {
          Do(TouchAction{TouchAction::Move, a.id, a.position});
          return;
        }
        // The same finger lifted earlier in this frame goes down again.
        std::erase_if(touches_, [&](const TouchState& t) { return t.touch.fingerId == a.id; });
        touches_.push_back(TouchState{Touch{a.id, a.position, {}, TouchPhase::Began}, true, false});
        ui.TouchBegan(a.id, a.position);
        break;
      case TouchAction::Move:
        if (!state || state->ended) return;
        // Moves within a frame add up: x going 10, 15, 12 gives 5 - 3 = 2.
        state->touch.deltaPosition += a.position - state->touch.position;
        state->touch.position = a.position;
        // A touch that began in this frame keeps the phase Began, even if it has moved.
        if (!state->began) state->touch.phase = TouchPhase::Moved;
        ui.TouchMoved(a.id, a.position);
        break;
      case TouchAction::Up:
        if (!state || state->ended) return;
        // Only marked: the entry stays for this frame, so readers can see the Ended phase.
        state->ended = true;
        state->touch.phase = TouchPhase::Ended;
        // An Up action carries no position; the last known one is used.
        ui.TouchEnded(a.id, state->touch.position);
        break;
    }
  }

  void Do(const PressAction& a) {
    // Checked again, since the object may have changed after it was queued.
    if (!a.object.IsAlive() || !UiEventSystem::IsPressable(*a.object)) {
      Log::Warning("PressButton: the button is gone or cannot be pressed");
      return;
    }
    UiEventSystem::Get().PressObject(*a.object);
  }

  void Do(const TextAction& a) {
    InputField* field = a.object.IsAlive() ? a.object->GetComponent<InputField>() : nullptr;
    if (!field || !field->IsActiveAndEnabled()) {
      Log::Warning("EnterText: the input field is gone");
      return;
    }
    // The value goes in first, so that Submit works on the new text.
    field->SetValue(a.text);
    field->Submit();
  }

  // The pointer is good only until touches_ changes; the Down case no longer uses it once it
  // erases and appends.
  TouchState* Find(int id) {
    for (TouchState& t : touches_)
      if (t.touch.fingerId == id) return &t;
    return nullptr;
  }

  // Lasts across frames, while down_ and up_ are cleared by each Apply.
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> down_{};
  std::array<bool, kKeys> up_{};
  std::vector<TouchState> touches_;
  std::vector<Action> queue_;
  std::vector<Action> nextFrame_;
  DeviceType device_ = DeviceType::Desktop;
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
};

InputSystem& System() { return Engine::Current().Service<InputSystem>(); }

// A value outside the enum reads as not pressed.
bool KeyIn(const std::array<bool, kKeys>& keys, KeyCode key) {
  std::size_t k = static_cast<std::size_t>(key);
  return k < kKeys && keys[k];
}

GameObject* FindTarget(std::string_view path, const char* what) {
  GameObject* object = GameObject::Find(path);
  if (!object) Log::Warning(std::string(what) + ": nothing at " + std::string(path));
  return object;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return KeyIn(System().held_, key); }
bool Input::GetKeyDown(KeyCode key) { return KeyIn(System().down_, key); }
bool Input::GetKeyUp(KeyCode key) { return KeyIn(System().up_, key); }

// Includes touches that ended in this frame.
int Input::TouchCount() { return static_cast<int>(System().touches_.size()); }

// The index is a place in the list, not a finger id, and can shift from frame to frame as ended
// touches are dropped.
Touch Input::GetTouch(int index) {
  const auto& touches = System().touches_;
  if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
  return touches[static_cast<std::size_t>(index)].touch;
}

std::optional<Vector2> Input::FindTouch(int fingerId) {
  for (const TouchState& t : System().touches_)
    if (t.touch.fingerId == fingerId) return t.touch.position;
  return std::nullopt;
}

// Button 0 is finger id 0; other buttons are never down. After a Tap, this is false in the frame
// where both the Down and Up variants are true.
bool Input::GetMouseButton(int button) {
  if (button != 0) return false;
  for (const TouchState& t : System().touches_)
    if (t.touch.fingerId == 0) return !t.ended;
  return false;
}

bool Input::GetMouseButtonDown(int button) {
  if (button != 0) return false;
  for (const TouchState& t : System().touches_)
    if (t.touch.fingerId == 0) return t.began;
  return false;
}

bool Input::GetMouseButtonUp(int button) {
  if (button != 0) return false;
  for (const TouchState& t : System().touches_)
    if (t.touch.fingerId == 0) return t.ended;
  return false;
}

// Falls back to a default Vector2 once finger 0 is gone; the last position is not kept.
Vector2 Input::MousePosition() { return FindTouch(0).value_or(Vector2{}); }

DeviceType Input::GetDeviceType() { return System().device_; }
void Input::SetDeviceType(DeviceType type) { System().device_ = type; }

void Input::HoldKey(KeyCode key) { System().queue_.push_back(KeyAction{key, true}); }
void Input::ReleaseKey(KeyCode key) { System().queue_.push_back(KeyAction{key, false}); }
// The release waits in nextFrame_, so the key reads as held for one whole frame.
void Input::TapKey(KeyCode key) {
  System().queue_.push_back(KeyAction{key, true});
  System().nextFrame_.push_back(KeyAction{key, false});
}

void Input::TouchDown(int fingerId, Vector2 p) {
  System().queue_.push_back(TouchAction{TouchAction::Down, fingerId, p});
}
void Input::TouchMove(int fingerId, Vector2 p) {
  System().queue_.push_back(TouchAction{TouchAction::Move, fingerId, p});
}
void Input::TouchUp(int fingerId) { System().queue_.push_back(TouchAction{TouchAction::Up, fingerId, {}}); }

void Input::Tap(Vector2 p, int fingerId) {
  TouchDown(fingerId, p);
  TouchUp(fingerId);
}

// True means queued, not delivered: the press is checked again when it is applied.
bool Input::PressButton(std::string_view path) {
  GameObject* object = FindTarget(path, "PressButton");
  if (!object) return false;
  if (!UiEventSystem::IsPressable(*object)) {
    Log::Warning("PressButton: " + std::string(path) + " has no enabled hit area");
    return false;
  }
  System().queue_.push_back(PressAction{Ref<GameObject>(object)});
  return true;
}

bool Input::PressObject(GameObject& object) {
  if (!UiEventSystem::IsPressable(object)) {
    Log::Warning("PressButton: " + object.Name() + " has no enabled hit area");
    return false;
  }
  System().queue_.push_back(PressAction{Ref<GameObject>(object)});
  return true;
}

bool Input::EnterText(std::string_view path, std::string_view text) {
  GameObject* object = FindTarget(path, "EnterText");
  if (!object) return false;
  // Only the component is required here; whether it is active is tested when the text is applied.
  if (!object->GetComponent<InputField>()) {
    Log::Warning("EnterText: " + std::string(path) + " is not an input field");
    return false;
  }
  System().queue_.push_back(TextAction{Ref<GameObject>(object), std::string(text)});
  return true;
}

int Input::ScreenWidth() { return System().screenWidth_; }
int Input::ScreenHeight() { return System().screenHeight_; }
void Input::SetScreenSize(int width, int height) {
  // At least 1, so callers can divide by the size: (0, 480) is stored as 1 by 480.
  System().screenWidth_ = width > 0 ? width : 1;
  System().screenHeight_ = height > 0 ? height : 1;
}

std::string_view Input::KeyName(KeyCode key) {
  // Indexed by the enum value, so the order must match KeyCode; a new key needs its name at the
  // same place.
  static const char* names[] = {
      "None",       "A",      "B",      "C",      "D",         "E",       "F",         "G",
      "H",          "I",      "J",      "K",      "L",         "M",       "N",         "O",
      "P",          "Q",      "R",      "S",      "T",         "U",       "V",         "W",
      "X",          "Y",      "Z",      "Alpha0", "Alpha1",    "Alpha2",  "Alpha3",    "Alpha4",
      "Alpha5",     "Alpha6", "Alpha7", "Alpha8", "Alpha9",    "UpArrow", "DownArrow", "LeftArrow",
      "RightArrow", "Space",  "Return", "Tab",    "Backspace", "Escape"};
  std::size_t k = static_cast<std::size_t>(key);
  return k < std::size(names) ? names[k] : "None";
}

}  // namespace engine
