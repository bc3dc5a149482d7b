#pragma once

#include <string>
#include <vector>

#include "tables/TableSchema.h"

namespace qv {

// The base of every table class. The filling tooling adds rows from cell texts and clears them;
// here both do nothing.
class TableComponentBase {
 public:
  virtual ~TableComponentBase() = default;

  // Text 0 is the key, then one text per column. False when no row was added.
  virtual bool AddRowGeneric(const std::vector<std::string>& input);
  virtual void Clear();

  // The table's class name, sheet, columns and keys; null for the bare base.
  virtual const TableSchema* Schema() const;
};

}  // namespace qv
