#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/TableComponentBase.h"

namespace qv {

// Owns the loaded tables for the whole process: the registry's fields and the rows readers
// keep point into it, so nothing dangles when a scene with the registry goes away.
class TableStore {
 public:
  // Loads every generated table from <dataDir>/tables/<Sheet>.csv (dataDir: the data/ folder). A table that fails to load stays out
  // of the store, with one error line naming its file and line; false if any failed. Tables
  // already in the store are kept as they are.
  static bool Load(const std::filesystem::path& dataDir, std::vector<std::string>* errors = nullptr);

  // Every loaded table, in load order.
  static std::vector<TableComponentBase*> Tables();
  // The loaded table of that class ("Config_Db"), or null.
  static TableComponentBase* Find(std::string_view className);

 private:
  static std::vector<std::unique_ptr<TableComponentBase>>& Owned();
};

}  // namespace qv
