#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qv {

// The text forms inside content cells that the content check recognises, and the fixed names
// that table cells must spell exactly.
class ContentCheckForms {
 public:
  // A range text: one number, or two numbers joined by "~".
  static bool IsRangeText(std::string_view text);
  // Its lowest and highest value; false when it is no range text.
  static bool RangeBounds(std::string_view text, float& low, float& high);
  // A whole number as the readers convert it.
  static bool IsWholeNumber(std::string_view text);

  // A reward entry: a code, "(", a count, ")". The code is the text before "(", the count the
  // text after it with ")" removed, as the readers cut it.
  struct Entry {
    std::string code;
    std::string count;
  };
  static bool ParseEntry(std::string_view text, Entry& entry);

  // The smallest and the largest whole number a range text yields once its value, rounded to
  // one decimal, is rounded half to even.
  static void WholeBounds(float low, float high, int& lowest, int& highest);

  static bool IsPassiveTypeName(std::string_view name);
  static bool IsItemTypeName(std::string_view name);
  static bool IsQuestCodeName(std::string_view name);

  // Localisation keys that the table readers show by fixed key: the difficulty suffixes of
  // stage names, the stat names of the stat types, and the alerts and labels of the readers.
  static constexpr std::array<std::string_view, 40> kFixedTextKeys = {
      "Normal_01", "Hard_01",
      // stat names, one per stat type that has a name
      "ATK", "DEF", "CRI", "HP", "MaxHP", "최대 HP 증가", "공격 속도 증가", "탄막 대미지 감소", "추가 대미지",
      "보스 추가 대미지", "골드 획득 증가", "회피 확률 증가", "적 방어력 관통", "치명타 대미지 증가",
      "공격력 증가", "방어력 증가", "추가 스킬 레벨", "회복", "축복", "Equipment_Percent_01", "Get_Item_01",
      "UniquePoint_01", "ItemLv_01", "Equipment_Quality_01",
      // alerts and labels
      "NoStage_01", "LoopPlay_01", "No_Catalyst_01", "Merge_Err_01", "Err_02", "Err_12", "Err_16",
      "No_Evol_01", "No_Evol_02", "No_Evol_03", "MagicStoneInfo_01", "Rank_01", "Rank_02", "Rank_03"};
};

}  // namespace qv
