#pragma once

#include <memory>
#include <span>

#include "tables/TableComponentBase.h"
#include "tables/TableSchema.h"

namespace qv {

// Every table generated from tables/schema/, in class-name order (the generated
// TableCatalogue.cpp).
class TableCatalogue {
 public:
  struct Entry {
    const TableSchema& (*schema)();
    std::unique_ptr<TableComponentBase> (*make)();
  };
  static std::span<const Entry> Entries();
};

}  // namespace qv
