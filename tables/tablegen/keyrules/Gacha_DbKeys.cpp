/*
 * Builds a list of pools, each a name with an entry count, then expands it into one key per entry
 * and registers the result under the name ReadSchema looks up. The order of the pools is the row
 * order: TableHeader numbers rowIds by position, so moving or resizing a pool renumbers the rows
 * after it.
 */
#include "tables/tablegen/KeyRule.h"

namespace qv::tablegen {
namespace {

// Here entries is the highest entry number, which is not always the number of keys: UnityAdsBox_01
// has 11 but yields 9.
struct Pool {
  std::string name;
  int entries;
};

// The 79 draw pools in sheet order; a key is the pool name and the entry number in four digits.
std::vector<std::string> GachaKeys() {
  std::vector<Pool> pools = {{"Gacha_01", 43}, {"GachaBox_01", 14}, {"GachaBox_02", 10}};
  for (int n = 1; n <= 5; ++n) pools.push_back({"Raid_Reward_" + Digits(n, 2), 12});
  for (int n = 1; n <= 3; ++n) pools.push_back({"AccessoriBox_" + std::to_string(n), 12});
  for (int n = 0; n <= 3; ++n) pools.push_back({"Crystal_Merge_" + Digits(n, 2), n == 3 ? 8 : 16});
  pools.push_back({"Revalue_01", 4});
  pools.push_back({"MakeEquipment_01", 5});
  pools.push_back({"TouchPet_01", 8});
  const int floors[] = {4, 5, 7, 8, 1, 3, 3};
  for (int n = 1; n <= 7; ++n) pools.push_back({"Dungeon_Floor_" + Digits(n, 2), floors[n - 1]});
  pools.push_back({"UnityAdsBox_01", 11});  // entries 0004 and 0007 are left out below
  pools.push_back({"GBox_01", 4});
  pools.push_back({"Red_Box_01", 5});
  const int weapons[] = {4, 7, 4, 4};
  const int shields[] = {4, 5, 3, 3};
  for (int n = 1; n <= 4; ++n) pools.push_back({"Evol_Weapon_Lv_" + std::to_string(n), weapons[n - 1]});
  for (int n = 1; n <= 4; ++n) pools.push_back({"Evol_Shield_Lv_" + std::to_string(n), shields[n - 1]});
  const int smith[] = {4,  6,  8,  8,  10, 11, 11, 12, 13, 13, 14, 15, 15, 16, 17, 17, 18, 19, 19, 21, 23, 23,
                       25, 27, 27, 28, 29, 29, 31, 31, 33, 33, 35, 35, 36, 36, 37, 38, 39, 40, 41, 42, 43};
  // Level n reads smith[n - 1], so the loop bound and the array must grow together.
  for (int n = 1; n <= 43; ++n) pools.push_back({"BlackSmith_Lv" + std::to_string(n), smith[n - 1]});

  std::vector<std::string> keys;
  for (const Pool& pool : pools)
    for (int entry = 1; entry <= pool.entries; ++entry) {
      if (pool.name == "UnityAdsBox_01" && (entry == 4 || entry == 7)) continue;
      keys.push_back(ContentKeys::GachaEntry(pool.name, entry));
    }
  return keys;
}

const bool registered = RegisterKeyRule("GachaKeys", GachaKeys);

}  // namespace
}  // namespace qv::tablegen
