#include "engine/ui/Button.h"

#include "engine/scene/Engine.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"

namespace engine {
namespace {
// The button of the handlers being run, per engine.
struct CurrentButton {
  Ref<Button> button;
};
}  // namespace

Button::State Button::GetState() const {
  if (!isEnabled_) return State::Disabled;
  return pressed_ ? State::Pressed : State::Normal;
}

Button* Button::Current() { return Engine::Current().Service<CurrentButton>().button.Get(); }

Label* Button::GetLabel() const { return GetComponentInChildren<Label>(); }

void Button::Awake() {
  // Only a held button has a press to forget when it goes: idle ones cost a hide nothing.
  SetDisableCallWanted(false);
  if (!GetComponent<HitArea>()) GetGameObject().AddComponent<HitArea>();
}

void Button::OnDisable() {
  pressed_ = false;
  SetDisableCallWanted(false);
}

void Button::Run(const HandlerList& handlers) {
  if (!isEnabled_) return;
  Ref<Button>& current = Engine::Current().Service<CurrentButton>().button;
  Ref<Button> previous = current;
  current = Ref<Button>(this);
  handlers.Invoke();
  current = previous;
}

void Button::Click() { Run(onClick); }

void Button::OnPress(bool pressed) {
  pressed_ = pressed && isEnabled_;
  SetDisableCallWanted(pressed_);
  Run(pressed ? onPress : onRelease);
}

}  // namespace engine
