#pragma once

#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace qv {

// The secret shop scene's manager: a window and a stock on entering, the first visit's story,
// and the way to the goods, the inventory and back to town.
class SecretShopMgr : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "SecretShopScene";
  static constexpr std::string_view kStoryPath = "UI/Lobby/Story_UI";
  static constexpr std::string_view kStoryCode = "SecretShop_01_1";
  static constexpr std::string_view kMusic = "GachaBGM_01";

  static inline engine::Ref<SecretShopMgr> Singleton;

  engine::Ref<engine::GameObject> _MyInventory;
  engine::Ref<engine::GameObject> _MainUI;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowSecretShopUI();
  void ShowMyInventory();
  void TouchShowTalk();
  void GotoLobby();

  // Its screen root for MyUtil::GetMainUI.
  static void Register();

 private:
  // The story screen with the shop's story; false (warned) while it is not in this build.
  bool ShowStory();
};

}  // namespace qv
