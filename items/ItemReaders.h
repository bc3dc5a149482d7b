#pragma once

#include <string>
#include <string_view>

namespace qv {

// The pools that item crafting draws from, named from an evolution key or a crystal code.
class ItemReaders {
 public:
  // "Evol_" + an evolution key ("Evol_Shield_Lv_2").
  static std::string EvolutionPool(std::string_view evolutionKey);
  // "Crystal_Merge_" + the crystal level (MyUtil::GetCrystalLevel) in two digits.
  static std::string CrystalMergePool(std::string_view crystalCode);
};

}  // namespace qv
