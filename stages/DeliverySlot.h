#pragma once

#include <memory>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

class DeliveryData;

// One mission on the delivery board: its theme, level and rewards; a cleared one is marked
// done and no longer opens.
class DeliverySlot : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/DeliveryBoard/DeliverySlot";

  std::shared_ptr<DeliveryData> _DeliveryData;
  engine::Ref<engine::GameObject> _ThemeList;
  engine::Ref<engine::GameObject> _LevelList;
  engine::Ref<engine::Label> _StageLabel;
  engine::Ref<engine::Label> _RewardKeyLabel;
  engine::Ref<engine::Label> _RewardCoinLabel;
  engine::Ref<engine::GameObject> _DoneIcon;
  bool _IsDone = false;

  void SetDeliveryData(std::shared_ptr<DeliveryData> mission);
  void TouchSlot();

  static void RegisterTemplates();
};

}  // namespace qv
