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
class Animator;
class Label;
}  // namespace engine

namespace qv {

class ItemData;

// Evolves a well-enchanted weapon or shield into a piece drawn from its evolution pool, for two
// materials and coins. Everything is decided, paid and saved at the touch; the pot's 7 s only
// stages the views.
class EvolutionDetailUI : public MyClass {
 public:
  static constexpr std::string_view kPickerPath = "UI/BlackSmith/Evolution/EvolutionUI";
  static constexpr float kPotSeconds = 7.0f;

  std::int32_t _UniqueID = 0;
  std::string _EvolutionCode;
  std::shared_ptr<ItemData> _ItemData;
  engine::Ref<engine::GameObject> _SelectItemPos;
  engine::Ref<engine::GameObject> _ResultItemPos;
  engine::Ref<engine::GameObject> _NeedItem;
  std::string _NeedItemCode_A;
  std::int32_t _NeedItemCount_A = 0;
  std::string _NeedItemCode_B;
  std::int32_t _NeedItemCount_B = 0;
  engine::Ref<engine::Animator> _PotAni;
  engine::Ref<engine::GameObject> _UI_A;
  engine::Ref<engine::GameObject> _UI_B;
  engine::Ref<engine::Label> _CoinCostLabel;
  engine::Ref<engine::GameObject> _ItemInfoBtn;
  std::shared_ptr<ItemData> _ResultItemData;

  void Start() override;

  void SetUniqueID(int UniqueID);
  bool SetEvolutionCode();
  void ShowSelectItem();
  void SetNeedItem();
  void ShowNeedItemList();
  void ShowNeedItemSlot(std::string_view ItemCode, int NeedCount, engine::GameObject* view);
  void ShowCoinCost();
  void StartEvolution();
  void ShowItemInfo();
  void DestroyUI();
  void Done();

  // The picker "UI/BlackSmith/Evolution/EvolutionUI" and this screen.
  static void RegisterTemplates();

 private:
  engine::Routine StartEffect();
  // Builds the result from the old piece and the drawn code, swaps them in the inventory.
  void MakeNewItem(const std::string& resultCode);
  int CoinCost() const;

  // The start button works once: the piece it acted on is gone afterwards.
  bool _started = false;
};

}  // namespace qv
