#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/JumpMoveItem.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace qv {

class ItemData;
class Unit;

// An item a defeated monster left: drawn from the stage's weighted drop list, taken by the
// player's own character or a pet once it has landed, else it blinks and vanishes.
class StageItem : public JumpMoveItem {
 public:
  static constexpr std::string_view kPath = "Item/StageItem";
  static constexpr int kBlinks = 10;
  static constexpr float kBlinkSeconds = 0.05f;

  std::int32_t _HideCount = 10;
  engine::Ref<engine::GameObject> _ItemPos;
  engine::Ref<engine::GameObject> _Obj;
  std::shared_ptr<ItemData> _ItemData;
  bool _GetItem = false;
  engine::Ref<Unit> _EatterUnit;

  void Start() override;
  void OnTriggerStay(engine::Collider& other) override;

  // One code of the list, each as often as its weight (0 or less: never); empty when no
  // weight is positive.
  static std::string DrawItemCode(const std::vector<std::string>& codes,
                                  const std::vector<std::int32_t>& weights);

  static void RegisterTemplates();

 private:
  engine::Routine HideItem();
  void Collect(Unit& unit);
};

}  // namespace qv
