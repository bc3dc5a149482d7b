/*
 * Inert defaults; the null schema makes CSV loading fail and registry waking skip the table.
 */
#include "tables/TableComponentBase.h"

namespace qv {

bool TableComponentBase::AddRowGeneric(const std::vector<std::string>&) { return false; }
void TableComponentBase::Clear() {}
const TableSchema* TableComponentBase::Schema() const { return nullptr; }

}  // namespace qv
