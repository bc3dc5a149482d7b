#include "stages/UseItemMgr.h"

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/MyLogType.h"
#include "battle/Player.h"
#include "core/MyUtil.h"
#include "engine/time/Time.h"
#include "meta/MyQuestCode.h"
#include "shops/CharData.h"
#include "tables/Config_Db.h"

namespace qv {

engine::Ref<UseItemMgr> UseItemMgr::Instance;

void UseItemMgr::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void UseItemMgr::SetPlayer() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  _MyPlayer = director ? director->GetMyCharPlayer() : nullptr;
}

void UseItemMgr::UsePotion(int Index) {
  (void)Index;  // the slot of the bar; the potion drunk is always the loadout's first
  Player* player = _MyPlayer.Get();
  if (!player || !player->_CharData || player->_CharData->_Equip_Potion.empty() || player->_IsDie ||
      _HpPotionLock)
    return;
  if (MainUIMgr::Singleton)
    MainUIMgr::Singleton->ShowLog(MyLogType::System, MyUtil::GetLocalizeTextWithKey("Log_05"));
  auto& potions = player->_CharData->_Equip_Potion;
  player->UseHpPotion(potions.front());
  potions.erase(potions.begin());
  MyUtil::AddAchievementValue("Achievement_11");
  MyUtil::CheckQuestCode(MyQuestCode::Use_Potion_01);
  StartRoutine("StartLockHpSlot", StartLockHpSlot());
}

engine::Routine UseItemMgr::StartLockHpSlot() {
  _HpPotionLock = true;
  const Config_DbRow* config = MyUtil::GetConfigDB();
  float left =
      config && config->_Action_CoolTime.size() > 1 ? static_cast<float>(config->_Action_CoolTime[1]) : 0.0f;
  while (left > 0.0f) {
    co_await engine::NextFrame();
    left -= engine::Time::deltaTime;
  }
  _HpPotionLock = false;
}

}  // namespace qv
