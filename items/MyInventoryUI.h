#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "items/InventoryData.h"

namespace engine {
class ScrollView;
class Transform;
}  // namespace engine

namespace qv {

class ItemDetailInfo;
class ItemIcon;

// The lobby's inventory screen: capacity tiles with the expansion tile, one slot per inventory
// entry, filter tabs, the selected item's stat sheet and a bar of ten actions that equip,
// unequip and open the item dialogs; also the batch-dismantle mode. Made once per hub scene
// and afterwards switched on and off; the record is saved whenever it goes away.
class MyInventoryUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MyInventoryUI/MyInventory_UI";
  static constexpr std::string_view kSlotPath = "UI/Lobby/MyInventoryUI/ItemSlot";
  static constexpr std::string_view kShadowPath = "UI/Lobby/MyinventoryUI/ItemSlotShadow";
  static constexpr std::string_view kUnlockPath = "UI/Lobby/MyinventoryUI/ItemSlotUnLock";
  static constexpr std::string_view kEquipEffectPath = "UI/Lobby/MyInventoryUI/EquipEffect";
  static constexpr std::string_view kUsePath = "UI/Lobby/MyInventoryUI/UseUI";
  static constexpr std::string_view kSellPath = "UI/Lobby/MyInventoryUI/SellUI";
  static constexpr std::string_view kDestroyPath = "UI/Lobby/MyInventoryUI/DestroyItemUI";
  static constexpr std::string_view kBuffPath = "UI/Lobby/MyInventoryUI/BuffUI";
  static constexpr std::string_view kMergePath = "UI/Lobby/MyInventoryUI/MergeItemUI";
  static constexpr std::string_view kMergeEffectPath = "UI/Lobby/MyInventoryUI/MergeEffectUI";
  static constexpr std::string_view kBookPath = "UI/Lobby/EquipmentBookUI";
  static constexpr std::string_view kBatchDestroyPath = "UI/Lobby/MyInventoryUI/BatchDestroyUI";
  static constexpr std::string_view kEquipSound = "Equip_Item_01";
  static constexpr int kActionCount = 10;

  engine::Ref<engine::GameObject> _TitleBtn;
  engine::Ref<engine::Transform> _BlockTitleBtn;
  engine::Ref<engine::GameObject> _ItemShadow;
  engine::Ref<engine::GameObject> _ItemList;
  engine::Ref<engine::GameObject> _SelectIconSprite;
  std::array<engine::Ref<engine::GameObject>, kActionCount> _ActionBtn;
  engine::Ref<engine::GameObject> _DetailUI;
  engine::Ref<engine::GameObject> _NonDetailUI;
  std::int32_t _SelectUniqueID = 0;
  engine::Ref<engine::GameObject> _SelectItemIcon;
  engine::Ref<engine::GameObject> _DestroyModeSprite;
  std::vector<engine::Ref<engine::GameObject>> _BatchDestroyList;
  engine::Ref<engine::GameObject> _ItemDetailInfo;
  engine::Ref<engine::GameObject> _SortBtn;
  engine::Ref<engine::ScrollView> _ListScrollView;
  int ItemListCount = 0;
  bool _DestroyMode = false;
  engine::Ref<engine::GameObject> _UnlockSlotObj;
  bool _On = false;
  std::string _CurrentSortCode;
  std::vector<std::shared_ptr<InventoryData>> _SaveInventory;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ReloadItemList();
  void ReloadItemInfo();
  void StartSort(std::string Code);
  void MakeItemSlot();
  void ShowAllItem();
  bool CheckSameInventoryData() const;

  // Button handlers.
  void ItemSort(engine::GameObject* button);
  void TouchItem(engine::GameObject* slot);
  void EquipItem();
  void UnEquipItem();
  void UseItem();
  void ShowSellUI();
  void ShowDestroyUI();
  void ShowBuffUI();
  void ShowMergeItemUI();
  void ShowBookUI();
  void TouchDestroyModeBtn();
  void StartBatchDestroyItem();
  void TouchClose();

  void SetDestroyMode(bool On);
  void ResetSelectIcon();
  void ReloadSelectItem();
  void SetActionBtn(int index, bool show, bool on);
  void ResetActionBtn();
  void EquipItemSort();
  // Dims every slot that batch dismantling cannot take (not equipment, or worn).
  void HighlightItemSort();

  // The list slots in their current order, switched-off ones left out.
  std::vector<engine::GameObject*> LiveSlots() const;
  static ItemIcon* IconOf(const engine::GameObject& slot);
  // The screen switched on under the scene's UI root, if any.
  static MyInventoryUI* Shown();
  // ReloadItemList of that screen; nothing when none is shown.
  static void ReloadShown();
  static bool ShowsWornMarker(const ItemIcon& icon);

  static void RegisterTemplates();
  // A hub scene's inventory button: the first press makes the screen under parent and keeps it
  // in held; later presses hide it when shown and show it when hidden.
  static void Toggle(engine::Ref<engine::GameObject>& held, engine::GameObject* parent);

 private:
  void ShowSlot(engine::GameObject& slot);
  void HideSlot(engine::GameObject& slot, bool keepScale);
  void OrderByScore();
  void MoveDimmedLast();
  void UpdateTabs();
  void Reposition();
  void EndDestroyMode();
  void ShowActionsFor(const ItemIcon& icon);
  void MakeEquipEffect();
  engine::GameObject* MakeDialog(std::string_view path);
  // Enchant counts of the snapshot's items when it was taken (an item changed in place counts).
  std::vector<std::int32_t> savedEnchant_;
};

}  // namespace qv
