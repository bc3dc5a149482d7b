#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace qv {

// The first-clear reward of an adventure stage: pays the moment it is given its code, so the
// clear screen's save that follows holds the reward.
class StageClearRewardUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/MainScene/StageClearRewardUI";

  engine::Ref<engine::GameObject> _ItemIconTarget;
  engine::Ref<engine::GameObject> _ItemInfoLabel;
  engine::Ref<engine::GameObject> _Effect;
  engine::Ref<engine::GameObject> _InfoLabel;
  engine::Ref<engine::GameObject> _CashIcon;
  engine::Ref<engine::GameObject> _CoinIcon;
  engine::Ref<engine::Label> _CoinCountLabel;
  engine::Ref<engine::Label> _CashCountLabel;
  std::string _ItemCode;
  std::int32_t _Count = 0;

  void Awake() override;
  // "Cash", "Coin" or an item code (which goes to the mailbox, so a full inventory loses none).
  void SetItemCodeWithCount(std::string_view ItemCode, std::int32_t Count);
  void GetCash();
  void GetCoin();
  void GetItem();
  // Hides the popup; the payment stays as it was.
  void TouchHide();

  static void RegisterTemplates();
};

}  // namespace qv
