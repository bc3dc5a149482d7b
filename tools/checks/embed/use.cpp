#include "tables/Config_Db.h"

// Compiles only when the embedded build generated the table classes where qv_game says.
qv::Config_Db* MakeConfigTable() { return new qv::Config_Db(); }
