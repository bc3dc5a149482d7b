#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "items/ItemData.h"

namespace qv {

// The gacha's result screen: the drawn items, already in the mailbox. One item shows large with
// Done; a package of more shows only Bonus, whose one free draw opens its item and then Done.
class GachaResultUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Gacha/GachaResultUI";
  static constexpr std::string_view kBonusEffectPath = "Effect/LobbyScene/WhiteEffect_03";
  static constexpr float kSmallWidth = 940.0f;
  static constexpr float kSmallScale = 1.6f;

  // Shared with the scene's controller.
  std::vector<std::shared_ptr<ItemData>> _ItemDataList;
  engine::Ref<engine::GameObject> _Grid;
  engine::Ref<engine::GameObject> _DoneBtn;
  engine::Ref<engine::GameObject> _BonusBtn;

  void ShowItemList();
  void SetItemDataList(std::vector<std::shared_ptr<ItemData>> list);
  void GetBonus();
  void DestroyUI();
  void SetSmallUI();

  static void RegisterTemplates();

 private:
  void ShowDone();
};

}  // namespace qv
