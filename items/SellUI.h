#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "items/ItemData.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The sell dialog for one inventory entry: how many units to sell, with plus, minus and
// maximum buttons that repeat faster the longer they are held, and the coins it yields.
class SellUI : public engine::Component {
 public:
  static constexpr float kStartSpeed = 0.08f;
  static constexpr float kFastSpeed = 0.01f;
  static constexpr float kHoldDelay = 0.5f;
  static constexpr float kSpeedUpAfter = 2.0f;

  std::int32_t _UniqueID = 0;
  std::shared_ptr<ItemData> _ItemData;
  engine::Ref<engine::GameObject> _SellItemSlot;
  std::array<engine::Ref<engine::Label>, 2> _SellItemCountLabel;
  engine::Ref<engine::Label> _GetCoinLabel;
  std::int32_t _ItemPrice = 0;
  std::int32_t _SellCount = 1;
  std::int32_t _MaxItemCount = 0;
  engine::Ref<engine::Label> _MaxItemCountLabel;
  float _Speed = kStartSpeed;

  void SetUniqueID(int UniqueID);
  void ShowInfo();
  void PlusCount();
  void MinusCount();
  void BtnPress(engine::GameObject* button);
  void BtnRelease(engine::GameObject* button);
  void SellItem();
  void TouchClose();
  // A tap on plus or minus steps once unless the hold already stepped.
  void TapPlus();
  void TapMinus();

  static void RegisterTemplates();

 private:
  engine::Routine Repeat(bool plus);
  engine::Routine SpeedUp();
  void StopHolds();
  int heldSteps_ = 0;
};

}  // namespace qv
