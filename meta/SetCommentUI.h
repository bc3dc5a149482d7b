#pragma once

#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class InputField;
}  // namespace engine

namespace qv {

// The lobby and skill comments of the hero panel: both are checked for length and for the
// characters the server's text files cannot carry. Nothing is stored or sent.
class SetCommentUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/SetCommentUI";
  static constexpr int kMaxLength = 14;

  engine::Ref<engine::InputField> _LobbyCommentLabel;
  engine::Ref<engine::InputField> _SkillCommentLabel;

  // The alert key that refuses a comment, empty when it passes (an untouched one always does).
  static std::string_view RefusalOf(std::string_view comment);

  void SetComment();

  static void RegisterTemplates();
};

}  // namespace qv
