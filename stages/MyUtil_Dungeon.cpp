#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "stages/MyDungeonData.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

QVUserData* Record() { return UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr; }

}  // namespace

int MyUtil::GetSpecialDungeonIndex() {
  const Config_DbRow* config = GetConfigDB();
  if (!config || config->_BossDungeonFloor < 1) {
    engine::Log::Error("MyUtil.GetSpecialDungeonIndex: _BossDungeonFloor must be at least 1");
    return 0;
  }
  return 100 / config->_BossDungeonFloor - 1;
}

void MyUtil::ResetDungeonList() {
  QVUserData* record = Record();
  const Config_DbRow* config = GetConfigDB();
  if (!record || !config || config->_BossDungeonFloor < 1) return;
  const long long floorsPerBlock = config->_BossDungeonFloor;
  const int special = GetSpecialDungeonIndex();
  const int blocks = static_cast<int>(record->_ClearDungeonFloorIndex.size());
  for (int i = 0; i < blocks; ++i) {
    MyDungeonData& block = *record->_ClearDungeonFloorIndex[static_cast<std::size_t>(i)];
    block._Floor = true;
    block._EvilFloor = false;
    block._RefairCount = 0;
    if ((static_cast<long long>(i) + 1) * floorsPerBlock % 100 == 0) SetEvilFloor(i, special);
  }
}

void MyUtil::SetEvilFloor(int topIndex, int specialFloorIndex) {
  QVUserData* record = Record();
  if (!record) return;
  std::vector<int> candidates;
  for (int i = topIndex - specialFloorIndex; i < topIndex; ++i) candidates.push_back(i);
  SimpleScript::ShuffleList(candidates);
  const float share = engine::Random::Range(0.4f, 0.6f);
  const int marked = static_cast<int>(static_cast<float>(specialFloorIndex) * share);
  const auto& blocks = record->_ClearDungeonFloorIndex;
  for (int k = 0; k < marked && k < static_cast<int>(candidates.size()); ++k) {
    const int index = candidates[static_cast<std::size_t>(k)];
    if (index < 0 || index >= static_cast<int>(blocks.size())) continue;
    blocks[static_cast<std::size_t>(index)]->_EvilFloor = true;
  }
}

}  // namespace qv
