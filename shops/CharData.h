#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/Passive.h"
#include "items/EquipItemData.h"

namespace qv {

// One owned character. Held through std::shared_ptr: the battle's own units fight with the
// very record of the player's list, so hit points carry over between maps.
class CharData {
 public:
  std::int32_t _SkillSlot = 0;
  std::string _CharBaseCode;
  std::vector<std::string> _Skin;
  std::int32_t _CurrentSkinIndex = 0;
  std::int32_t _HP = 0;
  std::string _Name;
  std::int32_t _Level = 0;
  std::int32_t _Exp = 0;
  Passive _PassiveData;
  std::vector<std::shared_ptr<EquipItemData>> _Equip_Item;
  std::vector<std::string> _Equip_Potion;
  std::vector<std::string> _Equip_Skill;
  std::int32_t _MaxLv = 0;

  // The worn skin's code; empty (with a log line) when the index is outside the skin list.
  std::string GetCharCode() const;
  // "Char_03_Lv12": the Char_Db key of the current level.
  std::string GetCharDBCode() const;
  // New lists and a copied bundle; the equipped entries themselves are shared with the source.
  std::shared_ptr<CharData> Clone() const { return std::make_shared<CharData>(*this); }

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_SkillSlot", self._SkillSlot);
    v("_CharBaseCode", self._CharBaseCode);
    v("_Skin", self._Skin);
    v("_CurrentSkinIndex", self._CurrentSkinIndex);
    v("_HP", self._HP);
    v("_Name", self._Name);
    v("_Level", self._Level);
    v("_Exp", self._Exp);
    v("_PassiveData", self._PassiveData);
    v("_Equip_Item", self._Equip_Item);
    v("_Equip_Potion", self._Equip_Potion);
    v("_Equip_Skill", self._Equip_Skill);
    v("_MaxLv", self._MaxLv);
  }
};

}  // namespace qv
