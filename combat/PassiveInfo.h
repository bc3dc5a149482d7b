#pragma once

#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// One stat line of a stat bundle: the stat's name and its value text. The name is set first;
// the value is written by the name set last.
class PassiveInfo : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/PassiveInfo";

  engine::Ref<engine::Label> _Title;
  engine::Ref<engine::Label> _Value;
  // Spelled as the stored screens spell it.
  std::string _PasiveType;

  // A name that is no stat is still kept; the title is then left as it was.
  void SetPassiveType(std::string PassiveType);
  void SetValue(float Value);

  static void RegisterTemplates();
};

}  // namespace qv
