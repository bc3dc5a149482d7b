/*
 * Reads the draw pools and the secret shop's table, and renews the secret shop held in the
 * player's record. Price and amount lookups walk the numbered shop rows and stop at the first row
 * with the wanted item. The two reset methods work on separate parts of the record: one moves the
 * start of the window, the other draws new goods.
 */
#include <string>
#include <vector>

#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "shops/ShopReaders.h"
#include "tables/Config_Db.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/Gacha_Db.h"
#include "tables/SecretShop_Db.h"
#include "tables/TableRegistry.h"

namespace qv {
namespace {

// Visits the secret-shop rows in key order until the first key without a row; stops early when
// the visitor returns true.
template <typename Visit>
void WalkSecretShop(Visit visit) {
  // A gap in the numbering ends the walk: with rows 1, 2 and 4, row 4 is never visited.
  for (int n = 1;; ++n) {
    const SecretShop_DbRow* row = TableRegistry::_SecretShop_DB->GetRow(ContentKeys::SecretShop(n));
    if (!row || visit(*row)) return;
  }
}

// The entries of a draw pool: its name and the entry numbers from 0001.
std::vector<const Gacha_DbRow*> GachaPool(std::string_view poolName) {
  return ContentReaders::Family(*TableRegistry::_Gacha_DB,
                                [&](int n) { return ContentKeys::GachaEntry(poolName, n); });
}

}  // namespace

std::vector<std::string> MyUtil::GetGachaItemCodeList(std::string_view poolName) {
  std::vector<std::string> codes;
  for (const Gacha_DbRow* row : GachaPool(poolName)) codes.push_back(row->_Get_ItemCode);
  return codes;
}

// Walks the same pool in the same order as GetGachaItemCodeList, so a weight and a code at the
// same index belong to one entry. Skipping an entry in one of them would break that pairing.
std::vector<float> MyUtil::GetGachaItemProbabilityList(std::string_view poolName) {
  std::vector<float> weights;
  for (const Gacha_DbRow* row : GachaPool(poolName)) weights.push_back(row->_Get_Probability);
  return weights;
}

int MyUtil::GetSecretShopGoodsCost(std::string_view itemCode) {
  int cost = 99999;
  WalkSecretShop([&](const SecretShop_DbRow& row) {
    if (row._ItemCode != itemCode) return false;
    // The sign carries the currency: 30 in Cash gives 30, while 500 in any other cost type gives
    // -500. An item with no row keeps 99999.
    cost = row._CostType == "Cash" ? row._Cost : -row._Cost;
    return true;
  });
  return cost;
}

int MyUtil::GetSecretShopGoodsCount(std::string_view itemCode) {
  int count = 1;
  WalkSecretShop([&](const SecretShop_DbRow& row) {
    if (row._ItemCode != itemCode) return false;
    count = row._ItemCount;
    return true;
  });
  return count;
}

bool MyUtil::ResetSecretShopStartTime() {
  const Config_DbRow* config = GetConfigDB();
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || config == nullptr) {
    engine::Log::Error("MyUtil.ResetSecretShopStartTime: no record owner or configuration");
    return false;
  }
  if (config->_SecretShop_Reset_Time < 1) {
    engine::Log::Error("MyUtil.ResetSecretShopStartTime: _SecretShop_Reset_Time is " +
                       std::to_string(config->_SecretShop_Reset_Time) + "; the shop has no window");
    return false;
  }
  owner->_QVUserData._SecretShopData._StartTime =
      DateText::Format(GetDeliveryWindowStart(MyServerTime::_CurrentTime, config->_SecretShop_Reset_Time));
  return true;
}

void MyUtil::ResetSecretShopGoodsList() {
  const Config_DbRow* config = GetConfigDB();
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || config == nullptr) {
    engine::Log::Error("MyUtil.ResetSecretShopGoodsList: no record owner or configuration");
    return;
  }
  MySecretShopData& shop = owner->_QVUserData._SecretShopData;
  shop._GoodsList.clear();
  // Purchases are stored as indexes into the goods list, so old ones would mark new goods as
  // bought.
  shop._BuyIndexList.clear();
  // A code that yields no item is left out, so the shop can hold fewer goods than were drawn.
  for (const std::string& code : ShopReaders::DrawSecretShopGoods(config->_SecretShop_Goods_Count))
    if (std::shared_ptr<ItemData> item = MakeNewItemData(code)) shop._GoodsList.push_back(std::move(item));
  ShowAlertWithLocalizeKey(AlertType::Normal, "New_Goods_01");
}

}  // namespace qv
