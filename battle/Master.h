#pragma once

#include <string>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

// The master who comes for the fallen own character and says a line.
class Master : public MyClass {
 public:
  static constexpr const char* kPath = "Character/MyChar/Master_01";

  std::vector<std::string> _MasterText;
  engine::Ref<engine::GameObject> _ShoutObj;
  engine::Ref<engine::GameObject> _EffectUI;
  engine::Ref<engine::GameObject> _TalkObj;

  void Awake() override;
  // A random line in the shout bubble, kept readable when the master is mirrored.
  void Shout();
  void Talk();
  void HideTalk();

  static void RegisterTemplates();
};

}  // namespace qv
