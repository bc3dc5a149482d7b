/*
 * Ends the process when an empty field is read; abort keeps the [[noreturn]] promise, so Table()
 * cannot return null.
 */
#include "tables/TableFieldBase.h"

#include <cstdlib>
#include <string>

#include "engine/log/Log.h"

namespace qv {

void TableFieldBase::FailEmpty() const {
  engine::Log::Error("TableRegistry." + std::string(field_) + " is empty: no registry holding a " +
                     std::string(className_) + " table has woken");
  std::abort();
}

}  // namespace qv
