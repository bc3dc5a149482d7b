#pragma once

#include <span>
#include <string_view>

namespace qv {

// What the generator knows of one table, kept for the loader and the registry.
struct TableSchema {
  std::string_view className;                // "Config_Db"
  std::string_view sheet;                    // "Config": data/tables/Config.csv
  std::span<const std::string_view> fields;  // "_Free_Crystal_Value" ... in column order
  std::span<const std::string_view> keys;    // every key in sheet order
};

}  // namespace qv
