#pragma once

#include <string>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "stages/EventCutData.h"

namespace qv {

// The opening cut-scene of a new player's first stage: once the player breaks the first box,
// a second one bursts, the elf talks, a demon shows and leaves, and the fade reloads the stage
// with the scene's event code recorded.
class Event_Cut_01 : public MyClass {
 public:
  static constexpr const char* kEventCode = "Event_Cut_01";
  static constexpr const char* kPath = "Event/Event_Cut_01";
  static constexpr const char* kFlashPath = "Effect/MainScene/WhiteEffect_01";
  static constexpr float kFocusRise = 5.0f;

  bool _Check = true;
  // 0: the box the player breaks; 1: the box that bursts.
  std::vector<engine::Ref<engine::GameObject>> _Box;
  engine::Ref<engine::GameObject> _ElfObj;
  engine::Ref<engine::GameObject> _SatanObj;
  engine::Ref<engine::GameObject> _BulletObj;
  engine::Ref<engine::GameObject> _SpawnEffect;
  // Template-set: where the breakable box and the elf are placed when the map wakes.
  EventCutData _Layout;

  void Awake() override;
  void Update() override;

  static void RegisterTemplates();

 private:
  engine::Routine StartEvent();
  void Talk(const std::string& key);
  void Flash();
  void Shake(float power);
  engine::Vector3 focus_{};
};

}  // namespace qv
