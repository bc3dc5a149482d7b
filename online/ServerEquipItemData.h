#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// One worn item inside a public profile: its code, enchant count and the crystal code of each
// slot in slot order ("" for an empty slot).
class ServerEquipItemData {
 public:
  std::string ItemCode;
  std::int32_t EnchantCount = 0;
  std::vector<std::string> CrystalList;

  std::shared_ptr<ServerEquipItemData> Clone() const { return std::make_shared<ServerEquipItemData>(*this); }

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("ItemCode", self.ItemCode);
    v("EnchantCount", self.EnchantCount);
    v("CrystalList", self.CrystalList);
  }
};

}  // namespace qv
