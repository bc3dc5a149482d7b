/*
 * Checks that the coin entry and an entry for each trap name exist in their unit files and can be
 * parsed by the classes that use them. A file that does not read gives a single finding in place
 * of one per entry.
 */
#include <string>

#include "battle/UnitPartsData.h"
#include "check/ContentCheck.h"
#include "combat/CoinData.h"
#include "combat/GimmickData.h"

namespace qv {

void ContentCheck::CheckCoinsAndTraps() {
  std::string error;
  const auto pickups = UnitPartsData::ReadFile(UnitPartsData::FilePath(dataDir_, CoinData::kFile), error);
  if (!error.empty()) {
    Add("units", CoinData::kFile, "-", "does not read: " + error);
  } else if (auto coin = pickups.find(CoinData::kEntry); coin == pickups.end()) {
    Add("units", CoinData::kFile, CoinData::kEntry, "missing: the coin template reads it");
  } else if (std::string why; !CoinData::FromJson(coin->second, why)) {
    Add("units", CoinData::kFile, CoinData::kEntry, why);
  }

  // A string of its own matters here: failure is told by a non-empty error, so text left from the
  // coin file could pass for a failure of this one.
  std::string trapError;
  const auto traps =
      UnitPartsData::ReadFile(UnitPartsData::FilePath(dataDir_, GimmickData::kFile), trapError);
  if (!trapError.empty()) {
    Add("units", GimmickData::kFile, "-", "does not read: " + trapError);
    return;
  }
  for (const std::string& name : GimmickData::Names()) {
    auto found = traps.find(name);
    std::string why;
    if (found == traps.end()) Add("units", GimmickData::kFile, name, "missing: the trap template reads it");
    else if (!GimmickData::FromJson(found->second, why)) Add("units", GimmickData::kFile, name, why);
  }
}

}  // namespace qv
