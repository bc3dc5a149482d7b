#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace qv {

class ItemIcon;

// Raises the active character's level cap by one for evolution stones and coins, once the
// character stands at its cap and its level rows go further.
class CharEvolUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/CharEvolUI";
  static constexpr float kEffectSeconds = 2.0f;

  engine::Ref<engine::GameObject> _CharPos;
  std::int32_t _MaxLv = 0;
  engine::Ref<engine::Label> _MaxLvLabel;
  std::string _CostA_ItemCode = "Item_000049";
  engine::Ref<engine::Label> _CharNameLabel;
  engine::Ref<ItemIcon> _CostA_ItemIcon;
  engine::Ref<engine::Label> _CostA_NameLabel;
  engine::Ref<engine::Label> _CostA_ValueLabel;
  engine::Ref<engine::Label> _CoinCostLabel;
  engine::Ref<engine::GameObject> _EffectUI;
  engine::Ref<engine::Label> _CurrentLvLabel;
  std::int32_t _CostA_Cost = 0;
  std::int32_t _Coin_Cost = 0;

  void Start() override;
  void TouchStart();
  void Close();
  // Evolutions done so far: the cap above the default cap.
  int GetEvolCount() const;

  static void RegisterTemplates();

 private:
  // False (with the alert, the screen closing) when there is nothing to evolve.
  bool ShowCost();
  void ShowLabels();
  engine::Routine StartEvol();

  bool busy_ = false;
};

}  // namespace qv
