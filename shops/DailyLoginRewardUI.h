#pragma once

#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace qv {

// The daily login calendar: every day's reward, the days passed and today's, which is claimed
// once; the screen stays until it is.
class DailyLoginRewardUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/DailyLoginRewardUI";
  static constexpr std::string_view kEffectPath = "Effect/LobbyScene/WhiteEffect_03";
  static constexpr std::string_view kClaimSound = "GetItem";

  engine::Ref<engine::GameObject> _List;
  engine::Ref<engine::GameObject> _Slot;
  engine::Ref<engine::GameObject> _SlotEnd;
  bool _Check = false;

  void Start() override;
  void TouchSlot(engine::GameObject* sender);
  void TouchDone();

  static void RegisterTemplates();

 private:
  void FillSlot(engine::GameObject& slot, int day, int loginDay);
};

}  // namespace qv
