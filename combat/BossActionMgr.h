#pragma once

#include <string>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

class BossAction;
class Boss_DbRow;
class Monster;

// A boss's scheduler: again and again draws an action pattern from the bag of its hit-point
// band, makes it under the boss and waits the pattern's length plus the row's cool-down.
class BossActionMgr : public MyClass {
 public:
  // Set while another system drives the boss: no pattern starts.
  bool _UseAciton = false;
  engine::Ref<Monster> _MyUnit;
  const Boss_DbRow* _BossDB = nullptr;
  std::vector<std::string> _Action100List;
  std::vector<std::string> _Action50List;
  std::vector<engine::Ref<engine::GameObject>> _ActionList;

  void Awake() override;
  void Start() override;

  void SetBossDB();
  void SetAllActionCodeList();
  // The bag of a hit-point percent: none above 100.
  const std::vector<std::string>* GetActionCodeList(int HPPercent) const;
  static std::vector<std::string> GetActionCodeList(const std::vector<std::string>& ActionList,
                                                    const std::vector<int>& ProbabilityList);
  // What the scheduler counts for a pattern: its steps' times, invulnerability left out.
  static float GetActionDuraion(const BossAction& BossSkill);

 private:
  engine::Routine Schedule();
};

}  // namespace qv
