/*
 * Turns numbers and names into the exact key texts of table rows. Each function is pure and checks
 * no range, so a number without a row still gives a well-formed key and the lookup has to deal
 * with it. Padded keys go through Digits, so their width is decided in one place.
 */
#include "tables/ContentKeys.h"

namespace qv {

std::string ContentKeys::Digits(int number, int width) {
  // Widened before the sign is flipped, because the lowest int has no positive counterpart. The
  // sign doesn't count towards the width: -7 at width 2 gives "-07".
  std::string text = std::to_string(number < 0 ? -static_cast<long long>(number) : number);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
  return number < 0 ? "-" + text : text;
}

std::string ContentKeys::GachaEntry(std::string_view poolName, int entry) {
  return std::string(poolName) + Digits(entry, 4);
}

std::string ContentKeys::BlackSmith(int smithLevel) { return "BlackSmith_Lv" + std::to_string(smithLevel); }

std::string ContentKeys::Enchant(int itemLevel, int enchantCount) {
  return "Enchant_Lv_" + Digits(itemLevel, 2) + "_" + Digits(enchantCount + 1, 2);
}

std::string ContentKeys::Evolution(std::string_view itemTypeName, int itemLevel) {
  return std::string(itemTypeName) + "_Lv_" + std::to_string(itemLevel);
}

std::string ContentKeys::DungeonFloor(int floor) {
  // Floors repeat every 100, and a rest of 0 belongs to the end of a block: 200 gives "Floor_100",
  // as does 0.
  const int rest = floor % 100;
  if (rest == 0) return "Floor_100";
  return "Floor_" + std::to_string(rest / 10 * 10);
}

std::string ContentKeys::DungeonReward(int floor) { return "Reward_" + std::to_string(floor); }

std::string ContentKeys::DungeonDetail(int blockIndex) {
  std::string digits = std::to_string(blockIndex < 0 ? -static_cast<long long>(blockIndex) : blockIndex);
  // Working from the right keeps the positions still to come valid: 1234567 becomes "1234,567",
  // then "1,234,567". Stopping at 0 avoids a leading comma.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return "Detail_Floor_" + std::string(blockIndex < 0 ? "-" : "") + digits;
}

std::string ContentKeys::Delivery(int level) { return "Delivery_Lv_" + std::to_string(level); }
std::string ContentKeys::LeagueLevel(int level) { return "League_Lv" + std::to_string(level); }
std::string ContentKeys::LeagueRank(int band) { return "Rank_" + Digits(band, 2); }
std::string ContentKeys::Raid(int number) { return "Raid_" + Digits(number, 2); }
std::string ContentKeys::Quest(int number) { return "Quest_" + Digits(number, 2); }
std::string ContentKeys::Achievement(int number) { return "Achievement_" + Digits(number, 2); }
std::string ContentKeys::SecretShop(int number) { return "SecretShop_Item_" + Digits(number, 2); }
std::string ContentKeys::Farm(int level) { return "Farm_Lv" + std::to_string(level); }

}  // namespace qv
