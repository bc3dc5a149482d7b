#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "tables/ITableDb.h"
#include "tables/TableComponentBase.h"

namespace qv {

// What every generated table shares: its keys, its rows in key order, and the lookups.
// A row holds no key of its own; its position in Rows is its key's rowIds value.
template <typename RowT>
class TableDb : public TableComponentBase, public ITableDb {
 public:
  using Row = RowT;

  // Every key in sheet order; fixed by the build.
  const std::span<const std::string_view> rowNames;
  // One row per key, in key order, once the content is loaded.
  std::vector<RowT> Rows;

  // The row of a key text (exact, case included), or null with one error line.
  const RowT* GetRow(std::string_view in_RowString) const {
    if (const RowT* row = FindRow(in_RowString)) return row;
    engine::Log::Error(std::string(in_RowString) + " is not a member of the rowIds enumeration.");
    return nullptr;
  }

  // The same without the error line, for walks that probe a numbered family to its end.
  const RowT* FindRow(std::string_view in_RowString) const {
    auto it = index_.find(in_RowString);
    return it != index_.end() && it->second < Rows.size() ? &Rows[it->second] : nullptr;
  }

  const ITableRow* GetGenRow(std::string_view in_rowString) const override { return GetRow(in_rowString); }

  bool AddRowGeneric(const std::vector<std::string>& input) override {
    if (input.size() < static_cast<size_t>(RowT::kLength) + 1) return false;
    Rows.push_back(RowT::FromTexts(input));
    return true;
  }

  void Clear() override { Rows.clear(); }

 protected:
  explicit TableDb(std::span<const std::string_view> names) : rowNames(names) {
    index_.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) index_.emplace(names[i], i);
  }

  // The row at a rowIds value, or null with one error line.
  const RowT* RowAt(int in_RowID) const {
    if (in_RowID >= 0 && static_cast<size_t>(in_RowID) < Rows.size())
      return &Rows[static_cast<size_t>(in_RowID)];
    std::string name = in_RowID >= 0 && static_cast<size_t>(in_RowID) < rowNames.size()
                           ? std::string(rowNames[static_cast<size_t>(in_RowID)])
                           : std::to_string(in_RowID);
    engine::Log::Error(name + " not found: the table holds " + std::to_string(Rows.size()) + " rows");
    return nullptr;
  }

 private:
  std::unordered_map<std::string_view, size_t> index_;
};

}  // namespace qv
