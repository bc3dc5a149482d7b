/*
 * Registers the developer panel's templates; Register() calls this only when QV_DEV_TOOLS is
 * defined.
 */
#include "app/GameStartup.h"
#include "dev/DevPanel.h"

namespace qv {

void GameStartup::RegisterDev() { DevPanel::RegisterTemplates(); }

}  // namespace qv
