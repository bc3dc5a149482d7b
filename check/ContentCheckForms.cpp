/*
 * Turns the small text forms of content cells into values and compares names with fixed spellings.
 * RangeBounds does the range parsing and IsRangeText wraps it; its two floats can go on to
 * WholeBounds for the whole numbers they round to. The functions share no state, so call order is
 * free.
 */
#include "check/ContentCheckForms.h"

#include <cmath>

#include "meta/QuestCodeNames.h"
#include "tables/TableCell.h"

namespace qv {

// A single number sets both bounds, and a reversed pair is swapped, so "7~3" gives 3 and 7. On
// false, low may already be overwritten, so callers must not use the bounds then.
bool ContentCheckForms::RangeBounds(std::string_view text, float& low, float& high) {
  const size_t cut = text.find('~');
  if (cut == std::string_view::npos) {
    if (!TableCell::TryParseReal(text, low)) return false;
    high = low;
    return true;
  }
  if (text.find('~', cut + 1) != std::string_view::npos) return false;
  if (!TableCell::TryParseReal(text.substr(0, cut), low)) return false;
  if (!TableCell::TryParseReal(text.substr(cut + 1), high)) return false;
  if (low > high) std::swap(low, high);
  return true;
}

bool ContentCheckForms::IsRangeText(std::string_view text) {
  float low = 0, high = 0;
  return RangeBounds(text, low, high);
}

bool ContentCheckForms::IsWholeNumber(std::string_view text) {
  int value = 0;
  return TableCell::TryParseInt(text, value);
}

// "Cash(50)" gives code "Cash" and count "50". Neither part is validated here, so callers test the
// count with IsWholeNumber.
bool ContentCheckForms::ParseEntry(std::string_view text, Entry& entry) {
  const size_t open = text.find('(');
  if (open == std::string_view::npos) return false;
  entry.code = TableCell::Trim(text.substr(0, open));
  entry.count.clear();
  for (char c : text.substr(open + 1))
    if (c != ')') entry.count += c;
  return true;
}

// With the default rounding mode, 0.5 and 2.5 give 0 and 2.
void ContentCheckForms::WholeBounds(float low, float high, int& lowest, int& highest) {
  lowest = static_cast<int>(std::nearbyint(std::round(low * 10.0f) / 10.0f));
  highest = static_cast<int>(std::nearbyint(std::round(high * 10.0f) / 10.0f));
}

bool ContentCheckForms::IsPassiveTypeName(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "ATK",          "DEF",           "CRI",      "HP",
      "MaxHP",        "IncMaxHP",      "ATKSpeed", "DecBulletDamage",
      "DoubleDamage", "BossAddDamage", "IncCoin",  "Miss",
      "Penetration",  "IncCRIDamage",  "IncATK",   "IncDEF",
      "IncSkillLv",   "IncMoveSpeed"};
  for (std::string_view n : kNames)
    if (n == name) return true;
  return false;
}

bool ContentCheckForms::IsItemTypeName(std::string_view name) {
  static constexpr std::string_view kNames[] = {"Weapon",  "Shield",  "Accessori", "HpPotion", "Skill",
                                                "Crystal", "Consume", "Material",  "Piece"};
  for (std::string_view n : kNames)
    if (n == name) return true;
  return false;
}

bool ContentCheckForms::IsQuestCodeName(std::string_view name) {
  return QuestCodeNames::FromName(name).has_value();
}

}  // namespace qv
