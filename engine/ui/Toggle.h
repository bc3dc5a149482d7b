#pragma once

#include "engine/object/GameObject.h"
#include "engine/ui/Handlers.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Widget;

// An on/off control; toggles sharing a group number other than 0 act as one choice (turning
// one on turns the others of the group off). A click flips it, except that the chosen toggle of
// a group stays on unless the group may have none.
class Toggle : public Component, public PointerHandler {
 public:
  HandlerList onChange;
  int group = 0;
  bool optionCanBeNone = false;
  // Shown while on, hidden while off (by its alpha).
  Ref<Widget> activeSprite;

  bool Value() const { return value_; }
  void SetValue(bool on);
  // The toggle of the group that is on; null when none.
  static Toggle* GetActiveToggle(int group);
  // The toggle whose change handlers are running.
  static Toggle* Current();

  void Awake() override;
  void OnEnable() override;
  void OnClick() override;

 private:
  void Show();
  bool value_ = false;
};

}  // namespace engine
