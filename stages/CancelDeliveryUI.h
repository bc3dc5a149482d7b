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

// Shown instead of the board while a mission is accepted: the master's word on it, and the
// choice to go to its stage or give it up for free.
class CancelDeliveryUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/DeliveryBoard/CancelDeliveryUI";
  static constexpr int kMasterLines = 3;

  std::shared_ptr<DeliveryData> _DeliveryData;
  engine::Ref<engine::GameObject> _ThemeObj;
  engine::Ref<engine::Label> _StageNameLabel;
  engine::Ref<engine::Label> _MasterTalkLabel;

  void SetDeliveryData(std::shared_ptr<DeliveryData> mission);
  void SetUnAccept();
  void TouchGotoDelivery();
  void TouchClose();

  static void RegisterTemplates();
};

}  // namespace qv
