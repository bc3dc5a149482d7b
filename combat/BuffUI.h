#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "items/ItemData.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

class ItemDetailInfo;

// The blessing dialog of the inventory screen: the item before and after renewal, its cost, the
// cost of renewing every used-up worn piece, and the switch for automatic renewal after fights.
class BuffUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MyInventoryUI/BuffUI";
  static constexpr std::string_view kEffectPath = "UI/Lobby/MyInventoryUI/BuffEffect";
  static constexpr std::string_view kAutoBuffKey = "AutoBuff";
  static constexpr std::string_view kTickPath = "UI/AutoBuff/V";
  static constexpr std::string_view kSound = "Potal_01";
  static constexpr float kEffectSeconds = 1.0f;

  std::int32_t _UniqueID = 0;
  std::shared_ptr<ItemData> _ItemData;
  std::int32_t _Cost = 0;
  std::int32_t _AllBuffCost = 0;
  engine::Ref<ItemDetailInfo> _BeforeItemDetailInfo;
  engine::Ref<ItemDetailInfo> _AfterItemDetailInfo;
  engine::Ref<engine::GameObject> _BeforeObj;
  engine::Ref<engine::GameObject> _AfterObj;
  engine::Ref<engine::Label> _CostLabel;
  engine::Ref<engine::Label> _AllBuffCostLabel;

  void Awake() override;

  void SetItemData(std::shared_ptr<ItemData> ItemData, int UniqueID);
  // A copy of the item fully blessed: the "after" preview.
  static std::shared_ptr<ItemData> GetBuffItemData(const ItemData& itemdata);

  // Button handlers.
  void StartBuff();
  void TouchFreeBuff();
  void TouchAllBuff();
  void SetAutoItemBuff();
  void TouchClose();

  void ShowBuffCost();
  void ShowAutoItemBuffIcon();
  void ShowAllBuffCost();

  // Inventory ids of the pieces any hero wears, each once, in wearing order; references whose
  // item has gone are left out.
  static std::vector<std::int32_t> WornUniqueIDs();
  // Renews the entry's blessing and refreshes what shows it (inventory, stats, lobby badge),
  // reports the quest and saves; false when the entry has gone.
  static bool RenewBuff(std::int32_t UniqueID);

  static void RegisterTemplates();

 private:
  static ItemDetailInfo* MakeSheet(engine::GameObject* panel);
  static void ShowRenewal();
  static void RefreshAfterRenewal();
};

}  // namespace qv
