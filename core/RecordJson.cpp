/*
 * Provides the QVUserData instantiations that the header declares extern; removing one can leave
 * its callers unresolved at link time.
 */
#include "core/RecordJson.h"

#include "core/QVUserData.h"

namespace qv {

template RecordJson::Json RecordJson::Write<QVUserData>(const QVUserData&);
template std::string RecordJson::Dump<QVUserData>(const QVUserData&);
template QVUserData RecordJson::Read<QVUserData>(const Json&);
template QVUserData RecordJson::Parse<QVUserData>(std::string_view);

}  // namespace qv
