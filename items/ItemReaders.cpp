/*
 * Joins a prefix to a key or a level; neither method checks that a pool of the resulting name
 * exists.
 */
#include "items/ItemReaders.h"

#include <string>

#include "core/MyUtil.h"
#include "tables/ContentKeys.h"

namespace qv {

std::string ItemReaders::EvolutionPool(std::string_view evolutionKey) {
  return "Evol_" + std::string(evolutionKey);
}

std::string ItemReaders::CrystalMergePool(std::string_view crystalCode) {
  return "Crystal_Merge_" + ContentKeys::Digits(MyUtil::GetCrystalLevel(crystalCode), 2);
}

}  // namespace qv
