#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tables/TableComponentBase.h"

namespace qv {

// The content files data/tables/<Sheet>.csv: a header of "ID" and the column titles (each
// field without its leading "_"), then one row per key in key order, the key in column 0.
// Standard CSV quoting: a quoted cell may hold commas, quotes written twice and line breaks.
class TableCsv {
 public:
  struct Record {
    int line = 0;  // the line the record starts on, from 1
    std::vector<std::string> cells;
  };

  // Splits a CSV text into records; blank lines are skipped. False with "line N: reason".
  static bool Parse(std::string_view text, std::vector<Record>& records, std::string& error);

  // Replaces the table's rows with the file's. A missing file, a wrong header, a missing, extra
  // or misplaced key or a wrong cell count leaves the table empty and gives false with an error
  // naming the file and the line. Cells that do not read as their kind only log (and load).
  static bool LoadTable(TableComponentBase& table, const std::filesystem::path& file, std::string& error);

 private:
  static bool ParseAt(std::string_view text, std::vector<Record>& records, int& errorLine,
                      std::string& reason);
};

}  // namespace qv
