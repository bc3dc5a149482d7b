#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
}  // namespace engine

namespace qv {

class ItemData;

// The blacksmith's equipment picker. One class serves every workshop screen that acts on one
// piece; the template sets the mode (_Type), which decides what is listed and what the select
// button opens.
class EquipmentListUI : public MyClass {
 public:
  static constexpr std::string_view kEnchant = "Enchant";
  static constexpr std::string_view kReforge = "Reforge";
  static constexpr std::string_view kRevalue = "Revalue";
  static constexpr std::string_view kEvolution = "Evolution";
  static constexpr std::string_view kBlackSmithEquipment = "BlackSmithEquipment";

  static constexpr std::string_view kSlotPath = "UI/BlackSmith/ItemSlot";
  static constexpr std::string_view kShadowSlotPath = "UI/BlackSmith/ShadowSlot";
  static constexpr std::string_view kEnchantDetailPath = "UI/BlackSmith/EnchantDetailUI";
  static constexpr std::string_view kReforgeSelectPath = "UI/BlackSmith/Reforge/ReforgeSelectItemUI";
  static constexpr std::string_view kRevalueDetailPath = "UI/BlackSmith/RevalueDetailUI";
  static constexpr std::string_view kEvolutionDetailPath = "UI/BlackSmith/Evolution/EvolutionDetailUI";

  std::string _Type;
  engine::Ref<engine::GameObject> _DetailUI;
  engine::Ref<engine::GameObject> _InfoLabel;
  engine::Ref<engine::GameObject> _ItemList;
  engine::Ref<engine::GameObject> _ShadowList;
  engine::Ref<engine::Button> _SelectItemBtn;
  engine::Ref<engine::GameObject> _NoItemInfo;
  engine::Ref<engine::GameObject> _SelectItemSprite;
  std::int32_t _SelectUniqueID = -1;
  std::shared_ptr<ItemData> _SelectItemData;
  engine::Ref<engine::GameObject> _ItemDetailInfo;
  // The enchant or revalue dialog opened last; no second one opens while it lives.
  engine::Ref<engine::GameObject> _OpenDialog;

  void Awake() override;
  void Start() override;

  void ShowEquipmentItemList();
  void TouchItem(engine::GameObject* slot);
  void TouchSelectItemBtn();
  void ShowEvolInfoUI();

  // A picker screen of that mode: its root (with the component) and the child "UI" holding the
  // list "UI/InvenList", the stat sheet's holder, the hint, the empty note and the marker; the
  // select button for the modes that open a dialog; the evolution requirements in "Evolution".
  static engine::GameObject& BuildPicker(std::string name, std::string_view mode, int depth);
  static void RegisterTemplates();

 private:
  void ResetUI();
  void SetSelectButton(bool on);
  engine::Routine HalfHideBtn();
  void AddSlot(int UniqueID, bool withCount, bool reacts);
};

}  // namespace qv
