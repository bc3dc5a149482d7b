#pragma once

#include <memory>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "online/ServerPlayer.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The name button over another player in the town; touching it opens the profile screen. The
// button shows only while the town's toggle shows names (UserMgr::_CheckLobbyUser).
class TouchAnotherChar : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/TouchAnotherChar";

  std::shared_ptr<ServerPlayer> _PlayerData;
  engine::Ref<engine::Label> _Nick;
  engine::Ref<engine::GameObject> _Btn;

  // Registers in the lobby's list of name buttons, then shows or hides the button.
  void Start() override;
  void SetServerPlayer(std::shared_ptr<ServerPlayer> player);
  void TouchBtn();
  void SetBtn();

  static void RegisterTemplates();
};

}  // namespace qv
