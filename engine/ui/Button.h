#pragma once

#include "engine/object/GameObject.h"
#include "engine/ui/Handlers.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Label;

// A pressable control. Its object's hit area takes the touches (one is added on waking when the
// template has none). A disabled button takes touches but calls no handler.
class Button : public Component, public PointerHandler {
 public:
  enum class State { Normal, Pressed, Disabled };

  HandlerList onClick;
  HandlerList onPress;
  HandlerList onRelease;

  bool IsEnabled() const { return isEnabled_; }
  void SetIsEnabled(bool enabled) { isEnabled_ = enabled; }
  State GetState() const;

  // The first label on or under the button (its caption); null when none.
  Label* GetLabel() const;
  // The button whose handlers are running; null outside them.
  static Button* Current();
  // Calls the click handlers now, as a click would.
  void Click();

  void Awake() override;
  void OnDisable() override;
  void OnPress(bool pressed) override;
  void OnClick() override { Click(); }

 private:
  void Run(const HandlerList& handlers);
  bool isEnabled_ = true;
  bool pressed_ = false;
};

}  // namespace engine
