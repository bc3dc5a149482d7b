#pragma once

#include <string>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
class Sprite;
class Typewriter;
}  // namespace engine

namespace qv {

// The speech bubble ("UI/TalkUI"): a text that types itself out and hides 6 s after the last line.
class TalkUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/TalkUI";
  static constexpr float kShowSeconds = 6.0f;

  engine::Ref<engine::Label> _TextLabel;
  engine::Ref<engine::Sprite> _TextSprite;
  engine::Ref<engine::Typewriter> _TE;
  engine::Ref<engine::GameObject> _UI;

  void SetText(std::string Text);
  void Update() override;

  static void RegisterTemplates();

 private:
  engine::Routine HideLater();
};

}  // namespace qv
