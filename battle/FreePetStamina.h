#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

// The free pet's stamina gauge in the lobby: "(left/allowance)", the hint while none is left,
// and the button that refills it for a rewarded advertisement.
class FreePetStamina : public engine::Component {
 public:
  static constexpr const char* kPath = "UI/Lobby/FreePetStamina";

  static inline engine::Ref<FreePetStamina> Instance;
  engine::Ref<engine::ProgressBar> _Progress;
  engine::Ref<engine::Label> _Value;
  engine::Ref<engine::GameObject> touchHereObj;

  void Awake() override { Instance = this; }
  void Start() override { ReloadInfo(); }
  void OnDestroy() override;
  void ReloadInfo();
  void ShowStamina();
  void CheckAd();
  void TouchAdBtn();

  // The gauge and the free-pet information screens "UI/Lobby/MakeFreePetUI", "UI/Lobby/EndFreePetUI".
  static void RegisterTemplates();
};

}  // namespace qv
