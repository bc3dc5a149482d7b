#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "online/ServerPlayer.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// Another player's published profile: the hero with its weapon and shield, level, nick, the
// stat sheet, the three worn pieces with enchant and crystals, the lobby comment and the play
// time. Opened by the lobby's name buttons and the league podium, which hand it the profile.
class AnotherPlayerUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/AnotherPlayerUI";
  // Its English text is "No Comment".
  static constexpr std::string_view kNoCommentKey = "AnotherPlayer_NoComment_01";
  static constexpr float kNoCommentAlpha = 0.3f;

  std::shared_ptr<ServerPlayer> _PlayerData;
  engine::Ref<engine::Label> _LvLabel;
  engine::Ref<engine::Label> _NickLabel;
  engine::Ref<engine::GameObject> _CharPos;
  engine::Ref<engine::GameObject> _PassivePos;
  // Weapon, shield and accessory: each holds the icon's slot "Icon" and the name label "Name".
  std::array<engine::Ref<engine::GameObject>, 3> _EquipItemPos;
  engine::Ref<engine::Label> _PlayTimeLabel;
  engine::Ref<engine::Label> _LobbyCommentLabel;

  // The only entry point: keeps a copy of the profile and builds the model, the information
  // and the play time.
  void SetServerPlayer(const ServerPlayer& player);
  void TouchClose();

  // The play time of a profile's free text: none unless it is a whole number of minutes.
  static std::optional<std::string> PlayTimeText(std::string_view minutes);

  static void RegisterTemplates();

 private:
  void MakeModel();
  void ShowInfo();
  void ShowEquipment();
  void ShowPlayTime();
};

}  // namespace qv
