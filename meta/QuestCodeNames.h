#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "meta/MyQuestCode.h"

namespace qv {

// The quest kinds by the member names that Quest_Db and the "Quest/" texts use.
class QuestCodeNames {
 public:
  // The kind of exactly that name; empty for any other text.
  static std::optional<MyQuestCode> FromName(std::string_view name) {
    for (const auto& [text, code] : kNames)
      if (text == name) return code;
    return std::nullopt;
  }
  // The member name of a kind; empty for a number that names none (a damaged record).
  static std::string_view Name(MyQuestCode code) {
    for (const auto& [text, known] : kNames)
      if (known == code) return text;
    return {};
  }

 private:
  static constexpr std::array<std::pair<std::string_view, MyQuestCode>, 12> kNames{{
      {"Kill_Monster_01", MyQuestCode::Kill_Monster_01},
      {"Clear_Stage_01", MyQuestCode::Clear_Stage_01},
      {"Item_Sell_01", MyQuestCode::Item_Sell_01},
      {"Use_Key_01", MyQuestCode::Use_Key_01},
      {"Use_Buff_01", MyQuestCode::Use_Buff_01},
      {"Use_Merge_01", MyQuestCode::Use_Merge_01},
      {"Make_Item_01", MyQuestCode::Make_Item_01},
      {"Get_BlackSmith_Exp_01", MyQuestCode::Get_BlackSmith_Exp_01},
      {"Use_Skill_01", MyQuestCode::Use_Skill_01},
      {"Use_Potion_01", MyQuestCode::Use_Potion_01},
      {"Buy_Item_01", MyQuestCode::Buy_Item_01},
      {"Item_Destroy_01", MyQuestCode::Item_Destroy_01},
  }};
};

}  // namespace qv
