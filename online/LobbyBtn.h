#pragma once

#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace qv {

// The town's buildings: the farm, the delivery board, the master's building, the secret shop,
// the portal, the world map, and the notice button.
class LobbyBtn : public engine::Component {
 public:
  static constexpr std::string_view kDeliveryBoardPath = "UI/Lobby/DeliveryBoard/DeliveryBoard_UI";
  static constexpr std::string_view kPotalPath = "UI/Lobby/PotalUI/PotalUI";
  static constexpr std::string_view kEquipPotionPath = "UI/Lobby/StageListUI/EquipPotionUI";
  static constexpr std::string_view kSecretShopScene = "SecretShopScene";

  // The detail button of the master's building while it is open.
  engine::Ref<engine::GameObject> _MasterDetailBtn;

  void GotoFarm();
  void ShowQuestBoard();
  void ShowMasterDetailBoard(engine::GameObject* building);
  void GotoSecretShop();
  void ShowPotalUI();
  void ShowWorldMapUI();
  void ShowNoticeUI();

 private:
  void HideMasterDetail();
};

}  // namespace qv
