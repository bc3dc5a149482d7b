#pragma once

#include <chrono>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The secret shop's window clock: every second the time left of the window; when it runs out a
// new window starts with a new stock, saved at once.
class SecretShopTimer : public engine::Component {
 public:
  static inline engine::Ref<SecretShopTimer> Singleton;

  std::chrono::seconds _RestTime{0};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // One step of the clock: the time left, and the restock when none is left; false (logged)
  // when the window length is not valid, which stops the clock.
  bool Step();

 private:
  engine::Routine IE_Timer();
  int resetHours_ = 0;
};

}  // namespace qv
