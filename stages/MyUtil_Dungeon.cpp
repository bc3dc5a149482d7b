/*
 * Runs the tower, whose floors are grouped into blocks of _BossDungeonFloor, with one entry per
 * block in the player's record. A block ending on a multiple of 100 is special: resetting the list
 * puts evil marks on some blocks below it, and CheckDungeonEvilCleared refuses it while one
 * remains. Ordinary blocks that are used up can be made playable again for keys, one by one or
 * together. Block numbers count from 0 while floors count from 1, and the arithmetic is done in 64
 * bits before it is clamped to int.
 */
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/ui/Format.h"
#include "stages/MyDungeonData.h"
#include "stages/StageData.h"
#include "stages/StageReaders.h"
#include "tables/Config_Db.h"
#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// Null until UserMgr exists; the functions here that go through it test for that before touching
// the block list.
QVUserData* Record() { return UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr; }

// Floors per block; 0 (logged) when the content gives less than 1, which every caller takes as
// "change nothing".
long long FloorsPerBlock(std::string_view caller) {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  if (!config || config->_BossDungeonFloor < 1) {
    engine::Log::Error("MyUtil." + std::string(caller) + ": _BossDungeonFloor must be at least 1");
    return 0;
  }
  return config->_BossDungeonFloor;
}

// Pins an out-of-range result to the nearest int limit instead of letting the cast change its
// value.
int ClampToInt(long long value) {
  return static_cast<int>(
      std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The record's block, or null (logged) for an index outside the list.
MyDungeonData* Block(int blockIndex, std::string_view caller) {
  QVUserData* record = Record();
  if (!record) return nullptr;
  auto& blocks = record->_ClearDungeonFloorIndex;
  // The size test must come before the element is read; an empty slot inside the list is refused
  // just like a bad index.
  if (blockIndex < 0 || blockIndex >= static_cast<int>(blocks.size()) ||
      !blocks[static_cast<std::size_t>(blockIndex)]) {
    engine::Log::Error("MyUtil." + std::string(caller) + ": block " + std::to_string(blockIndex) +
                       " is not among the " + std::to_string(blocks.size()) + " blocks reached");
    return nullptr;
  }
  return blocks[static_cast<std::size_t>(blockIndex)].get();
}

// Without a configuration an entry is priced at 0 keys, and only the repairs count in
// GetDungeonBlockCost.
int KeysPerEntry() {
  const Config_DbRow* config = MyUtil::GetConfigDB();
  return config ? config->_CostDungeonKey : 0;
}

}  // namespace

// Index of the block that ends on floor 100: with 10 floors a block, 100 / 10 - 1 is 9. That is
// also the number of ordinary blocks before each special one, and it agrees with
// IsSpecialDungeonBlock when the block size divides 100.
int MyUtil::GetSpecialDungeonIndex() {
  const long long floors = FloorsPerBlock("GetSpecialDungeonIndex");
  return floors < 1 ? 0 : static_cast<int>(100 / floors - 1);
}

// With 10 floors a block, index 3 starts at 3 * 10 + 1 = 31.
int MyUtil::GetDungeonFirstFloor(int FloorIndex) {
  const long long floors = FloorsPerBlock("GetDungeonFirstFloor");
  return floors < 1 ? 0 : ClampToInt(FloorIndex * floors + 1);
}

// Index 9 with 10 floors a block covers 91 to 100, so the colour code goes in front of the last
// floor; index 3 gives 31 to 40 without it.
std::string MyUtil::GetDungeonFloorRangeString(int FloorIndex) {
  const long long floors = FloorsPerBlock("GetDungeonFloorRangeString");
  if (floors < 1) return {};
  const long long first = FloorIndex * floors + 1;
  const long long last = FloorIndex * floors + floors;
  return engine::Format::N0(static_cast<std::int64_t>(first)) + "F ~ " + (last % 100 == 0 ? "[ffc000]" : "") +
         engine::Format::N0(static_cast<std::int64_t>(last)) + "F";
}

// The result is never null: without a stage row the error is logged and both rewards keep the
// values StageData starts with.
std::shared_ptr<StageData> MyUtil::GetNewDungeonStageData(int FloorIndex) {
  auto data = std::make_shared<StageData>();
  const std::string code = GetDungeonStageCode(FloorIndex);
  data->_StageMode = StageMode::Dungeon;
  data->_CurrentIndex = 0;
  data->_StageCodeList.push_back(code);
  data->_Floor = GetDungeonFirstFloor(FloorIndex);
  if (const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(code)) {
    data->_RewardExp = row->_Reward_Exp;
    data->_Reward_BP = row->_Reward_BP;
  } else {
    engine::Log::Error("MyUtil.GetNewDungeonStageData: no " + code + " row; the block pays no exp or BP");
  }
  return data;
}

// 1LL widens the sum before the multiplication, so a large index cannot overflow. With 10 floors a
// block, indexes 9 and 19 end on 100 and 200 and are special.
bool MyUtil::IsSpecialDungeonBlock(int blockIndex) {
  const long long floors = FloorsPerBlock("IsSpecialDungeonBlock");
  return floors >= 1 && blockIndex >= 0 && (blockIndex + 1LL) * floors % 100 == 0;
}

// The ordinary blocks leading up to a special one: for index 19 with 10 floors a block, 10 to 18.
// The lower end stops at 0.
std::vector<int> MyUtil::GetEvilCandidateBlocks(int specialIndex) {
  const int below = GetSpecialDungeonIndex();
  std::vector<int> candidates;
  for (int i = std::max(specialIndex - below, 0); i < specialIndex; ++i) candidates.push_back(i);
  return candidates;
}

// Without a valid block size nothing is touched. Otherwise the existing slots are reset, null ones
// are filled, and the list keeps its length.
void MyUtil::ResetDungeonList() {
  QVUserData* record = Record();
  if (!record || FloorsPerBlock("ResetDungeonList") < 1) return;
  const int special = GetSpecialDungeonIndex();
  const int blocks = static_cast<int>(record->_ClearDungeonFloorIndex.size());
  for (int i = 0; i < blocks; ++i) {
    auto& block = record->_ClearDungeonFloorIndex[static_cast<std::size_t>(i)];
    if (!block) block = std::make_shared<MyDungeonData>();
    block->_Floor = true;
    block->_EvilFloor = false;
    block->_RefairCount = 0;
    // Marks land only on blocks below i, which this ascending loop has already reset. Marking
    // earlier than that would let the reset wipe the marks again.
    if (IsSpecialDungeonBlock(i)) SetEvilFloor(i, special);
  }
}

// Shuffles the blocks below topIndex and marks the first 40 to 60 percent, rounded down: for 9
// blocks, 3.6 to 5.4 becomes 3 to 5 marks. Old marks are not removed; ResetDungeonList does that
// first.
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
    // A candidate outside the list or with an empty slot is skipped, yet still uses up one of the
    // marks.
    if (index < 0 || index >= static_cast<int>(blocks.size()) || !blocks[static_cast<std::size_t>(index)])
      continue;
    blocks[static_cast<std::size_t>(index)]->_EvilFloor = true;
  }
}

// A block without a required stage is open even when there is no record; a required stage has to
// be in the record's open list.
bool MyUtil::CheckDungeonNeedStage(int blockIndex) {
  const std::string need = StageReaders::DungeonNeedStageCode(blockIndex);
  if (need.empty()) return true;
  QVUserData* record = Record();
  return record && SimpleScript::FindList(record->_OpenStageList, need);
}

// Ordinary blocks pass at once. For a special one, a single evil mark left among its candidates is
// enough to refuse; candidates beyond the list or without data do not count.
bool MyUtil::CheckDungeonEvilCleared(int blockIndex) {
  if (!IsSpecialDungeonBlock(blockIndex)) return true;
  QVUserData* record = Record();
  if (!record) return false;
  const auto& blocks = record->_ClearDungeonFloorIndex;
  for (int i : GetEvilCandidateBlocks(blockIndex)) {
    if (i < static_cast<int>(blocks.size()) && blocks[static_cast<std::size_t>(i)] &&
        blocks[static_cast<std::size_t>(i)]->_EvilFloor)
      return false;
  }
  return true;
}

// Each repair bought raises the price by one key: a base of 5 with 2 repairs costs 7.
int MyUtil::GetDungeonBlockCost(int blockIndex) {
  const MyDungeonData* block = Block(blockIndex, "GetDungeonBlockCost");
  const long long repairs = block ? block->_RefairCount : 0;
  return ClampToInt(KeysPerEntry() + repairs);
}

bool MyUtil::RepairDungeonBlock(int blockIndex) {
  MyDungeonData* block = Block(blockIndex, "RepairDungeonBlock");
  if (!block) return false;
  if (block->_Floor || IsSpecialDungeonBlock(blockIndex)) {
    engine::Log::Error("MyUtil.RepairDungeonBlock: block " + std::to_string(blockIndex) +
                       (block->_Floor ? " is playable" : " is special and cannot be repaired"));
    return false;
  }
  // A block was found, so UserMgr exists. The keys are taken before the block changes: a refused
  // payment leaves it as it was, and the price does not yet include the repair being bought.
  if (!UserMgr::Singleton->SubKey(GetDungeonBlockCost(blockIndex))) return false;
  block->_Floor = true;
  // Stops at the largest value, since going past it would overflow.
  if (block->_RefairCount < std::numeric_limits<std::int32_t>::max()) ++block->_RefairCount;
  return true;
}

// Each used ordinary block costs its repairs plus one, without the entry price: two used blocks
// with 0 and 2 repairs cost 1 + 3 = 4.
int MyUtil::GetDungeonResetCost() {
  QVUserData* record = Record();
  if (!record) return 0;
  long long cost = 0;
  const auto& blocks = record->_ClearDungeonFloorIndex;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (!blocks[i] || blocks[i]->_Floor || IsSpecialDungeonBlock(static_cast<int>(i))) continue;
    cost += static_cast<long long>(blocks[i]->_RefairCount) + 1;
  }
  return ClampToInt(cost);
}

bool MyUtil::ResetUsedDungeonBlocks() {
  const int cost = GetDungeonResetCost();
  // Zero means there is no record or no used ordinary block, so past this point UserMgr exists.
  if (cost <= 0) return false;
  if (!UserMgr::Singleton->SubKey(cost)) return false;
  const auto& blocks = UserMgr::Singleton->_QVUserData._ClearDungeonFloorIndex;
  // Repair counts stay as they are, so unlike RepairDungeonBlock this does not raise later prices.
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i] && !IsSpecialDungeonBlock(static_cast<int>(i))) blocks[i]->_Floor = true;
  return true;
}

}  // namespace qv
