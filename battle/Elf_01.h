#pragma once

#include <string>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

// The elf of the event cut-scene: greets the own character that walks into it and speaks the
// lines the cut-scene gives it.
class Elf_01 : public MyClass {
 public:
  static constexpr const char* kPath = "Character/Elf_01";

  engine::Ref<engine::GameObject> _TalkPos;
  engine::Ref<engine::GameObject> _TalkUI;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  // The bubble shows the localised text of the key.
  void Talk(const std::string& Text);

  static void RegisterTemplates();
};

}  // namespace qv
