/*
 * Keeps an on/off value and a group's single choice, using a list that each toggle joins in Awake.
 * When one is turned on, the others of its group go off and run their handlers before its own
 * handlers run.
 */
#include "engine/ui/Toggle.h"

#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {
struct ToggleState {
  std::vector<Ref<Toggle>> all;
  Ref<Toggle> current;
};
ToggleState& State() { return Engine::Current().Service<ToggleState>(); }
}  // namespace

void Toggle::Awake() { State().all.push_back(Ref<Toggle>(this)); }

void Toggle::OnEnable() { Show(); }

void Toggle::Show() {
  if (Widget* w = activeSprite.Get()) w->SetAlpha(value_ ? 1.0f : 0.0f);
}

void Toggle::SetValue(bool on) {
  if (value_ == on) return;
  value_ = on;
  Show();
  if (on && group != 0) {
    // A copy, because handlers run by SetValue(false) may add toggles or call GetActiveToggle,
    // which erases from the list.
    std::vector<Ref<Toggle>> others = State().all;
    for (const Ref<Toggle>& t : others)
      if (t.IsAlive() && t.Get() != this && t->group == group) t->SetValue(false);
  }
  // Put back afterwards, as handlers may set another toggle, whose call then ends inside this one.
  Ref<Toggle> previous = State().current;
  State().current = Ref<Toggle>(this);
  onChange.Invoke();
  State().current = previous;
}

void Toggle::OnClick() {
  if (value_ && group != 0 && !optionCanBeNone) return;
  SetValue(!value_);
}

Toggle* Toggle::GetActiveToggle(int group) {
  auto& all = State().all;
  std::erase_if(all, [](const Ref<Toggle>& t) { return !t.IsAlive(); });
  for (const Ref<Toggle>& t : all)
    if (t->group == group && t->value_) return t.Get();
  return nullptr;
}

Toggle* Toggle::Current() { return State().current.Get(); }

}  // namespace engine
