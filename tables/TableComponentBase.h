#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "tables/TableSchema.h"

namespace qv {

// The base of every table class, a scene component. The tables the game reads live apart from
// any scene, in TableStore, so they outlive every scene change. The filling tooling adds rows
// from cell texts and clears them; here both do nothing.
class TableComponentBase : public engine::Component {
 public:
  // Text 0 is the key, then one text per column. False when no row was added.
  virtual bool AddRowGeneric(const std::vector<std::string>& input);
  virtual void Clear();

  // The table's class name, sheet, columns and keys; null for the bare base.
  virtual const TableSchema* Schema() const;
};

}  // namespace qv
