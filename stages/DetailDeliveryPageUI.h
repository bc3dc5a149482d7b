#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

class DeliveryData;

// A mission's page: its heroes, rewards, level, theme and stage; from it the player accepts the
// mission or starts its stage at once through the loadout.
class DetailDeliveryPageUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/DeliveryBoard/DetailDeliveryPageUI";
  static constexpr int kHeroSlots = 4;

  std::shared_ptr<DeliveryData> _DeliveryData;
  engine::Ref<engine::GameObject> _ThemeObj;
  engine::Ref<engine::GameObject> _LevelList;
  engine::Ref<engine::GameObject> _HeroList;
  engine::Ref<engine::GameObject> _HeroShadowList;
  engine::Ref<engine::Label> _StageNameLabel;
  engine::Ref<engine::Label> _RewardCoinLabel;
  engine::Ref<engine::Label> _RewardKeyLabel;

  void SetDeliveryData(std::shared_ptr<DeliveryData> mission);
  void TouchAccept();
  void ShowWorldMapUI();
  void TouchClose();

  // The theme part of a stage code with its difficulty offset ("101" of "Stage_101_3_1").
  static std::string ThemeText(std::string_view stageCode);
  static void RegisterTemplates();

 private:
  // False, with the board's renewal announced and the page closed, for a mission a new board
  // has replaced meanwhile.
  bool StillOffered();
  void CloseBoard();
};

}  // namespace qv
