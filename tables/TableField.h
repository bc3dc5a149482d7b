#pragma once

#include "tables/TableFieldBase.h"

namespace qv {

// A registry field typed by its table class. T may stay incomplete until a reader uses it.
template <typename T>
class TableField : public TableFieldBase {
 public:
  using TableFieldBase::TableFieldBase;
  // The wake step only stores a table whose class name is the field's, so the cast is exact.
  T* operator->() const { return static_cast<T*>(Table()); }
  T& operator*() const { return *static_cast<T*>(Table()); }
};

}  // namespace qv
