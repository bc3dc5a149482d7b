#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace qv {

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
