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
  if (!GetComponent<HitArea>()) GetGameObject().AddComponent<HitArea>();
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
  Run(pressed ? onPress : onRelease);
}

}  // namespace engine
