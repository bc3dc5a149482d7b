#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace qv {

class ItemData;

// The reforge crystal picker for one slot of a piece: the crystals held, the fitting cost of
// the one touched, and the start button that pays and opens the result screen.
class CrystalListUI : public MyClass {
 public:
  static constexpr std::string_view kEventPath = "UI/BlackSmith/Reforge/ReforgeEventUI";
  static constexpr int kTextCount = 5;

  std::int32_t _UniqueID = 0;
  std::int32_t _AdditivePassiveIndex = 0;
  engine::Ref<engine::GameObject> _ShadowList;
  engine::Ref<engine::GameObject> _ItemList;
  engine::Ref<engine::GameObject> _DetailUI;
  engine::Ref<engine::GameObject> _InfoLabel;
  engine::Ref<engine::GameObject> _SelectItemSprite;
  engine::Ref<engine::Label> _TextLabel;
  engine::Ref<engine::GameObject> _ItemPos;
  engine::Ref<engine::Label> _ItemName;
  engine::Ref<engine::GameObject> _HereObj;
  engine::Ref<engine::GameObject> _ItemDetailInfo;
  std::shared_ptr<ItemData> _SelectItemData;
  engine::Ref<engine::GameObject> _NoItemInfo;
  engine::Ref<engine::Button> _StartBtn;
  engine::Ref<engine::Label> _CostLabel;
  std::int32_t _Cost = 0;

  void Awake() override;

  void SetUniqueID(int UniqueID, int AdditivePassiveIndex);
  void ShowRandomText();
  void ShowMagicStoneList();
  void ItemSortUniquePoint();
  void ShowItemIcon();
  void ShowHereObj();
  void TouchItem(engine::GameObject* slot);
  void ShowCost(std::string_view ItemCode);
  void TouchStartBtn();
  void DestroyUI();

  static void RegisterTemplates();

 private:
  // The result screen opened by the start button; the button does nothing while it lives.
  engine::Ref<engine::GameObject> _OpenResult;
};

}  // namespace qv
