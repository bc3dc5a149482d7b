#pragma once

#include <string>
#include <string_view>

namespace qv {

// Every row of every table: text access to a column by its field name.
class ITableRow {
 public:
  virtual ~ITableRow() = default;
  // The text form of the column whose field name is in_colID exactly ("_ATK"); empty if none.
  virtual std::string GetStringData(std::string_view in_colID) const = 0;

 protected:
  ITableRow() = default;
  ITableRow(const ITableRow&) = default;
  ITableRow& operator=(const ITableRow&) = default;
};

}  // namespace qv
