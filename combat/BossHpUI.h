#pragma once

#include <cstdint>
#include <string>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

class Unit;

// The boss's bar at the top of the battle HUD: its name, its hit points as a percent (or a
// number for the raid boss) and a trailing back bar that catches up after each hit.
class BossHpUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/BossHpUI";
  static constexpr const char* kRaidPath = "UI/RaidHpUI";

  engine::Ref<engine::ProgressBar> _ProgressBar;
  engine::Ref<engine::ProgressBar> _BackProgressBar;
  engine::Ref<engine::Label> _NameLabel;
  engine::Ref<engine::Label> _ProgressLabel;
  engine::Ref<engine::Label> _LvLabel;
  engine::Ref<Unit> _Unit;

  void SetBossHpUI(Unit& sender, const std::string& name);
  void SetBossHpUI(Unit& sender, const std::string& name, int Lv);
  void ReloadHpPercent() { Reload(false); }
  void ReloadHpValue() { Reload(true); }
  // Whole percent rounded up, in 64-bit integers so 15 of 100 reads 15; 0 without hit points.
  static std::int64_t Percent(std::int64_t hp, std::int64_t maxHp);

  static void RegisterTemplates();

 private:
  void Reload(bool value);
  engine::Routine SetBack(float from);
};

}  // namespace qv
