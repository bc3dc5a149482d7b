#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

class AdditivePassive;
class ItemData;

// The reforge slot picker: a piece's stat sheet and its one or two crystal slots; touching a
// slot opens the crystal picker for it.
class ReforgetSelectItemUI : public MyClass {
 public:
  static constexpr std::string_view kPickerPath = "UI/BlackSmith/Reforge/ReforgeUI";
  static constexpr std::string_view kCrystalListPath = "UI/BlackSmith/Reforge/CrystalListUI";

  std::int32_t _UniqueID = 0;
  engine::Ref<engine::GameObject> _ItemDetailInfo;
  std::shared_ptr<ItemData> _ItemData;
  engine::Ref<engine::GameObject> _Slot_1;
  engine::Ref<engine::GameObject> _Slot_2;

  void Awake() override;

  void SetUniqueID(int UniqueID);
  void ShowDetailUI();
  void ShowAdditivePassiveSlot();
  void SetSmallUI();
  void SetAdditiveSlot(engine::GameObject* view, const AdditivePassive& slot);
  void TouchSlotBtn(engine::GameObject* button);
  void DestroyUI();

  // The reforge picker and this screen.
  static void RegisterTemplates();
};

}  // namespace qv
