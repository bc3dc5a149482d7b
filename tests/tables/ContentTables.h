#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// A copy of a shipped table (its first `rows` rows), served by the registry in its place while
// this lives: a test changes or shortens the copy, never the shipped table that every later
// test of the process reads.
template <typename Table>
class TableCopy {
 public:
  explicit TableCopy(const Table& shipped, std::size_t rows = SIZE_MAX) {
    const auto kept = static_cast<std::ptrdiff_t>(std::min(rows, shipped.Rows.size()));
    table_.Rows.assign(shipped.Rows.begin(), shipped.Rows.begin() + kept);
    WakeWithReplacement(table_);
  }
  ~TableCopy() { TableRegistry::Wake(TableStore::Tables()); }
  TableCopy(const TableCopy&) = delete;
  TableCopy& operator=(const TableCopy&) = delete;
  // The copy's row of that index, to change for the test.
  auto& Row(std::size_t index) { return table_.Rows.at(index); }

 private:
  Table table_;
};

}  // namespace qv
