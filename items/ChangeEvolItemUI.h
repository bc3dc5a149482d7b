#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace qv {

class ItemDetailInfo;
class ItemIcon;

// Trades units of one evolution material, fee items and coins for units of the other. The trade
// is checked whole (both counts, the room for the result) before anything is taken, and saved.
class ChangeEvolItemUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/BlackSmith/ChangeEvolItemUI";
  static constexpr std::string_view kEffectPath = "Effect/LobbyScene/WhiteEffect_02";
  static constexpr std::string_view kMaterialA = "Item_000060";
  static constexpr std::string_view kMaterialB = "Item_000061";

  engine::Ref<engine::GameObject> _DetailUI;
  engine::Ref<engine::GameObject> _InfoLabel;
  engine::Ref<engine::GameObject> _ShadowList;
  engine::Ref<engine::GameObject> _ItemList;
  engine::Ref<engine::Button> _ChangeBtn;
  engine::Ref<engine::GameObject> _NoItemInfo;
  engine::Ref<engine::GameObject> _SelectItemSprite;
  engine::Ref<ItemDetailInfo> _IDI;
  std::int32_t _SelectUniqueID = -1;
  std::string _ItemBCode = "Item_000048";
  engine::Ref<engine::Label> _ItemB_NameLabel;
  engine::Ref<ItemIcon> _ItemB_ItemIcon;
  engine::Ref<engine::Label> _ItemB_CountLabel;
  engine::Ref<engine::Label> _ItemA_NameLabel;
  engine::Ref<ItemIcon> _ItemA_ItemIcon;
  engine::Ref<engine::Label> _ItemA_CountLabel;
  engine::Ref<ItemIcon> _ResultItem_ItemIcon;
  engine::Ref<engine::GameObject> _Talk_A;
  engine::Ref<engine::GameObject> _Talk_B;
  std::string _EquipItemCode;
  std::string _ResultItemCode;
  engine::Ref<engine::GameObject> _EquipEffectObj;
  engine::Ref<engine::Label> _CoinLabel;

  void Awake() override;
  void Start() override;

  void ShowItemList();
  void ShowItemB();
  void ShowCoinCost();
  void TouchItem(engine::GameObject* slot);
  void ShowEquipItem();
  void ShowResultItem();
  void ShowCost();
  void TouchChangeBtn();
  void ShowResultItemInfo();
  void ShowItemBInfo();

  static void RegisterTemplates();

 private:
  // Entry i of _Change_Evol_Item_Cost; 0 (logged once per read) when the list is short.
  static int Cost(std::size_t i);
  void ShowInfo(std::string_view ItemCode);
};

}  // namespace qv
