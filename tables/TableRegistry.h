#pragma once

#include <array>
#include <span>

#include "engine/object/Component.h"
#include "tables/TableComponentBase.h"
#include "tables/TableField.h"

namespace qv {

class Char_Db;
class Skin_Db;
class Item_Db;
class Stage_Db;
class Monster_Db;
class Boss_Db;
class Delivery_Db;
class BlackSmith_Db;
class Crystal_Db;
class Gacha_Db;
class Config_Db;
class UniquePoint_Db;
class Dungeon_DB;
class Achievement_Db;
class Quest_Db;
class League_Db;
class Evolution_Db;
class Raid_Db;
class Enchant_Db;
class SecretShop_Db;
class Farm_Db;
class LeagueDummy_Db;

// Makes the content tables reachable from every scene: readers take a table from its field
// and call GetRow with a key text, e.g. TableRegistry::_Stage_DB->GetRow("Stage_1_1_1").
// Include the table's own header ("tables/Stage_Db.h") where its rows are read.
//
// The component wakes with the tables of TableStore (loaded at start-up, before any registry
// wakes). They are held apart from the registry's object, so the fields stay valid when that
// object goes away with its scene; the fields are never cleared.
class TableRegistry : public engine::Component {
 public:
  static TableField<Char_Db> _Char_DB;
  static TableField<Skin_Db> _Skin_DB;
  static TableField<Item_Db> _Item_DB;
  static TableField<Stage_Db> _Stage_DB;
  static TableField<Monster_Db> _Monster_DB;
  static TableField<Boss_Db> _Boss_DB;
  static TableField<Delivery_Db> _Delivery_DB;
  static TableField<BlackSmith_Db> _BlackSmith_DB;
  static TableField<Crystal_Db> _Crystal_DB;
  static TableField<Gacha_Db> _Gacha_DB;
  static TableField<Config_Db> _Config_DB;
  static TableField<UniquePoint_Db> _UniquePoint_DB;
  static TableField<Dungeon_DB> _Dungeon_DB;
  static TableField<Achievement_Db> _Achievement_DB;
  static TableField<Quest_Db> _Quest_DB;
  static TableField<League_Db> _League_DB;
  static TableField<Evolution_Db> _Evolution_DB;
  static TableField<Raid_Db> _Raid_DB;
  static TableField<Enchant_Db> _Enchant_DB;
  static TableField<SecretShop_Db> _SecretShop_DB;
  static TableField<Farm_Db> _Farm_DB;
  static TableField<LeagueDummy_Db> _LeagueDummy_DB;

  // The 22 fields in declaration order.
  static const std::array<TableFieldBase*, 22>& Fields();

  // The wake step: every field, in declaration order, takes the table of its own class from
  // `tables`, or nothing when `tables` holds none. The last wake counts.
  static void Wake(std::span<TableComponentBase* const> tables);

  // Wakes before the other components of its scene, so their Awake can read tables.
  int ExecutionOrder() const override { return -1000; }
  // The wake step, with every table of the store.
  void Awake() override;

 private:
  static const bool resetRegistered_;
};

}  // namespace qv
