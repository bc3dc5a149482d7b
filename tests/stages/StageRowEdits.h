#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

// Changes to the shared stage rows that a test makes, put back when it ends.
class StageRowEdits {
 public:
  StageRowEdits() = default;
  StageRowEdits(const StageRowEdits&) = delete;
  StageRowEdits& operator=(const StageRowEdits&) = delete;
  ~StageRowEdits() { Restore(); }

  Stage_DbRow& Edit(const std::string& code) {
    auto* row = const_cast<Stage_DbRow*>(TableRegistry::_Stage_DB->GetRow(code));
    saved_.emplace_back(row, *row);
    return *row;
  }
  void Restore() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) *it->first = it->second;
    saved_.clear();
  }

 private:
  std::vector<std::pair<Stage_DbRow*, Stage_DbRow>> saved_;
};

}  // namespace qv
