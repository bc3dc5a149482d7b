/*
 * Builds the data for an adventure run and keeps the small pieces of player state around it.
 * GetNewStageData turns a stage code into a StageData with its map list, rewards, drops and a
 * rolled gimmick, while ResetMainSceneData wipes the static results of the battle scene. The
 * remaining functions look up stage and monster names, or read and change the new-stage list,
 * monster book and free pet count in UserMgr's record.
 */
#include <memory>
#include <string>
#include <string_view>

#include "battle/MainSceneMgr.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "stages/StageData.h"
#include "tables/Monster_Db.h"
#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

std::shared_ptr<StageData> MyUtil::GetNewStageData(std::string_view stageCode) {
  std::string code(stageCode);
  // A developer stage replaces the requested one only if it has a row; otherwise the request
  // stands.
  if (!CustomData::_StageCode.empty()) {
    if (TableRegistry::_Stage_DB->GetRow(CustomData::_StageCode)) {
      code = CustomData::_StageCode;
    } else {
      engine::Log::Error("GetNewStageData: the developer stage " + CustomData::_StageCode + " has no row; " +
                         code + " is played");
    }
  }
  auto data = std::make_shared<StageData>();
  data->_DeliveryData.reset();
  const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(code);
  // Callers still get an object here, but without the stage's mode, rewards and maps.
  if (!row) {
    engine::Log::Error("GetNewStageData: " + code + " has no stage row; the request has no maps");
    return data;
  }
  data->_CurrentIndex = 0;
  data->_EventCode = row->_Event_Code;
  data->_RewardExp = row->_Reward_Exp;
  // The list starts at map 1 whichever map the code names, while the rewards and drops come from
  // the row of the code itself.
  data->_StageCodeList = GetStageCodeList(code);
  data->_StageMode = StageMode::Adventure;
  data->_DropItemProbability = row->_Drop_Item_Probability;
  data->_DropItemList = row->_Drop_Item_List;
  data->_DropItemListProbability = row->_Drop_Item_List_Probability;
  data->_Reward_BP = row->_Reward_BP;
  data->_RewardCoin = row->_Reward_Coin;
  data->_GimmickType = MyGimmickType::None;
  // Two separate rolls: the first decides whether there is a gimmick, the second picks value 1 or
  // 2 with equal chance.
  if (SimpleScript::CheckProbability(row->_Gimmick_Probability))
    data->_GimmickType = static_cast<MyGimmickType>(engine::Random::RangeInclusive(0, 1) + 1);
  return data;
}

bool MyUtil::CheckNewStage(std::string_view stageCode) {
  if (!UserMgr::Singleton) return false;
  return SimpleScript::FindList(UserMgr::Singleton->_QVUserData._NewStageCodeList, stageCode);
}

// Joins the localized name and difficulty with a space; a code that GetStageNameKeys rejects gives
// an empty name.
std::string MyUtil::GetStageName(std::string_view stageCode) {
  auto [nameKey, difficultyKey] = GetStageNameKeys(stageCode);
  if (nameKey.empty()) return {};
  std::string name = GetLocalizeTextWithKey(nameKey);
  if (!difficultyKey.empty()) name += " " + GetLocalizeTextWithKey(difficultyKey);
  return name;
}

void MyUtil::ResetMainSceneData() {
  MainSceneMgr::_PlayTime = 0;
  MainSceneMgr::_GetCoin = 0;
  MainSceneMgr::_GetItemList.clear();
  // The StageData object stays in place and is emptied, so other holders of it see the change too.
  if (MainSceneMgr::_StageData) MainSceneMgr::_StageData->Clear();
}

// An unknown code returns its key with the missing-key note, so the gap shows on screen instead of
// a blank.
std::string MyUtil::GetMonsterNameWithMobCode(std::string_view mobCode) {
  const Monster_DbRow* row = TableRegistry::_Monster_DB->GetRow(mobCode);
  if (!row) {
    engine::Log::Error("GetMonsterNameWithMobCode: " + std::string(mobCode) + " has no monster row");
    return "Monster/" + std::string(mobCode) + std::string(kMissingKeyNote);
  }
  return GetMonsterNameWithPrefabName(row->_PrefabName);
}

std::string MyUtil::GetMonsterNameWithPrefabName(std::string_view prefabName) {
  return GetLocalizeTextWithKey("Monster/" + std::string(prefabName));
}

// True only when the code was added now. The search before the append keeps the book free of
// duplicates and in the order of first meeting.
bool MyUtil::AddMonsterCodeInBook(std::string_view monsterCode) {
  if (!UserMgr::Singleton) return false;
  std::vector<std::string>& book = UserMgr::Singleton->_QVUserData._MonsterBookList;
  if (SimpleScript::FindList(book, monsterCode)) return false;
  book.emplace_back(monsterCode);
  return true;
}

bool MyUtil::CheckFreePet() { return UserMgr::Singleton && UserMgr::Singleton->_QVUserData.freePetValue > 0; }

// Nothing is deducted while the package_1 event code holds. The count is not compared with zero
// here; CheckFreePet treats zero and below alike.
void MyUtil::MinusFreePetValue() {
  if (!UserMgr::Singleton || CheckEventCode("package_1")) return;
  --UserMgr::Singleton->_QVUserData.freePetValue;
}

}  // namespace qv
