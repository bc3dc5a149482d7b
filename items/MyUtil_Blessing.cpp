/*
 * Keeps the blessing points of worn equipment: wears them down, prices a renewal, reports whether
 * a worn item has run out and renews the current character's items automatically. Characters hold
 * only unique ids, so each step looks the item up in the inventory and changes that shared item.
 * WearDown does the reduction for both EquipItemBuffDown overloads, and a count of 0 is what makes
 * an item due for renewal.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/storage/Prefs.h"
#include "items/EquipItemData.h"
#include "items/ItemData.h"
#include "shops/CharData.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

QVUserData* Record(const char* caller) {
  if (!UserMgr::Singleton) {
    engine::Log::Error(std::string("MyUtil.") + caller + ": no record owner");
    return nullptr;
  }
  return &UserMgr::Singleton->_QVUserData;
}

// Takes a separate random 11 to 20 points from each item the character wears and stops at 0: an
// item with 15 points that loses 18 ends at 0, not -3. References without an inventory item are
// skipped.
void WearDown(const CharData& character) {
  for (const std::shared_ptr<EquipItemData>& equip : character._Equip_Item) {
    const std::shared_ptr<ItemData> item = MyUtil::GetItemDataWithUniqueID(equip->_UniqueId);
    if (!item) continue;
    const int loss = engine::Random::RangeInclusive(11, 20);
    item->_BuffPoint = std::max(item->_BuffPoint - loss, 0);
  }
}

}  // namespace

int MyUtil::GetEquipItemBuffCost(const ItemData& itemdata) {
  const float score = GetUniquePointWithItemData(&itemdata);
  // The product is taken in 64 bits so that a huge score cannot overflow before the clamp. A score
  // of 100 gives 60 and costs 600; a score of 10 gives 60 and is raised to the minimum of 100.
  const std::int64_t cost = static_cast<std::int64_t>(SimpleScript::ConvertInt(score * 0.6f)) * 10;
  return static_cast<int>(std::clamp<std::int64_t>(cost, 100, std::numeric_limits<std::int32_t>::max()));
}

bool MyUtil::GetEquipItemBuffState() {
  const QVUserData* record = Record("GetEquipItemBuffState");
  // Without a record nothing can be out of points, so the answer is the same as for fully blessed
  // equipment.
  if (!record) return true;
  for (const std::shared_ptr<CharData>& character : record->_CharList) {
    for (const std::shared_ptr<EquipItemData>& equip : character->_Equip_Item) {
      // A reference whose item has gone is passed over, as the renewals do: nothing could
      // ever bless it, so it must not keep the badge on.
      const std::shared_ptr<ItemData> item = GetItemDataWithUniqueID(equip->_UniqueId);
      if (item && item->_BuffPoint <= 0) return false;
    }
  }
  return true;
}

void MyUtil::SetAutoEquipItemBuff() {
  // Automatic renewal is off until the player's setting turns it on, since a missing setting reads
  // as 0.
  if (engine::Prefs::GetInt("AutoBuff", 0) == 0) return;
  const std::shared_ptr<CharData> current = GetCurrentCharData();
  const Config_DbRow* config = GetConfigDB();
  if (!current || !config) return;
  bool renewed = false;
  for (const std::shared_ptr<EquipItemData>& equip : current->_Equip_Item) {
    const std::shared_ptr<ItemData> item = GetItemDataWithUniqueID(equip->_UniqueId);
    if (!item || item->_BuffPoint > 0) continue;
    // Coins short for this one: the next may still be affordable.
    if (!UserMgr::Singleton->SubCoinNoUI(GetEquipItemBuffCost(*item))) continue;
    // Reached only after the coins were taken, so the points are never refilled without payment.
    item->_BuffPoint = config->_MaxBuffCount;
    renewed = true;
  }
  // The effect is shown once per call, however many items were renewed.
  if (renewed) SimpleScript::MakeObjectWithParent(kAutoBuffEffectPath, GetMainUI());
}

void MyUtil::EquipItemBuffDown(bool AllChar) {
  if (!AllChar) {
    if (const std::shared_ptr<CharData> current = GetCurrentCharData()) WearDown(*current);
    return;
  }
  const QVUserData* record = Record("EquipItemBuffDown");
  if (!record) return;
  for (const std::shared_ptr<CharData>& character : record->_CharList) WearDown(*character);
}

// Takes a position in the character list. Argument type picks the overload: false means the
// current character, while 0 means the first one in the list.
void MyUtil::EquipItemBuffDown(int Index) {
  const QVUserData* record = Record("EquipItemBuffDown");
  if (!record) return;
  if (Index < 0 || static_cast<std::size_t>(Index) >= record->_CharList.size()) return;
  WearDown(*record->_CharList[static_cast<std::size_t>(Index)]);
}

}  // namespace qv
