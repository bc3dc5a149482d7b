#pragma once

#include <string>

#include "battle/MyLogType.h"
#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// One line of the battle log: a coloured heading by kind, then the text.
class LogText : public MyClass {
 public:
  static constexpr const char* kPath = "UI/MainScene/LogText";

  MyLogType _LogType = MyLogType::System;
  engine::Ref<engine::Label> _TitleLabel;
  engine::Ref<engine::Label> _TextLabel;

  // The text is shown as given: callers localise it.
  void SetLogText(MyLogType LogType, const std::string& Text);

  static void RegisterTemplates();
};

}  // namespace qv
