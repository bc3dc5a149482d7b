/*
 * Builds each catalogued table, fills it from its CSV file and keeps it for the life of the
 * process. Load asks Find before building, so a repeated call retries just the tables that are not
 * yet held.
 */
#include "tables/TableStore.h"

#include "engine/log/Log.h"
#include "tables/TableCatalogue.h"
#include "tables/TableCsv.h"

namespace qv {

std::vector<std::unique_ptr<TableComponentBase>>& TableStore::Owned() {
  // Never destroyed: rows stay valid for readers running during process exit.
  static auto* tables = new std::vector<std::unique_ptr<TableComponentBase>>();
  return *tables;
}

bool TableStore::Load(const std::filesystem::path& dataDir, std::vector<std::string>* errors) {
  bool ok = true;
  for (const auto& entry : TableCatalogue::Entries()) {
    const TableSchema& schema = entry.schema();
    if (Find(schema.className)) continue;
    auto table = entry.make();
    std::string error;
    if (!TableCsv::LoadTable(*table, dataDir / "tables" / (std::string(schema.sheet) + ".csv"), error)) {
      engine::Log::Error(error);
      if (errors) errors->push_back(error);
      ok = false;
      continue;
    }
    // Stored only after a full load. Growth of the vector moves the owning pointers, not the
    // tables, so addresses already handed out stay valid.
    Owned().push_back(std::move(table));
  }
  return ok;
}

std::vector<TableComponentBase*> TableStore::Tables() {
  std::vector<TableComponentBase*> tables;
  for (const auto& table : Owned()) tables.push_back(table.get());
  return tables;
}

// Schema() is used without a null check because LoadTable rejects a table that has none.
TableComponentBase* TableStore::Find(std::string_view className) {
  for (const auto& table : Owned())
    if (table->Schema()->className == className) return table.get();
  return nullptr;
}

}  // namespace qv
