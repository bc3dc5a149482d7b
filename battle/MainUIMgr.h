#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

// The battle HUD: three layers under which other screens create their widgets.
class MainUIMgr : public engine::Component {
 public:
  static engine::Ref<MainUIMgr> Singleton;

  // Full screens.
  engine::Ref<engine::GameObject> _MainUI;
  // Overlays, bubbles, banners, fades.
  engine::Ref<engine::GameObject> _EffectUI;
  // Widgets that follow world objects.
  engine::Ref<engine::GameObject> _WorldUI;
  // The double-damage banner; showing it again replays its animation.
  engine::Ref<engine::GameObject> _ZipzoogUI;

  void Awake() override;
  void OnDestroy() override;

  void ShowZipjoonUI();

  // Joins GetMainUI's order; called once by the start-up.
  static void RegisterMainUI();
};

}  // namespace qv
