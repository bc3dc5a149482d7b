/*
 * Keeps a boss supplied with attack patterns while it lives. Awake finds the monster, Start loads
 * its table row and fills two bags of pattern codes, and Schedule then loops: it picks the bag
 * from the current hit points, draws a code, makes that pattern under the boss and sleeps. The
 * patterns run on their own objects; _ActionList keeps references to them so that they can be
 * switched off when the boss dies.
 */
#include "combat/BossActionMgr.h"

#include <algorithm>

#include "battle/Monster.h"
#include "combat/BossAction.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "shops/CharData.h"
#include "tables/Boss_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

void BossActionMgr::Awake() { _MyUnit = GetComponentInParent<Monster>(true); }

// The row comes first because the bags are read from it; without a row no schedule starts, even
// when custom codes fill the bags.
void BossActionMgr::Start() {
  SetBossDB();
  SetAllActionCodeList();
  if (_BossDB) StartRoutine("Schedule", Schedule());
}

void BossActionMgr::SetBossDB() {
  _BossDB = nullptr;
  Monster* boss = _MyUnit.Get();
  if (!boss) {
    engine::Log::Warning("BossActionMgr: " + _gameObject().Name() + " is not under a monster");
    return;
  }
  _BossDB = TableRegistry::_Boss_DB->FindRow(boss->_MobCode);
  if (!_BossDB)
    engine::Log::Warning("BossActionMgr: no boss row " + boss->_MobCode + "; the boss runs no patterns");
}

std::vector<std::string> BossActionMgr::GetActionCodeList(const std::vector<std::string>& ActionList,
                                                          const std::vector<int>& ProbabilityList) {
  return MyUtil::GetBossActionBag(ActionList, ProbabilityList);
}

void BossActionMgr::SetAllActionCodeList() {
  // Custom codes serve both bands as they stand, unshuffled and without probabilities.
  if (!CustomData::_BossActionList.empty()) {
    _Action100List = _Action50List = CustomData::_BossActionList;
    return;
  }
  if (!_BossDB) return;
  _Action100List = GetActionCodeList(_BossDB->_HP_100_Action, _BossDB->_HP_100_Probability);
  _Action50List = GetActionCodeList(_BossDB->_HP_50_Action, _BossDB->_HP_50_Probability);
  SimpleScript::ShuffleList(_Action100List);
  SimpleScript::ShuffleList(_Action50List);
}

const std::vector<std::string>* BossActionMgr::GetActionCodeList(int HPPercent) const {
  if (HPPercent > 100) return nullptr;
  return HPPercent > 50 ? &_Action100List : &_Action50List;
}

float BossActionMgr::GetActionDuraion(const BossAction& BossSkill) {
  float total = 0.0f;
  // A 2 second wait with a 0.5 second finish delay counts 2.5, and a safe-mode step adds nothing.
  for (const MyBossActionList& step : BossSkill._BossActionList)
    if (step._ActionType != BossActionType::SafeMode) total += step._FinishDelay + step._Duration;
  return total;
}

engine::Routine BossActionMgr::Schedule() {
  for (;;) {
    Monster* boss = _MyUnit.Get();
    if (!boss || !_BossDB) co_return;
    if (boss->_IsDie) {
      for (const auto& action : _ActionList)
        if (action) action->SetActive(false);
      co_return;
    }
    if (_UseAciton) {
      co_await engine::NextFrame();
      continue;
    }
    const int max = boss->_CharData ? MyUtil::GetMaxHP(*boss->_CharData) : 0;
    if (max <= 0) {
      engine::Log::Warning("BossActionMgr: " + boss->_MobCode +
                           " has no hit points to read; no more patterns");
      co_return;
    }
    const float share = static_cast<float>(boss->_CharData->_HP) / static_cast<float>(max);
    // The fraction is cut off: 505 of 1000 hit points gives 50, which already falls in the low
    // band.
    const int percent = static_cast<int>(share * 100.0f);
    const std::vector<std::string>* bag = GetActionCodeList(percent);
    if (!bag || bag->empty()) {
      engine::Log::Warning("BossActionMgr: " + boss->_MobCode + " has no pattern for " +
                           std::to_string(percent) + " %; no more patterns");
      co_return;
    }
    // The drawn code stays in the bag, so the same pattern can come twice in a row.
    const std::string& code =
        (*bag)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(bag->size())))];
    // Finished patterns remove themselves.
    std::erase_if(_ActionList, [](const engine::Ref<engine::GameObject>& a) { return !a; });
    engine::GameObject* made =
        SimpleScript::MakeObjectWithParent("Skill/BossSkill/" + code, &boss->GetGameObject());
    BossAction* action = made ? made->GetComponent<BossAction>() : nullptr;
    float length = 0.0f;
    if (action) {
      _ActionList.emplace_back(made);
      // Measured now because the pattern zeroes some of its durations as it runs.
      length = GetActionDuraion(*action);
    } else {
      engine::Log::Warning("BossActionMgr: Skill/BossSkill/" + code + " is no action pattern");
      if (made) engine::Destroy(made);
    }
    // A failed draw leaves length at 0 and still waits the cool-down. With a cool-down of 3 and a
    // pattern of 2.5 the next draw comes after 5.5 seconds.
    co_await engine::WaitSeconds(SimpleScript::RangeConvertToValue(_BossDB->_Action_Cool_Time) + length);
  }
}

}  // namespace qv
