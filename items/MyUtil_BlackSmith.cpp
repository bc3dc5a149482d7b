/*
 * Reads the smith's limits for a level, decides whether a craft succeeds and builds the crafted
 * item. The stamina and BP limits come from the smith table and read as 0 when the level has no
 * row. CheckBlackSmithMake changes the stamina in the player's record, while
 * MakeBlackSmithItemData only returns a new item and leaves storing it to the caller.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "items/ItemData.h"
#include "tables/BlackSmith_Db.h"
#include "tables/Config_Db.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/TableRegistry.h"

namespace qv {

int MyUtil::GetBlackSmithMaxLv() {
  return ContentReaders::Count(*TableRegistry::_BlackSmith_DB, ContentKeys::BlackSmith);
}

// Levels below 1 are looked up as level 1.
int MyUtil::GetBlackSmithStamina(int smithLevel) {
  const BlackSmith_DbRow* row =
      TableRegistry::_BlackSmith_DB->GetRow(ContentKeys::BlackSmith(std::max(smithLevel, 1)));
  return row ? row->_Stamina : 0;
}

int MyUtil::MaxBPCount(int smithLevel) {
  const BlackSmith_DbRow* row =
      TableRegistry::_BlackSmith_DB->GetRow(ContentKeys::BlackSmith(std::max(smithLevel, 1)));
  return row ? row->_Max_BP_Count : 0;
}

std::string MyUtil::GetEnchantDBCode(int itemLevel, int enchantCount) {
  return ContentKeys::Enchant(itemLevel, enchantCount);
}

float MyUtil::GetMakeItemNormalRange() {
  const std::vector<std::string> drawn = RunMyGacha(ContentReaders::kMakeEquipmentPool, 1);
  if (drawn.empty()) {
    engine::Log::Error("GetMakeItemNormalRange: the pool " + std::string(ContentReaders::kMakeEquipmentPool) +
                       " gave nothing; crafted at point 0");
    return 0;
  }
  // The drawn text is read as a percentage and scaled to a fraction: 50 becomes 0.5.
  return SimpleScript::RangeConvertToValue(drawn[0]) * 0.01f;
}

std::shared_ptr<ItemData> MyUtil::MakeBlackSmithItemData(std::string_view ItemCode) {
  std::shared_ptr<ItemData> item = MakeNewItemData(ItemCode, GetMakeItemNormalRange());
  if (!item) return nullptr;
  // A crafted item starts with full blessing points; without a config row it keeps the default of
  // a new ItemData.
  if (const Config_DbRow* config = GetConfigDB()) item->_BuffPoint = config->_MaxBuffCount;
  return item;
}

bool MyUtil::CheckBlackSmithMake() {
  if (!UserMgr::Singleton) {
    engine::Log::Error("MyUtil.CheckBlackSmithMake: no record owner");
    return false;
  }
  MyBlackSmith& smith = UserMgr::Singleton->_QVUserData._MyBlackSmith;
  // Stamina above 0 makes the craft certain; at 0 the row's probability decides, and a missing row
  // means failure.
  bool success = smith._Stamina > 0;
  if (!success) {
    const BlackSmith_DbRow* row =
        TableRegistry::_BlackSmith_DB->GetRow(ContentKeys::BlackSmith(smith._Level));
    success = row && SimpleScript::CheckProbability(row->_Make_Probability);
  }
  // Only a success costs stamina: 3 becomes 2, and a lucky success at 0 stays at 0.
  if (success) smith._Stamina = std::max(smith._Stamina - 1, 0);
  return success;
}

}  // namespace qv
