#pragma once

#include <string_view>

#include "tables/ITableRow.h"

namespace qv {

// Every table: the row of a key text, untyped. Null when the key names no row.
class ITableDb {
 public:
  virtual ~ITableDb() = default;
  virtual const ITableRow* GetGenRow(std::string_view in_rowString) const = 0;
};

}  // namespace qv
