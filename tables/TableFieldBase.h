#pragma once

#include <string_view>

#include "tables/TableComponentBase.h"

namespace qv {

class TableRegistry;

// One registry field: the table of one class, or nothing. The registry's wake step is the only
// writer. Reading an empty field is a programming error: it logs the field and stops the process
// rather than handing out a dangling table.
class TableFieldBase {
 public:
  constexpr TableFieldBase(std::string_view field, std::string_view className)
      : field_(field), className_(className) {}
  TableFieldBase(const TableFieldBase&) = delete;
  TableFieldBase& operator=(const TableFieldBase&) = delete;

  std::string_view FieldName() const { return field_; }
  std::string_view ClassName() const { return className_; }
  bool IsSet() const { return table_ != nullptr; }
  explicit operator bool() const { return IsSet(); }

 protected:
  TableComponentBase* Table() const {
    if (!table_) FailEmpty();
    return table_;
  }

 private:
  friend class TableRegistry;
  [[noreturn]] void FailEmpty() const;

  std::string_view field_;
  std::string_view className_;
  TableComponentBase* table_ = nullptr;
};

}  // namespace qv
