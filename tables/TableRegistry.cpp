/*
 * Defines the static table fields and the wake step that points each one at a loaded table by
 * comparing schema class names. Awake hands the store's current tables to Wake, which rewrites the
 * whole field list, so a table loaded later stays unseen until another wake. The fields hold plain
 * pointers and own nothing. A reset hook empties them through the same list.
 */
#include "tables/TableRegistry.h"

#include "engine/scene/StaticReset.h"
#include "tables/TableStore.h"

namespace qv {

// The second text must be the schema class name of the template argument: Wake matches on it, and
// TableField then casts to that type without a check.
TableField<Char_Db> TableRegistry::_Char_DB{"_Char_DB", "Char_Db"};
TableField<Skin_Db> TableRegistry::_Skin_DB{"_Skin_DB", "Skin_Db"};
TableField<Item_Db> TableRegistry::_Item_DB{"_Item_DB", "Item_Db"};
TableField<Stage_Db> TableRegistry::_Stage_DB{"_Stage_DB", "Stage_Db"};
TableField<Monster_Db> TableRegistry::_Monster_DB{"_Monster_DB", "Monster_Db"};
TableField<Boss_Db> TableRegistry::_Boss_DB{"_Boss_DB", "Boss_Db"};
TableField<Delivery_Db> TableRegistry::_Delivery_DB{"_Delivery_DB", "Delivery_Db"};
TableField<BlackSmith_Db> TableRegistry::_BlackSmith_DB{"_BlackSmith_DB", "BlackSmith_Db"};
TableField<Crystal_Db> TableRegistry::_Crystal_DB{"_Crystal_DB", "Crystal_Db"};
TableField<Gacha_Db> TableRegistry::_Gacha_DB{"_Gacha_DB", "Gacha_Db"};
TableField<Config_Db> TableRegistry::_Config_DB{"_Config_DB", "Config_Db"};
TableField<UniquePoint_Db> TableRegistry::_UniquePoint_DB{"_UniquePoint_DB", "UniquePoint_Db"};
// This class name ends in "DB", not "Db"; the match in Wake is case-sensitive.
TableField<Dungeon_DB> TableRegistry::_Dungeon_DB{"_Dungeon_DB", "Dungeon_DB"};
TableField<Achievement_Db> TableRegistry::_Achievement_DB{"_Achievement_DB", "Achievement_Db"};
TableField<Quest_Db> TableRegistry::_Quest_DB{"_Quest_DB", "Quest_Db"};
TableField<League_Db> TableRegistry::_League_DB{"_League_DB", "League_Db"};
TableField<Evolution_Db> TableRegistry::_Evolution_DB{"_Evolution_DB", "Evolution_Db"};
TableField<Raid_Db> TableRegistry::_Raid_DB{"_Raid_DB", "Raid_Db"};
TableField<Enchant_Db> TableRegistry::_Enchant_DB{"_Enchant_DB", "Enchant_Db"};
TableField<SecretShop_Db> TableRegistry::_SecretShop_DB{"_SecretShop_DB", "SecretShop_Db"};
TableField<Farm_Db> TableRegistry::_Farm_DB{"_Farm_DB", "Farm_Db"};
TableField<LeagueDummy_Db> TableRegistry::_LeagueDummy_DB{"_LeagueDummy_DB", "LeagueDummy_Db"};

// Each test starts with every field empty, as a fresh process does.
const bool TableRegistry::resetRegistered_ = engine::StaticReset::Register([] {
  for (TableFieldBase* field : Fields()) field->table_ = nullptr;
});

const std::array<TableFieldBase*, 22>& TableRegistry::Fields() {
  // A field left out here would be neither filled nor reset, and its unused array slot would be a
  // null pointer that Wake dereferences.
  static const std::array<TableFieldBase*, 22> fields = {
      &_Char_DB,     &_Skin_DB,        &_Item_DB,    &_Stage_DB,      &_Monster_DB,   &_Boss_DB,
      &_Delivery_DB, &_BlackSmith_DB,  &_Crystal_DB, &_Gacha_DB,      &_Config_DB,    &_UniquePoint_DB,
      &_Dungeon_DB,  &_Achievement_DB, &_Quest_DB,   &_League_DB,     &_Evolution_DB, &_Raid_DB,
      &_Enchant_DB,  &_SecretShop_DB,  &_Farm_DB,    &_LeagueDummy_DB};
  return fields;
}

void TableRegistry::Wake(std::span<TableComponentBase* const> tables) {
  for (TableFieldBase* field : Fields()) {
    // Emptied first, so a class absent from this wake does not keep its earlier table.
    field->table_ = nullptr;
    for (TableComponentBase* table : tables) {
      const TableSchema* schema = table ? table->Schema() : nullptr;
      if (schema && schema->className == field->ClassName()) {
        field->table_ = table;
        // The first match wins if two tables share a class name.
        break;
      }
    }
  }
}

}  // namespace qv

namespace qv {

void TableRegistry::Awake() {
  const std::vector<TableComponentBase*> tables = TableStore::Tables();
  Wake(tables);
}

}  // namespace qv
