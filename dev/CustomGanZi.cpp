/*
 * Builds a comma-separated table of equipment scores and logs it as one entry. Update waits for
 * _Check, and Run makes each code's item at five rolls, using the public string fields as scratch
 * space that keeps the last code's scores.
 */
#include "dev/CustomGanZi.h"

#include <array>
#include <cstdio>
#include <memory>
#include <utility>

#include "core/MyUtil.h"
#include "dev/AdminTool.h"
#include "engine/log/Log.h"
#include "items/ItemData.h"

namespace qv {

void CustomGanZi::Update() {
  if (!_Check) return;
  _Check = false;
  Run();
}

std::string CustomGanZi::Run() {
  // Family and last number: 23 + 20 + 12 gives 55 lines, Weapon_000001 to Accessori_000012.
  static constexpr std::array<std::pair<const char*, int>, 3> kFamilies{
      {{"Weapon", 23}, {"Shield", 20}, {"Accessori", 12}}};
  static constexpr std::array<float, 5> kRolls{0.01f, 0.25f, 0.5f, 0.75f, 1.0f};
  std::string text;
  for (const auto& [family, last] : kFamilies) {
    for (int number = 1; number <= last; ++number) {
      char code[32];
      std::snprintf(code, sizeof code, "%s_%06d", family, number);
      std::array<std::string*, 5> scores{&_1, &_25, &_50, &_75, &_100};
      // Roll i fills scores[i], so both arrays must keep the same order.
      for (std::size_t i = 0; i < kRolls.size(); ++i) {
        std::shared_ptr<ItemData> item = MyUtil::MakeNewItemData(code, kRolls[i]);
        *scores[i] = AdminTool::FloatText(item ? MyUtil::GetUniquePointWithItemData(item.get()) : 0.0f);
      }
      text += std::string(code) + "," + _1 + "," + _25 + "," + _50 + "," + _75 + "," + _100 + "\n";
    }
  }
  engine::Log::Info(text);
  return text;
}

}  // namespace qv
