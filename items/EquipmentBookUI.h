#pragma once

#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Grid;
class Label;
}  // namespace engine

namespace qv {

// The equipment book: every weapon, shield and accessory of the item table in table order,
// owned ones drawn as themselves and the others as silhouettes, with the owned share. The grid
// is built a few slots a frame behind a loading mark.
class EquipmentBookUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/EquipmentBookUI";
  static constexpr int kSlotsPerFrame = 10;

  engine::Ref<engine::GameObject> _List;
  engine::Ref<engine::Grid> _Grid;
  engine::Ref<engine::Label> _CompletePercentLabel;
  engine::Ref<engine::Label> _CurrentCount;
  engine::Ref<engine::GameObject> _LoadingUI;

  void Start() override;
  void ShowCurrentCount();
  void TouchClose();

  // "[ff3333](owned / total)" and the owned share as "0.00%", never below 1.00%.
  static std::string CountText(int owned, int total);
  static std::string PercentText(int owned, int total);

  static void RegisterTemplates();

 private:
  engine::Routine ShowAllEquipment();
};

}  // namespace qv
