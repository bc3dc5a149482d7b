#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "online/MyRaidSlotData.h"

namespace engine {
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

class Player;

// The raid HUD: one slot per party hero with its face, name, level and hit points, a jump
// button and the queues of its equipped potions and skills, each use locked by a cool-down.
class RaidInfoUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Raid/RaidInfoUI";
  static constexpr std::string_view kQueueSlotPath = "UI/Raid/RaidInfoSlot";
  static constexpr int kSlots = 3;
  static constexpr float kRefreshSeconds = 0.02f;

  std::vector<engine::Ref<Player>> _PlayerList;
  std::vector<engine::Ref<engine::Transform>> _SlotList;
  std::vector<engine::Ref<engine::ProgressBar>> _HpProgress;
  std::vector<engine::Ref<engine::Label>> _HpLabel;
  std::vector<engine::Ref<engine::GameObject>> _DieObj;

  void Awake() override;

  void SetPlayer(Player& sender);
  void ShowSlot(int Index);
  void ReloadHP();
  void ShowHitEffect(int Index);
  void TouchJump(engine::GameObject* sender);
  void TouchPotionItem(engine::GameObject* sender);
  void TouchSkillItem(engine::GameObject* sender);

  static void RegisterTemplates();

 private:
  engine::Routine StartLock(MyRaidSlotData data);
  engine::Routine IE_ReloadHP();
  void FillQueue(engine::Transform& slot, const std::vector<std::string>& codes, std::string_view queue,
                 int index, void (RaidInfoUI::*touch)(engine::GameObject*));
  void UseQueueItem(engine::GameObject* sender, bool skill);
};

}  // namespace qv
