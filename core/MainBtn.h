#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace qv {

// The menu bar shared by the hub scenes (lobby, blacksmith, gacha): mailbox, inventory,
// blacksmith, back to the lobby, the equipment gacha menu, and a button that opens or closes a
// screen template under the scene's screen root.
class MainBtn : public engine::Component {
 public:
  static constexpr std::string_view kMessageUIPath = "UI/Lobby/MessageUI/MessageUI";
  static constexpr std::string_view kInventoryPath = "UI/Lobby/MyInventoryUI/MyInventory_UI";
  static constexpr std::string_view kGachaMenuPath = "UI/Gacha/GachaMenuUI";
  static constexpr std::string_view kBlackSmithScene = "BlackSmithScene";
  static constexpr std::string_view kLobbyScene = "LobbyScene";

  // What the hub managers lend the menu bar (core cannot include them). Each manager's file
  // sets its part once; code wiring, so it outlives scenes and resets.
  struct Hooks {
    // The lobby manager's open mailbox and inventory screens; null while no lobby manager is live.
    std::function<engine::Ref<engine::GameObject>*()> lobbyMessageUI;
    std::function<engine::Ref<engine::GameObject>*()> lobbyInventory;
    // Makes the next lobby fade in.
    std::function<void()> setLobbyFadeIn;
    // The blacksmith's background camera back to its start; nothing while that scene is not live.
    std::function<void()> resetPositionBGCam;
  };
  static Hooks& GetHooks();

  engine::Ref<engine::GameObject> _MainUI;

  void Start() override;

  void ShowMyMessageUI();
  void ShowMyInventory();
  void TouchBlackSmithBtn();
  void GoToLobby();
  void ShowEquipmentGachaUI();
  // Opens the template's screen under _MainUI, or closes everything there when the first
  // screen is that template's.
  void MakeUI(const std::string& templatePath);

 private:
  void ShowLobbyScreen(const std::function<engine::Ref<engine::GameObject>*()>& slotOf, std::string_view path,
                       std::string_view what);
};

}  // namespace qv
