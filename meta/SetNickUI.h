#pragma once

#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class InputField;
class Label;
}  // namespace engine

namespace qv {

// The new player's first step: the nickname entry, its confirmation panel and the server's
// check that the name is free in the player's country. It ends only with a name stored and
// saved, so the next start keeps what this session plays.
class SetNickUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/SetNickUI";
  static constexpr std::string_view kCheckPath = "/QV/Check_Nick_01.php";
  static constexpr int kMaxLength = 9;

  engine::Ref<engine::InputField> _NickLabel;
  engine::Ref<engine::GameObject> _CheckUI;
  engine::Ref<engine::GameObject> _Loading;
  std::string _Nick;

  // Keeps a-z, A-Z, 0-9 and U+AC00..U+D7AF, in order; everything else goes, spaces too.
  static std::string CleanNick(std::string_view typed);
  // The alert key that refuses a cleaned name, empty when it may be offered.
  static std::string_view RefusalOf(std::string_view nick);

  void StartCheck();
  void TouchCancel();
  void CheckNickBtn();
  void FinalDone();
  engine::Routine CheckNick();

  void OnDestroy() override;

  static void RegisterTemplates();
};

}  // namespace qv
