#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "items/ItemData.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The merge dialog: how many merges of a stack to make, each taking _NeedMergeCount units and
// _MergePrice coins for one unit of its _MergeResult.
class MergeItemUI : public engine::Component {
 public:
  static constexpr float kHoldDelay = 0.35f;
  static constexpr float kHoldStep = 0.08f;

  std::shared_ptr<ItemData> _ItemData;
  std::int32_t _UniqueID = 0;
  std::int32_t _ItemMergeCost = 0;
  std::int32_t _Cost = 0;
  engine::Ref<engine::GameObject> _BeforeUI;
  engine::Ref<engine::GameObject> _AfterUI;
  std::int32_t _NeedItemCount = 0;
  engine::Ref<engine::Label> _TotalNeedItemCount;
  std::int32_t _MergeCount = 1;
  std::vector<engine::Ref<engine::Label>> _MergeCountLabel;
  engine::Ref<engine::Label> _CostLabel;
  std::int32_t _CurrentItemCount = 0;
  engine::Ref<engine::Label> _CurentItemCountLabel;
  std::string _MergeResultItemCode;

  void SetItemData(std::shared_ptr<ItemData> ItemData, int UniqueID);
  void ShowCount();
  void MergeCountPlus();
  void MergeCountMinus();
  void BtnPress(engine::GameObject* button);
  void BtnRelease(engine::GameObject* button);
  void TouchItemIcon(engine::GameObject* tapped);
  void StartMerge();
  void TouchClose();
  // A tap on plus or minus steps once unless the hold already stepped.
  void TapPlus();
  void TapMinus();

  // Whether the results of merging `need` units of the entry fit the inventory.
  bool ResultsFit(std::int32_t need) const;

  static void RegisterTemplates();

 private:
  engine::Routine AutoPlus();
  engine::Routine AutoMinus();
  int heldSteps_ = 0;
};

}  // namespace qv
