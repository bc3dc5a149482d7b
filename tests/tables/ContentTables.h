#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace qv {

// A stat bundle with the 18 fields the table rules read and write.
struct TestBundle {
  int _ATK = 0, _DEF = 0, _MaxHP = 0, _IncMaxHP = 0, _IncATK = 0, _IncDEF = 0, _BossAddDamage = 0, _IncSkillLv = 0;
  float _ATKSpeed = 0, _CRI = 0, _MoveSpeed = 0, _IncMoveSpeed = 0, _IncCRIDamage = 0, _IncCoin = 0;
  float _DecBulletDamage = 0, _DoubleDamage = 0, _Penetration = 0, _Miss = 0;
};

// Loads the shipped content and wakes the registry with it.
inline void LoadContentTables() {
  const char* dataDir = std::getenv("QV_DATA_DIR");
  ASSERT_NE(dataDir, nullptr);
  ASSERT_TRUE(TableStore::Load(dataDir));
  TableRegistry::Wake(TableStore::Tables());
}

// Wakes the registry with the shipped tables, `replacement` standing in for its own class.
template <typename Table>
void WakeWithReplacement(Table& replacement) {
  std::vector<TableComponentBase*> tables = TableStore::Tables();
  for (TableComponentBase*& table : tables)
    if (dynamic_cast<Table*>(table)) table = &replacement;
  TableRegistry::Wake(tables);
}

}  // namespace qv
