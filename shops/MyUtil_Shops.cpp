#include <string>
#include <vector>

#include "core/MyUtil.h"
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

std::vector<float> MyUtil::GetGachaItemProbabilityList(std::string_view poolName) {
  std::vector<float> weights;
  for (const Gacha_DbRow* row : GachaPool(poolName)) weights.push_back(row->_Get_Probability);
  return weights;
}

int MyUtil::GetSecretShopGoodsCost(std::string_view itemCode) {
  int cost = 99999;
  WalkSecretShop([&](const SecretShop_DbRow& row) {
    if (row._ItemCode != itemCode) return false;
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

}  // namespace qv
